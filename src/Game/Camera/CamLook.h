#pragma once
// Camera 37: the view behind the ball, as the address view stands off the green, that the current
// player turns (right stick x) and tilts (right stick y) a little, within 0.1 rad each way; it blends
// in from the fly-over or the course intro like the address view.
#include "Game/Camera/CameraBlendIn.h"
#include "Game/Camera/GameCamera.h"

class CCamLook : public CGameCamera {
 public:
  static constexpr float kLimit = 0.1f;
  static constexpr float kRate = 0.03f;

  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 37; }

  CameraBlendIn m_Blend;
  float m_fTurn = 0.0f;
  float m_fTilt = 0.0f;
  Vector4 m_vBall{};
};
