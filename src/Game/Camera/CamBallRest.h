#pragma once
// Camera 20: swings round in 45 frames from wherever the last flight or putting camera stood to a
// view over the resting ball toward the cup: 6 m back, 1 m back after a putt, and close down at
// 0.2 m when the spot behind the ball has no ground or lies under cover.
#include <cstdint>

#include "Game/Camera/CameraOrbit.h"
#include "Game/Camera/GameCamera.h"

class CCamBallRest : public CGameCamera {
 public:
  static constexpr int kFrames = 45;

  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  void SetOption(const std::int32_t* option) override { m_nOption = *option; }
  int GetId() const override { return 20; }

  Matrix4 m_mHeld{};
  CameraOrbit m_Orbit{};
  std::int32_t m_nOption = 0;  // 1 after a putting camera or in the close view
};
