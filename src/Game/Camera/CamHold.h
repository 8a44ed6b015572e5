#pragma once
// Camera 0: keeps the view of the camera it replaces. It also holds the slots of the cameras not
// built yet, so that selecting one of them keeps the picture instead of losing it.
#include "Game/Camera/GameCamera.h"

class CCamHold : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  int GetId() const override { return 0; }
};
