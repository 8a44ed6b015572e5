// The picture callout.
#include "HoleEdit/overlay/HoleEditIconOverlay.h"

#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "HoleEdit/overlay/HoleEditReadOut.h"
#include "HoleEdit/overlay/HoleEditReadOutText.h"

// Draws a menu picture up and to the right of a projected point, with a leader line running to it.
// Set stores the request; Draw gives up when the point is outside the read-out window or the
// picture is missing.
void HoleEditIconOverlay::Set(std::int32_t texture, const Vector4& point, std::int32_t offsetY) {
  m_nTexture = texture;
  m_vPos = point;
  m_nOffsetY = offsetY;
}

void HoleEditIconOverlay::Draw() {
  HoleEditOverlayGeom::ScreenPoint p{};
  if (!HoleEditReadOut::Project(m_vPos, static_cast<float>(m_nOffsetY), &p)) return;
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  TexRecord* picture = view ? view->MenuTexture(m_nTexture) : nullptr;
  if (!picture) return;
  float w = 0, h = 0, tw = 0, th = 0;
  HoleEditReadOut::PictureSize(picture, &w, &h);
  HoleEditReadOut::TextureSize(picture, &tw, &th);
  const float uv[2] = {w / tw, h / th};
  // The picture's lower edge is 2 units above the leader's flat part, which stops 2 short of the
  // right edge: a width of 64 spans 15 to 79 and the leader ends at 77.
  HoleEditReadOut::DrawPicture(m_Picture, picture, p.x + 15.0f, p.y - 22.0f - h, p.x + 15.0f + w, p.y - 22.0f,
                               uv, p.z);
  HoleEditReadOut::DrawLeader(m_Leader, p.x, p.y, w + 13.0f, p.z);
}
