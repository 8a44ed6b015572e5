#pragma once
// Camera 26: looks up from the floor of the cup while a putt comes within reach of it. The ball's
// shadow, the lens flare and the weather are hidden meanwhile and the wide lens put back after.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamCup : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 26; }

  float m_fSavedFov = 39.0f;
  Vector4 m_vEye{0, 0, 0, 1};
  float m_fSavedFrame = 0.0f;
};
