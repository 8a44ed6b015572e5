#pragma once
// Cameras 23 and 24: swing round to a point in front of the ball on the line of flight, looking back
// at the golfer through the swing, then follow the ball up to its highest point: 23 from in front
// as it rises, 24 turning round it to end behind. While current they shorten the ball's trail and
// stream speed lines round the ball.
#include <cstdint>

#include "Game/Camera/CameraOrbit.h"
#include "Game/Camera/GameCamera.h"

class CCamOrbitFlight : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;

  // The trail's life settings while the camera is current.
  virtual int TrailLife() const = 0;
  virtual int TrailLimit() const = 0;
  // The edge of the box the speed lines start in: r x this + 3.
  virtual float StreakSpread() const = 0;

  std::uint8_t m_bFirst = 0;
  float m_fSavedFov = 39.0f;
  std::int32_t m_nPhase = 1;  // 1 the launch orbit, 2 the climb
  CameraOrbit m_Orbit{};
  std::int32_t m_nSavedLife = 0;
  std::int32_t m_nSavedLimit = 0;

 protected:
  // The climb's camera-to-world matrix for the frame.
  virtual void Climb(Matrix4* out) = 0;
  void SpeedLines();
};

class CCamOrbitRise : public CCamOrbitFlight {
 public:
  bool Start(CCamera* previous) override;
  bool CanFollow(CGameCamera*) override { return false; }
  int GetId() const override { return 23; }
  int TrailLife() const override { return 4; }
  int TrailLimit() const override { return 20; }
  float StreakSpread() const override { return 9.0f; }

  // The tick of the first recorded state at the highest point's height; 1 when none is.
  static std::int32_t HighestTick(const class CBall& ball);

  std::int32_t m_nHighestTick = 1;

 protected:
  void Climb(Matrix4* out) override;
};

class CCamOrbitSwing : public CCamOrbitFlight {
 public:
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 24; }
  int TrailLife() const override { return 2; }
  int TrailLimit() const override { return 8; }
  float StreakSpread() const override { return 5.0f; }

 protected:
  void Climb(Matrix4* out) override;
};
