// The centred label.
#include "HoleEdit/overlay/HoleEditLabelOverlay.h"

#include "HoleEdit/overlay/HoleEditReadOut.h"
#include "HoleEdit/overlay/HoleEditReadOutText.h"

// Keeps a copy of a text and draws it centred across on a projected point, unless Project turns
// the point down. Only x is centred; p.y is the top edge of the glyphs.
void HoleEditLabelOverlay::Set(const char* text, const Vector4& point, std::int32_t offsetY) {
  HoleEditReadOut::CopyText(m_szText, text);
  m_vPos = point;
  m_nOffsetY = offsetY;
}

void HoleEditLabelOverlay::Draw() {
  HoleEditOverlayGeom::ScreenPoint p{};
  if (!HoleEditReadOut::Project(m_vPos, static_cast<float>(m_nOffsetY), &p)) return;
  // "150y" advances 10 + 13 + 14 + 13 = 50, so it starts 25 left of the point.
  const std::int32_t half = HoleEditOverlayGeom::TextAdvance(m_szText) / 2;
  HoleEditReadOut::DrawNumberText(m_Text, m_szText, p.x - static_cast<float>(half), p.y, p.z);
}
