#pragma once
// Camera 16: a high view over the cup, 1.3 m on the near side of it and 4 m up.
#include "Game/Camera/GameCamera.h"

class CCamCupHigh : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 16; }

  Vector4 m_vEye{};
};
