// Camera matrices: look-at, turns about the camera's axes, quaternions and blends.
#include "Game/Camera/CameraMatrix.h"

#include <cmath>

#include "Game/Camera/CameraAngles.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/QuatToMatrix.h"

namespace {

// Builds camera-to-world matrices and reads them back as yaw and pitch or as a quaternion.
// Camera_LookAt fills the four rows from two points, while the turns multiply a rotation into an
// existing matrix and leave its eye in place. The two blends split both matrices into rotation and
// position, interpolate these and write the result last, so the output may be one of the inputs.
void SetRow(Matrix4* m, int row, const Vector4& v, float w) {
  m->m[row][0] = v.x;
  m->m[row][1] = v.y;
  m->m[row][2] = v.z;
  m->m[row][3] = w;
}

// Rotation rows of a turn about x or y, applied in camera space (before the matrix).
void TurnAbout(Matrix4* m, int axis, float angle) {
  Matrix4 r;
  MatUnit(r);
  const float c = std::cos(angle), s = std::sin(angle);
  if (axis == 0) {
    r.m[1][1] = c, r.m[1][2] = s, r.m[2][1] = -s, r.m[2][2] = c;
  } else {
    r.m[0][0] = c, r.m[0][2] = -s, r.m[2][0] = s, r.m[2][2] = c;
  }
  Matrix4 out;
  // r acts before the matrix, so its rows mix the camera's own axes: a quarter turn about x makes
  // the view direction the old screen up (minus row 1).
  MatMul(out, *m, r);
  *m = out;
}

}  // namespace

void MatGetRowPoint(const Matrix4& matrix, int n, Vector4* out) {
  *out = Vector4{matrix.m[n][0], matrix.m[n][1], matrix.m[n][2], 1.0f};
}

void Camera_LookAt(Matrix4* out, const Vector4& eye, const Vector4& target) {
  Vector4 z{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
  VecNormalize(z, z);
  const Vector4 up{0.0f, -1.0f, 0.0f, 0.0f};
  Vector4 x;
  VecOuterProduct(x, up, z);
  // Straight up or down (or no direction at all) the screen's right stays the world's -x.
  if (VecInnerProduct(x, x) < 1e-12f) x = Vector4{-1.0f, 0.0f, 0.0f, 0.0f};
  // This replacement comes after the x test, so with eye and target at one point x is already -x
  // and the axes stay perpendicular.
  if (VecInnerProduct(z, z) < 1e-12f) z = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
  VecNormalize(x, x);
  Vector4 y;
  VecOuterProduct(y, z, x);
  SetRow(out, 0, x, 0.0f);
  SetRow(out, 1, y, 0.0f);
  SetRow(out, 2, z, 0.0f);
  SetRow(out, 3, eye, 1.0f);
}

void Camera_TurnX(Matrix4* m, float angle) { TurnAbout(m, 0, angle); }

// TurnAbout's positive y turn swings the view toward screen right, which moves the target left;
// the minus sign gives the opposite.
void Camera_TurnY(Matrix4* m, float angle) { TurnAbout(m, 1, -angle); }

float Camera_Yaw(const Matrix4& m) { return std::atan2(m.m[2][0], m.m[2][2]); }

float Camera_Pitch(const Matrix4& m) {
  const float x = m.m[2][0], y = m.m[2][1], z = m.m[2][2];
  // The root is not negative, so the result stays within a quarter turn: direction (0, -1, 1)
  // gives +45 degrees, looking down.
  return -std::atan2(y, std::sqrt(x * x + z * z));
}

void Camera_MatrixToQuat(Vector4* out, const Matrix4& matrix) {
  const float(*m)[4] = matrix.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  // True for a trace of zero or more, which keeps s at 1 or above and the division by it well away
  // from zero.
  if (trace + 1.0f >= 1.0f) {
    const float s = std::sqrt(trace + 1.0f);
    const float k = 0.5f / s;
    *out = Vector4{(m[1][2] - m[2][1]) * k, (m[2][0] - m[0][2]) * k, (m[0][1] - m[1][0]) * k, s * 0.5f};
    return;
  }
  // From the largest diagonal element.
  int i = 0;
  if (m[1][1] > m[0][0]) i = 1;
  // A level view along +z has the diagonal -1, -1, 1 and trace -1: i becomes 2, s is 2 and the
  // quaternion is (0, 0, 1, 0).
  if (m[2][2] > m[i][i]) i = 2;
  const int j = (i + 1) % 3, k = (i + 2) % 3;
  const float s = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
  float q[4];
  q[i] = s * 0.5f;
  const float f = 0.5f / s;
  q[3] = (m[j][k] - m[k][j]) * f;
  q[j] = (m[i][j] + m[j][i]) * f;
  q[k] = (m[i][k] + m[k][i]) * f;
  *out = Vector4{q[0], q[1], q[2], q[3]};
}

void Camera_BlendMatrices(Matrix4* out, const Matrix4& from, const Matrix4& to, float t) {
  Vector4 a, b, q;
  Camera_MatrixToQuat(&a, from);
  Camera_MatrixToQuat(&b, to);
  QuatSlerp(q, t, a, b);
  Matrix4 r;
  QuatToMatrix(r, q);
  for (int c = 0; c < 3; ++c) r.m[3][c] = from.m[3][c] + (to.m[3][c] - from.m[3][c]) * t;
  *out = r;
}

void Camera_BlendYawPitch(Matrix4* out, const Matrix4& from, const Matrix4& to, float tPitch, float tYaw) {
  const float yawFrom = Camera_Yaw(from), pitchFrom = Camera_Pitch(from);
  const float yaw = Camera_WrapAngle(yawFrom + (Camera_Yaw(to) - yawFrom) * tYaw);
  const float pitch = Camera_WrapAngle(pitchFrom + (Camera_Pitch(to) - pitchFrom) * tPitch);
  // With a pitch factor of 1 and a yaw factor of 0.5 the eye covers 0.75 of the way.
  const float t = (tPitch + tYaw) * 0.5f;
  const Vector4 position{from.m[3][0] + (to.m[3][0] - from.m[3][0]) * t,
                         from.m[3][1] + (to.m[3][1] - from.m[3][1]) * t,
                         from.m[3][2] + (to.m[3][2] - from.m[3][2]) * t, 1.0f};
  // About y by the yaw, then about x by the pitch, then about z by a half turn (screen y down).
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  // The zero y keeps screen right horizontal, so roll in the inputs is dropped even when both
  // factors are 0.
  SetRow(out, 0, Vector4{-cy, 0.0f, sy, 0.0f}, 0.0f);
  SetRow(out, 1, Vector4{-sp * sy, -cp, -sp * cy, 0.0f}, 0.0f);
  SetRow(out, 2, Vector4{cp * sy, -sp, cp * cy, 0.0f}, 0.0f);
  SetRow(out, 3, position, 1.0f);
}
