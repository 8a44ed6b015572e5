#pragma once
// The projection record of a camera node: field of view, focal length, depth range, screen size and
// centre. The centre's y is 244 (the picture sits 16 lines below the field's top, 224 + 20).
struct CProjection {
  float m_fFov;  // degrees
  float m_fFocal;
  float m_fNear;
  float m_fFar;
  float m_fWidth;
  float m_fHeight;
  float m_fCenterX;
  float m_fCenterY;

  void Init();
  void SetFov(float degrees);
  float GetAspect() const { return m_fHeight / m_fWidth; }

  static CProjection* GetDefault();
};
static_assert(sizeof(CProjection) == 32);
