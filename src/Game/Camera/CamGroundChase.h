#pragma once
// Camera 18: a low chase along the ground. It rides with the ball until the first bounce, then
// closes on the stop point while its look point slides along the shot's line to beyond it; a ball
// in the cup lifts the look point.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamGroundChase : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 18; }

  Vector4 m_vStep{};  // along the shot, 0.025 long
  float m_fDistance = -10.0f;
  float m_fFollow = 0.0f;
  float m_fRise = 0.0f;
  std::uint8_t m_bLanded = 0;
  std::uint8_t m_bFirst = 1;
  Vector4 m_vEye{};
};
