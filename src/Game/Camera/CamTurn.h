#pragma once
// Camera 14: stays where the address view stood and turns to follow the ball, rising in half-metre
// steps over whatever stands between it and the ball.
#include "Game/Camera/GameCamera.h"

class ICameraRound;

class CCamTurn : public CGameCamera {
 public:
  static constexpr int kTries = 5;
  static constexpr float kRise = 0.5f;

  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override;
  int GetId() const override { return 14; }

  // The eye from which the ball is seen: eye raised by 0.5 per blocked try, eye itself when all five
  // are blocked.
  static Vector4 ClearEye(ICameraRound* round, const Vector4& eye, const Vector4& ball);
};
