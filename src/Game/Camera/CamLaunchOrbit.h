#pragma once
// Camera 15: swings round the ball's starting point in 30 frames along one of four paths, the path
// and its ends drawn from the camera seed, so that a repeated shot repeats the swing.
#include <cstdint>

#include "Game/Camera/CameraOrbit.h"
#include "Game/Camera/GameCamera.h"

class CCamLaunchOrbit : public CGameCamera {
 public:
  static constexpr int kVariants = 4;
  static constexpr int kFrames = 30;

  bool Start(CCamera* previous) override;
  void Move() override;
  // The variant handed over is kept; the one run is drawn at Start.
  void SetOption(const std::int32_t* option) override { m_nOption = *option; }
  int GetId() const override { return 15; }

  // The variant drawn from the camera seed: one step, 15 bits, mod 4.
  static int DrawVariant();

  std::int32_t m_nWord = 0;  // 0-3: variant still to be placed; 4-7: variant + 4, running
  std::int32_t m_nOption = 0;
  Matrix4 m_mNew{};
  Matrix4 m_mPrevious{};
  CameraOrbit m_Orbit{};
  std::int32_t m_bFirst = 0;
  Vector4 m_vPosition{};
  float m_fFov = 39.0f;

 private:
  // Places the orbit for the variant; true when both ends have ground below them.
  bool Place(int variant);
};
