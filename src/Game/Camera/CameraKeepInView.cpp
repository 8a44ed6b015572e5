// Keeping a target within a window of the view.
#include "Game/Camera/CameraKeepInView.h"

#include <algorithm>

#include "Game/Camera/CameraAngles.h"
#include "Game/Camera/CameraMatrix.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

Vector4 Direction(const Matrix4& m) { return Vector4{m.m[2][0], m.m[2][1], m.m[2][2], 0.0f}; }

// The held camera's pitch (yaw) less the look-at's, limited to the window.
float PitchTurn(const Matrix4& held, const Matrix4& lookAt, float a, float b, float v, bool* limited) {
  const float t = AngleDiffPitch(Direction(lookAt), Direction(held));
  const float limit = std::clamp(t, (0.5f - b) * v, (0.5f - a) * v);
  *limited = limit != t;
  return limit;
}

float YawTurn(const Matrix4& held, const Matrix4& lookAt, float a, float b, float h, bool* limited) {
  const float t = AngleDiffXZ(Direction(lookAt), Direction(held));
  const float limit = std::clamp(t, (0.5f - b) * h, (0.5f - a) * h);
  *limited = limit != t;
  return limit;
}

// The look-at turned so that its yaw and pitch change by the given amounts (a positive pitch looks
// further down, a positive yaw turns toward +x).
void Turned(Matrix4* out, const Matrix4& lookAt, float yaw, float pitch) {
  Matrix4 m = lookAt;
  Camera_TurnY(&m, yaw);
  Camera_TurnX(&m, -pitch);
  *out = m;
}

}  // namespace

void Camera_KeepPitchInView(Matrix4* out, const Matrix4& held, const Matrix4& lookAt, float a, float b,
                            float fov, float aspect) {
  bool limited = false;
  const float t = PitchTurn(held, lookAt, a, b, fov * aspect * kDegToRad, &limited);
  Turned(out, lookAt, 0.0f, t);
}

void Camera_KeepYawInView(Matrix4* out, const Matrix4& held, const Matrix4& lookAt, float a, float b,
                          float fov) {
  bool limited = false;
  const float t = YawTurn(held, lookAt, a, b, fov * kDegToRad, &limited);
  Turned(out, lookAt, t, 0.0f);
}

void Camera_KeepInView(Matrix4* out, const Matrix4& held, const Matrix4& lookAt, float pa, float pb, float ya,
                       float yb, float fov, float aspect) {
  bool pitchLimited = false, yawLimited = false;
  const float pitch =
      Camera_WrapAngle(PitchTurn(held, lookAt, pa, pb, fov * aspect * kDegToRad, &pitchLimited));
  const float yaw = Camera_WrapAngle(YawTurn(held, lookAt, ya, yb, fov * kDegToRad, &yawLimited));
  if (!pitchLimited && !yawLimited) {
    *out = held;
    return;
  }
  Turned(out, lookAt, yaw, pitch);
}
