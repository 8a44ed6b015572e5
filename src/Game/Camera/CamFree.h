#pragma once
// Camera 1: a free camera moved with the current player's controller; current only between the
// manager's construction and the round's first selection. The left stick moves it (in the ground
// plane, or along the view in the second mode), the right stick turns it; R3 switches the mode, R1
// and L1 change the speed, L2 held slows it right down, and with R2 held the sticks change the
// turning rate (right stick) and the zoom, its focal length in pixels (left stick), instead.
#include "Game/Camera/GameCamera.h"

class CCamFree : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  int GetId() const override { return 1; }

  float m_fSpeed = 1.0f;
  std::int32_t m_nMode = 0;
  float m_fTurn = 2.0f;
  float m_fZoom = 1000.0f;
};
