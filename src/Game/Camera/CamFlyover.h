#pragma once
// Camera 11: flies over the hole before the first view behind the ball. It starts high (130 m) and
// far (100 m) behind the point midway between tee and cup, sweeps along the hole's route while it
// comes down to 30 m and in to 70 m, then settles toward a point just above and beside the ball and
// reports done 30 frames later.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamFlyover : public CGameCamera {
 public:
  static constexpr int kSettleFrames = 30;
  static constexpr int kLeastFrames = 240;

  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 11; }

  // Frames of the sweep for a route of the given length: half a frame per metre, at least 240.
  static int SweepFrames(float routeLength);

  float m_fRouteLength = 0.0f;
  float m_fWalked = 0.0f;  // route length before the current segment
  std::int32_t m_nSegment = 0;
  Vector4 m_vMidpoint{};
  Vector4 m_vEye{};
  Vector4 m_vLook{};
  std::int32_t m_nFrame = 0;
  std::int32_t m_nFrames = kLeastFrames;

 private:
  // The route point at arc length s, walking on from the current segment.
  Vector4 RoutePoint(class ICameraRound* round, float s);
};
