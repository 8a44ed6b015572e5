#pragma once
// Single-precision vector helpers of the generator (x, z in the plane, w kept 1).
#include <cfloat>
#include <cmath>

#include "qmk/console/VuMath.h"

namespace autogene {

inline Vector4 V(float x, float z) { return {x, 0.0f, z, 1.0f}; }
inline Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }
inline Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
inline Vector4 Scale(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, 1.0f}; }
inline Vector4 Mid(const Vector4& a, const Vector4& b) { return Scale(Add(a, b), 0.5f); }
inline float Length(const Vector4& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// A zero vector stays zero.
inline Vector4 Normalize(const Vector4& a) {
  Vector4 out;
  VecNormalize(out, a);
  out.w = 1.0f;
  return out;
}
// A quarter turn about the vertical axis, through the rotation matrix: (d.z, 0, -d.x) up to rounding.
inline Vector4 Perp(const Vector4& d) {
  static const Matrix4 turn = [] {
    Matrix4 m;
    MatUnit(m);
    MatRotY(m, m, 1.57079637f);
    return m;
  }();
  Vector4 out;
  MatApply(out, turn, {d.x, 0.0f, d.z, 1.0f});
  out.y = 0.0f;
  out.w = 1.0f;
  return out;
}
inline bool IsSet(const Vector4& p) { return p.x != FLT_MAX; }

}  // namespace autogene
