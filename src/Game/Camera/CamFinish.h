#pragma once
// Camera 19: stands near where the ball will stop, a little beyond it and to one side, and watches
// the ball come in and settle; objects around it turn see-through.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CBall;
class ICameraRound;

class CCamFinish : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 19; }

  // How the standpoint was found, kept for a look afterwards.
  struct Placement {
    float k = 1.0f;        // scale along the shot
    float spacing = 0.0f;  // D, sideways from the reference point
    float height = 0.0f;   // h, above the ground or the contacts
    float margin = 2.5f;   // L
    int round = -1;        // 0-2 the round that found ground; -1 none (on the shot line)
    int candidate = -1;    // 0 or 1; -1 the reference point itself
    Vector4 standpoint{};  // P with its final height
    Vector4 target{};      // T
  };
  static Placement Place(ICameraRound* round, const CBall& ball);

  Matrix4 m_mReference{};
  std::int32_t m_bFirst = 0;
  float m_fFraming = 0.15f;
  Placement m_Placement;
};
