// The projection record and its one default instance.
#include "Lib/Scene/Projection.h"

#include <cmath>

// Sets the screen size before SetFov, which derives the focal length from half the width: 640 at
// 60 degrees gives 320 / tan(30 degrees), about 554.
void CProjection::Init() {
  m_fFov = 60.0f;
  m_fWidth = 640.0f;
  m_fHeight = 448.0f;
  m_fNear = 1.0f;
  m_fFar = 6500.0f;
  m_fCenterX = 320.0f;
  m_fCenterY = 244.0f;
  SetFov(60.0f);
}

void CProjection::SetFov(float degrees) {
  m_fFov = degrees;
  m_fFocal = (m_fWidth / 2.0f) / std::tan(degrees * 3.14159265f / 360.0f);
}

CProjection* CProjection::GetDefault() {
  static CProjection projection = [] {
    CProjection p;
    p.Init();
    return p;
  }();
  return &projection;
}
