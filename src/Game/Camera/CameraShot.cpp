// What the flight cameras read of the shot in play.
#include "Game/Camera/CameraShot.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/RandSlot.h"

// Turns the ball's record into the points the cameras aim by, draws from the camera's random slot,
// casts a vertical segment at the course and offers small vector helpers that ignore w. Nothing is
// kept here between calls; the seed functions work on the camera slot of the shared
// g_RandomSeedSlots.
CameraShotPoints Camera_ShotPoints(const CBall& ball) {
  const BallInfo& info = ball.m_Info;
  const Vector4 here = *ball.GetPositionPtr();
  CameraShotPoints p{here, here, here};
  if (const BallState* first = info.m_States.First()) {
    p.start = first->m_vPosition;
    p.stop = info.m_States.Last()->m_vPosition;
    p.highest = info.m_vHighest;
  }
  return p;
}

Vector4 Camera_ShownBall(const CBall& ball) {
  return ball.m_bWaterShown ? ball.m_vWaterEntry : *ball.GetPositionPtr();
}

std::int32_t Camera_SeedValue() { return RandSlot(g_RandomSeedSlots, RANDSLOT_CAMERA); }

// The largest 15-bit value gives 32767 / 65535 = 0.49999, so a caller that wants the whole unit
// range must double the draw.
float Camera_SeedDraw() { return static_cast<float>(Camera_SeedValue()) * (1.0f / 65535.0f); }

bool Camera_Probe(ICameraRound* round, float x, float z, float top, float bottom, float* height,
                  int* attribute) {
  CameraHit hit{};
  // On a miss or without a round, height and attribute keep what the caller had in them.
  if (!round || !round->HitTest(Vector4{x, top, z, 1.0f}, Vector4{x, bottom, z, 1.0f}, &hit)) return false;
  *height = hit.point.y;
  if (attribute) *attribute = hit.attribute;
  return true;
}

float Camera_Length(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float Camera_HorizontalLength(const Vector4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

Vector4 Camera_Sub(const Vector4& a, const Vector4& b) {
  return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
