// Camera 11: the fly-over of the hole.
#include "Game/Camera/CamFlyover.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraIntroOffsets.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"

namespace {

// Plays a timed sweep whose length comes from the hole's route. Start measures the route and sets
// the opening view, and each Move counts one frame, turns its share of the sweep into a distance
// along the route and lets RoutePoint find that spot. The walk only goes forward, so the distances
// asked for must not fall until Start resets it. Eye and look point are eased from their last
// values, so each frame builds on the one before.
Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
float Length(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The unit vector from a toward b in the horizontal plane (zero when b stands above a).
Vector4 HorizontalUnit(const Vector4& a, const Vector4& b) {
  Vector4 d{b.x - a.x, 0.0f, b.z - a.z, 0.0f};
  VecNormalize(d, d);
  return d;
}

}  // namespace

int CCamFlyover::SweepFrames(float routeLength) {
  // A route of 600 gives 300 frames; one of 400 would give 200 and is raised to 240. The minimum
  // also keeps the divisor in Move above zero.
  const int n = static_cast<int>(routeLength * 0.5f);
  return n < kLeastFrames ? kLeastFrames : n;
}

bool CCamFlyover::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  m_nFrame = 0;
  m_nSegment = 0;
  m_fWalked = 0.0f;
  ICameraRound* round = GetCameraRound();
  if (!round) return false;

  const Vector4 tee = round->GetTeePoint();
  const Vector4 cup = round->GetCupPoint();
  m_vMidpoint = Vector4{tee.x + (cup.x - tee.x) * 0.5f, tee.y + (cup.y - tee.y) * 0.5f,
                        tee.z + (cup.z - tee.z) * 0.5f, 1.0f};
  float dx = 0.0f, dz = 0.0f;
  if (g_pGameState)
    CameraIntroOffset(g_pGameState->m_Round.m_ucCourse, g_pGameState->m_Round.m_ucHole, &dx, &dz);
  // Only the whole part of an offset counts, cut toward zero: 12.7 adds 12 and -12.7 adds -12.
  m_vMidpoint.x += std::trunc(dx);
  m_vMidpoint.z += std::trunc(dz);

  const int count = round->GetRoutePointCount();
  m_fRouteLength = 0.0f;
  // With fewer than two route points the loop does not run, the length stays 0 and the sweep takes
  // the minimum time.
  for (int i = 1; i < count; ++i)
    m_fRouteLength += Length(Sub(round->GetRoutePoint(i), round->GetRoutePoint(i - 1)));
  m_nFrames = SweepFrames(m_fRouteLength);

  const Vector4 first = count > 0 ? round->GetRoutePoint(0) : cup;
  // The eye goes 100 from the midpoint toward the route's first point, or toward the cup when
  // there is no route.
  const Vector4 away = HorizontalUnit(m_vMidpoint, first);
  m_vEye =
      Vector4{m_vMidpoint.x + 100.0f * away.x, m_vMidpoint.y + 130.0f, m_vMidpoint.z + 100.0f * away.z, 1.0f};
  m_vLook = cup;
  Matrix4 view;
  Camera_LookAt(&view, m_vEye, m_vLook);
  SetCameraToWorld(view);
  return false;
}

Vector4 CCamFlyover::RoutePoint(ICameraRound* round, float s) {
  const int count = round->GetRoutePointCount();
  if (count == 0) return m_vLook;
  if (count == 1) return round->GetRoutePoint(0);
  for (;;) {
    const Vector4 a = round->GetRoutePoint(m_nSegment);
    const Vector4 b = round->GetRoutePoint(m_nSegment + 1);
    const float length = Length(Sub(b, a));
    // The last segment takes whatever distance is left, so rounding in the summed length cannot
    // push the index past the final point.
    const bool last = m_nSegment + 2 >= count;
    if (s <= m_fWalked + length || last) {
      // With segments of 100 and 50, s = 120 passes the first, leaves m_fWalked at 100 and gives u
      // = 0.4 in the second. Two equal points give u = 0 instead of a division by zero.
      const float u = length > 0.0f ? (s - m_fWalked) / length : 0.0f;
      return Vector4{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, 1.0f};
    }
    m_fWalked += length;
    ++m_nSegment;
  }
}

void CCamFlyover::Move() {
  ICameraRound* round = GetCameraRound();
  if (!round) return;
  if (m_nFrame < m_nFrames + kSettleFrames) ++m_nFrame;
  if (m_nFrame >= m_nFrames + kSettleFrames) SetDone(true);

  const float t = static_cast<float>(m_nFrame) / static_cast<float>(m_nFrames);
  if (m_nFrame < m_nFrames) {
    const float distance = (1.0f - t) * 30.0f + 70.0f;
    const float height = (1.0f - t) * 100.0f + 30.0f;
    const Vector4 p = RoutePoint(round, t * m_fRouteLength);
    // Closes 1% of the gap per frame, so the look point starts from the cup and trails behind the
    // route point.
    m_vLook = Vector4{p.x + (m_vLook.x - p.x) * 0.99f, p.y + (m_vLook.y - p.y) * 0.99f,
                      p.z + (m_vLook.z - p.z) * 0.99f, 1.0f};
    // The eye stands beyond the look point as seen from the midpoint. The direction turns over
    // when the look point passes the midpoint, and the 0.9 easing below spreads that change over
    // many frames.
    const Vector4 away = HorizontalUnit(m_vMidpoint, m_vLook);
    const Vector4 desired{m_vLook.x + distance * away.x, m_vLook.y + height, m_vLook.z + distance * away.z,
                          1.0f};
    m_vEye = Vector4{desired.x + (m_vEye.x - desired.x) * 0.9f, desired.y + (m_vEye.y - desired.y) * 0.9f,
                     desired.z + (m_vEye.z - desired.z) * 0.9f, 1.0f};
  } else {
    // Settles toward a point 1 m above and 5 m along z from the ball.
    const CBall* ball = round->GetBall();
    // The look point stays where the sweep left it. Up to the frame that reports done there are 31
    // steps, after which about 46% of the eye's gap to the rest point remains.
    if (ball) {
      const Vector4& b = *ball->GetPositionPtr();
      const Vector4 rest{b.x, b.y + 1.0f, b.z + 5.0f, 1.0f};
      m_vEye = Vector4{rest.x + (m_vEye.x - rest.x) * 0.975f, rest.y + (m_vEye.y - rest.y) * 0.975f,
                       rest.z + (m_vEye.z - rest.z) * 0.975f, 1.0f};
    }
  }
  Matrix4 view;
  Camera_LookAt(&view, m_vEye, m_vLook);
  SetCameraToWorld(view);
}
