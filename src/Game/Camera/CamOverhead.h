#pragma once
// Camera 8, the overhead view of the aiming step: high above a point on the aim line, looking
// straight down with the aim at the top of the screen. The stick's x turns the aim (slower the
// farther the point), its y moves the point along the aim; buttons 4 and 5 zoom.
#include "Game/Camera/GameCamera.h"

class CCamOverhead : public CGameCamera {
 public:
  static constexpr float kMostHeight = 1200.0f;

  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 8; }

  // The turn speed for a look point that far along the aim: 1 - |int(distance)| x 0.005, at least 0.25.
  static float TurnSpeed(float distance);
  // The height above the ball at which half the club's distance fits the view of fov (degrees)
  // with a margin of 35 per cent.
  static float StartHeight(float clubDistance, float fov);

  float m_fYaw = 0.0f;
  float m_fHeight = 0.0f;    // the eye's world height
  float m_fDistance = 0.0f;  // of the look point from the ball along the aim

 private:
  void Look(const Vector4& eye, const Vector4& target);
};
