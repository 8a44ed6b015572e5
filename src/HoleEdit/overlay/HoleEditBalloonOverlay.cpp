// The number callout.
#include "HoleEdit/overlay/HoleEditBalloonOverlay.h"

#include "HoleEdit/overlay/HoleEditReadOut.h"
#include "HoleEdit/overlay/HoleEditReadOutText.h"

// Shows a text in a callout above a point. Set only stores the text and the point; Draw projects
// the point anew each time, so the callout follows the view without another Set.
void HoleEditBalloonOverlay::Set(const char* text, const Vector4& point) {
  HoleEditReadOut::CopyText(m_szText, text);
  m_vPos = point;
}

void HoleEditBalloonOverlay::Draw() {
  // The anchor stands 35 units above the point.
  HoleEditOverlayGeom::ScreenPoint p{};
  // Without a projected position neither text nor leader is drawn.
  if (!HoleEditReadOut::Project(m_vPos, -35.0f, &p)) return;
  HoleEditReadOut::DrawNumberText(m_Text, m_szText, p.x + 15.0f, p.y - 40.0f, p.z);
  const float x3 = static_cast<float>(HoleEditOverlayGeom::LeaderEndX(m_szText));
  HoleEditReadOut::DrawLeader(m_Leader, p.x, p.y, x3, p.z);
}
