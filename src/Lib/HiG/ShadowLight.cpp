// The light frame of the shadows and boxes carried into it.
#include "Lib/HiG/ShadowLight.h"

#include <algorithm>
#include <cmath>

// Builds the frame that looks along a light direction, and the matrix and box helpers used with
// it. Shadow_LightFrame gets yaw and pitch from the arctangent here, whose b == 0 case covers a
// vertical light, where the horizontal length is zero. For b < 0 the angle moves by pi: a = 1, b =
// -1 gives -0.785 + 3.142 = 2.356.
float Shadow_Atan2(float a, float b) {
  constexpr float kPi = 3.14159265f;
  if (b == 0.0f) return a > 0.0f ? kPi / 2.0f : (a < 0.0f ? -kPi / 2.0f : 0.0f);
  float r = std::atan(a / b);
  if (b < 0.0f) r = r < 0.0f ? r + kPi : r - kPi;
  return r;
}

Matrix4 Shadow_LightFrame(const Vector4& d) {
  const float yaw = Shadow_Atan2(d.x, d.z);
  const float pitch = -Shadow_Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
  Matrix4 m;
  MatUnit(m);
  MatRotZ(m, m, 0.0f);
  MatRotX(m, m, pitch);
  MatRotY(m, m, yaw);
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A zero direction cannot be normalised, so the frame is then placed at z = -10.
  if (len > 0.0f) {
    m.m[3][0] = -d.x / len * 10.0f;
    m.m[3][1] = -d.y / len * 10.0f;
    m.m[3][2] = -d.z / len * 10.0f;
  } else {
    m.m[3][0] = 0.0f;
    m.m[3][1] = 0.0f;
    m.m[3][2] = -10.0f;
  }
  return m;
}

void Shadow_TransformBox(const Vector4& min, const Vector4& max, const Matrix4& m, Vector4* outMin,
                         Vector4* outMax) {
  // The inverted start range lets the first corner set both ends.
  Vector4 lo{3.4e38f, 3.4e38f, 3.4e38f, 1.0f}, hi{-3.4e38f, -3.4e38f, -3.4e38f, 1.0f};
  for (int c = 0; c < 8; ++c) {
    // The bits of c pick the corner: c = 5 takes maximum x, minimum y and maximum z.
    const Vector4 p{(c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z, 1.0f};
    Vector4 q;
    MatApply(q, m, p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z), 1.0f};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z), 1.0f};
  }
  *outMin = lo;
  *outMax = hi;
}

Matrix4 Shadow_Then(const Matrix4& first, const Matrix4& second) {
  Matrix4 out;
  MatMul(out, second, first);
  return out;
}

Matrix4 Shadow_Scale(float x, float y, float z) {
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = x;
  m.m[1][1] = y;
  m.m[2][2] = z;
  return m;
}
