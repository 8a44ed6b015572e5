// Angle helpers of the game cameras.
#include "Game/Camera/CameraAngles.h"

#include <cmath>

namespace {
// Wraps radians by adding or removing a single turn, which is enough because fmod already leaves
// less than one full turn.
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

float OneTurnIntoRange(float a) {
  if (a > kPi) return a - kTwoPi;
  if (a < -kPi) return a + kTwoPi;
  return a;
}
}  // namespace

float Camera_WrapAngle(float a) { return OneTurnIntoRange(std::fmod(a, kTwoPi)); }

float Camera_AngleDiff(float a, float b) {
  // Two wrapped angles differ by at most 2 pi: from 170 to -170 degrees gives -340, brought to 20.
  return OneTurnIntoRange(Camera_WrapAngle(b) - Camera_WrapAngle(a));
}
