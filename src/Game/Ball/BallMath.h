#pragma once
// Three-component helpers of the ball physics, each written out in one fixed operation order so
// that every build gives the same bits (w is set to 1).
#include <cmath>

#include "qmk/console/VuMath.h"

namespace ballmath {

inline Vector4 Make(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }
inline Vector4 Add(const Vector4& a, const Vector4& b) { return Make(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector4 Sub(const Vector4& a, const Vector4& b) { return Make(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector4 Scale(const Vector4& a, float s) { return Make(a.x * s, a.y * s, a.z * s); }
inline float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(const Vector4& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
inline bool IsZero(const Vector4& a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }
inline Vector4 Cross(const Vector4& a, const Vector4& b) {
  return Make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Unit vector; a zero vector stays zero.
inline Vector4 Normalise(const Vector4& a) {
  Vector4 n;
  VecNormalize(n, a);
  n.w = 1.0f;
  return n;
}

// Rotation by angle about a unit axis, for row vectors.
inline Matrix4 AxisRotation(const Vector4& axis, float angle) {
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  const float x = axis.x, y = axis.y, z = axis.z;
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = t * x * x + c;
  m.m[0][1] = t * x * y + s * z;
  m.m[0][2] = t * x * z - s * y;
  m.m[1][0] = t * x * y - s * z;
  m.m[1][1] = t * y * y + c;
  m.m[1][2] = t * y * z + s * x;
  m.m[2][0] = t * x * z + s * y;
  m.m[2][1] = t * y * z - s * x;
  m.m[2][2] = t * z * z + c;
  return m;
}

}  // namespace ballmath
