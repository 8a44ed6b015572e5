#pragma once
// Camera 4: runs after the ball from behind, closing in over 30 frames from where the previous
// camera stood to 6 m behind and 1.5 m above it, with a short trail behind the ball meanwhile.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamChase : public CGameCamera {
 public:
  static constexpr int kApproachFrames = 30;

  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  void SetOption(const std::int32_t* option) override { m_bWindowOff = *option; }
  int GetId() const override { return 4; }

  Vector4 m_vStart{};           // the ball at start
  float m_fStartHeight = 0.0f;  // eye above the ball at start
  float m_fStartDistance = 0.0f;
  std::int32_t m_nApproach = 0;  // 0-30
  std::int32_t m_bBlending = 0;
  std::int32_t m_bWindowOff = 0;
  std::int32_t m_nLastTick = 0;
  Matrix4 m_mStart{};
  std::int32_t m_nSavedLife = 0;
  std::int32_t m_nSavedLimit = 0;
  std::uint8_t m_bTrailSaved = 0;
  Vector4 m_vChaseEye{};  // the eye the chase aims at this frame
};
