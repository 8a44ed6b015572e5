#pragma once
// Camera 36: circles the cup at the end of the round, 15 m out and 5 m up, once in 30 seconds.
#include "Game/Camera/GameCamera.h"

class CCamCupOrbit : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 36; }

  float m_fAngle = 0.0f;
};
