// Distances of the game cameras.
#include "Game/Camera/CameraFit.h"

#include <algorithm>
#include <cmath>

// Eases a value toward a target and derives a viewing distance from a box, keeping no state; the
// minimum step is what lets the easing arrive.
float Camera_Approach(float current, float target, float rate, float minStep) {
  const float gap = std::fabs(target - current);
  const float step = std::max(gap * rate, minStep);
  if (gap <= step) return target;
  return target > current ? current + step : current - step;
}

float Camera_FitDistance(const Vector4 box[2], float fov, float aspect) {
  const float hx = std::fabs(box[1].x - box[0].x) / 2.0f;
  const float hy = std::fabs(box[1].y - box[0].y) / 2.0f;
  constexpr float kHalfDegToRad = 3.14159265f / 360.0f;
  // Depth in z plays no part: half extents 0.4 and 0.9 skip this branch and give 1.08 over the
  // tangent of half the vertical angle.
  if (hy < hx) return hx * 1.2f / std::tan(fov * kHalfDegToRad);
  return hy * 1.2f / std::tan(fov * aspect * kHalfDegToRad);
}
