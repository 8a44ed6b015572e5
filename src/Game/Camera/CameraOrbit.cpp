// The orbit move of the game cameras.
#include "Game/Camera/CameraOrbit.h"

#include <cmath>

#include "Game/Camera/CameraAngles.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"

// Places a camera for one frame between two orbit ends, with all progress held in the caller's
// CameraOrbit. The eye is set and lifted clear of the course before the look-at, so the view still
// aims at the target; the screen offsets then turn it.
void Camera_OrbitStep(Matrix4* out, CameraOrbit* orbit, float focal, ICameraRound* round) {
  float t = orbit->frames > 0 ? static_cast<float>(orbit->frame) / static_cast<float>(orbit->frames) : 1.0f;
  // With 30 frames the first call has t 0 and the 31st t 1; later calls hold the end.
  if (orbit->frame > orbit->frames) t = 1.0f;
  const CameraOrbitEnd& a = orbit->from;
  const CameraOrbitEnd& b = orbit->to;
  const float distance = a.distance + (b.distance - a.distance) * t;
  const float height = a.height + (b.height - a.height) * t;
  const float screenX = a.screenX + (b.screenX - a.screenX) * t;
  const float screenY = a.screenY + (b.screenY - a.screenY) * t;
  const float yaw = a.yaw + Camera_AngleDiff(a.yaw, b.yaw) * t;

  const Vector4& target = orbit->target;
  Vector4 eye{target.x - std::cos(yaw) * distance, height, target.z - std::sin(yaw) * distance, 1.0f};
  CameraHit hit{};
  if (round && round->HitTest(Vector4{eye.x, height + 15.0f, eye.z, 1.0f},
                              Vector4{eye.x, height - 100.0f, eye.z, 1.0f}, &hit)) {
    // Only raises the eye: a hit at 4.5 with clearance 1 lifts an eye at 5 to 5.5.
    if (eye.y < hit.point.y + orbit->clearance) eye.y = hit.point.y + orbit->clearance;
  }
  Camera_LookAt(out, eye, target);
  Camera_TurnX(out, std::atan(screenY / focal));
  if (screenX != 0.0f) Camera_TurnY(out, std::atan(screenX / focal));
  ++orbit->frame;
}
