#pragma once
// Camera 35: plays the trophy-platform path round the golfer at the result screens (the round
// loads it into the camera's plug) and holds its last frame for as long as they last. Without a
// path it keeps a framing of the golfer.
#include "Game/Camera/GameCamera.h"

class CCamTrophy : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 35; }
};
