#pragma once
// Camera 21: waits 0.4 m beside the highest point of the flight, on a side drawn from the camera
// seed, and turns to watch the ball climb to it and pass, with speed lines round the ball.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamApexSide : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override;
  int GetId() const override { return 21; }

  Matrix4 m_mHeld{};
  std::uint8_t m_bFirst = 0;
  std::int32_t m_nCountdown = -1;
  float m_fSide = 1.0f;  // +1 or -1
};
