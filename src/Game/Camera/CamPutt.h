#pragma once
// The putting cameras the manager rotates through: 25 frames ball and cup from the side, 27 stands
// low beside the line the putt takes, 28 and 30 ride just above the green in front of and behind
// the ball, 29 lies past the cup watching the ball come. Each knows the whole putt from the record.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamPuttSide : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  int GetId() const override { return 25; }

  std::int32_t m_bFirst = 0;  // set once the side is drawn
  float m_fSide = 1.0f;
  float m_fBlend = 1.0f;
  float m_fWidth = 1.2f;  // the distance at which ball to cup spans the screen's width
  std::uint8_t m_bLocked = 0;
  Vector4 m_vHeldLook{0, 0, 0, 1};
  Vector4 m_vHeldEye{0, 0, 0, 1};
};

class CCamPuttLine : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override;
  int GetId() const override { return 27; }

  Matrix4 m_mHeld{};
  std::uint8_t m_bFirst = 0;
};

// 28 in front of the ball, 30 behind it; both close in as the putt runs its first fifth.
class CCamPuttRide : public CGameCamera {
 public:
  explicit CCamPuttRide(bool front) : m_bFront(front) {}
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  int GetId() const override { return m_bFront ? 28 : 30; }

  std::uint8_t m_bFirstEntry = 0;
  float m_fProgress = 1.0f;  // 1 at the start, 0 once the putt has run a fifth of its ticks

 private:
  bool m_bFront;
};

class CCamCupBack : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  int GetId() const override { return 29; }

  Matrix4 m_mHeld{};
  std::uint8_t m_bFirst = 0;
  float m_fLookHeight = 0.0f;  // kept while the ball drops into the cup
};
