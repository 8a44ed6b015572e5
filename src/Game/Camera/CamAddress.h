#pragma once
// Camera 2: behind the ball along the aim line while the player aims; most flight cameras start from
// its view. Off the green it stands 1.0625 up and 5.25 back; on the green closer, by the golfer's
// size. It keeps clear of the ground below it and blends in from the fly-over or the course intro.
#include "Game/Camera/CameraBlendIn.h"
#include "Game/Camera/GameCamera.h"

class CCamAddress : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 2; }

  // Whether the camera moves in the round's step: aim set-up, aiming, computer aiming, instant
  // replay set-up and replay, the mission editor.
  static bool MovesInStep(int step);
  // The ground clearance of the eye when the ground below it stands `rise` above the ball.
  static float Clearance(float rise);

  CameraBlendIn m_Blend;
  Vector4 m_vStartOffset{};
  Vector4 m_vOffset{};  // relative to the ball before the turn by the aim angle
};
