#pragma once
// Camera 22: stands a metre beside the rising flight path, halfway between the highest point and
// the launch, and lets the ball fly past with speed lines streaming behind it.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamPassBy : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override;
  int GetId() const override { return 22; }

  Matrix4 m_mStart{};
  std::int32_t m_bFirst = 0;
  float m_fSide = 1.0f;  // +1 or -1
  std::int32_t m_nCountdown = -1;

  // The streaks round the ball of this camera, also drawn by the apex camera (21).
  static void SpeedLines(const Vector4& ball, const Vector4& eye);
};
