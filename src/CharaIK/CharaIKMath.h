/*
 * Builds the matrices the solvers chain together and reads joints back out of them. Turns and
 * translations start from Identity and are joined by Mul; Point carries a position through the
 * result, while Position and Row take out a frame's origin and axes. Translation lives in row 3.
 * Sub, Add and Scale set w to 1 even for a difference of two points, which does no harm here
 * because Dot, Cross and Normalise read x, y and z alone.
 */
#pragma once
// Small row-vector helpers of the golfer solvers: a point is transformed as p x M, and Mul(a, b)
// applies a first, then b.
#include <cmath>

#include "qmk/console/VuMath.h"

namespace charaik {

inline Matrix4 Identity() {
  Matrix4 m;
  MatUnit(m);
  return m;
}

inline Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

inline Matrix4 Inverse(const Matrix4& m) {
  Matrix4 r;
  MatInverse(r, m);
  return r;
}

// The w of p is ignored and taken as 1, so the translation is added whatever p holds; a direction
// must not be passed through here.
inline Vector4 Point(const Matrix4& m, const Vector4& p) {
  return Vector4{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                 p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                 p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2], 1.0f};
}

inline Vector4 Position(const Matrix4& m) { return Vector4{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f}; }
inline Vector4 Row(const Matrix4& m, int i) { return Vector4{m.m[i][0], m.m[i][1], m.m[i][2], 0.0f}; }

inline Vector4 Sub(const Vector4& a, const Vector4& b) {
  return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f};
}
inline Vector4 Add(const Vector4& a, const Vector4& b) {
  return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, 1.0f};
}
inline Vector4 Scale(const Vector4& a, float s) { return Vector4{a.x * s, a.y * s, a.z * s, 1.0f}; }
inline float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector4 Cross(const Vector4& a, const Vector4& b) {
  return Vector4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline Vector4 Normalise(const Vector4& a) {
  const float l = std::sqrt(Dot(a, a));
  // A zero vector stays zero instead of dividing by zero and spreading NaN into the angles.
  return l > 0.0f ? Vector4{a.x / l, a.y / l, a.z / l, 0.0f} : Vector4{0, 0, 0, 0};
}
// acos kept to its range: pi at -1 or less, 0 at 1 or more.
inline float SafeAcos(float c) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  if (c <= -1.0f) return 3.14159265f;
  if (c >= 1.0f) return 0.0f;
  return std::acos(c);
}

// Right-handed turns about the x and y axes.
inline Matrix4 RotX(float a) {
  Matrix4 m = Identity();
  const float c = std::cos(a), s = std::sin(a);
  m.m[1][1] = c, m.m[1][2] = s, m.m[2][1] = -s, m.m[2][2] = c;
  return m;
}
inline Matrix4 RotY(float a) {
  Matrix4 m = Identity();
  const float c = std::cos(a), s = std::sin(a);
  // At a quarter turn c is 0 and s is 1, so the x axis goes to -z and the z axis to +x.
  m.m[0][0] = c, m.m[0][2] = -s, m.m[2][0] = s, m.m[2][2] = c;
  return m;
}
// A right-handed turn by a about the unit axis u.
inline Matrix4 RotAxis(const Vector4& u, float a) {
  const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
  Matrix4 m = Identity();
  m.m[0][0] = t * u.x * u.x + c, m.m[0][1] = t * u.x * u.y + s * u.z, m.m[0][2] = t * u.x * u.z - s * u.y;
  m.m[1][0] = t * u.x * u.y - s * u.z, m.m[1][1] = t * u.y * u.y + c, m.m[1][2] = t * u.y * u.z + s * u.x;
  m.m[2][0] = t * u.x * u.z + s * u.y, m.m[2][1] = t * u.y * u.z - s * u.x, m.m[2][2] = t * u.z * u.z + c;
  return m;
}
inline Matrix4 Translation(float x, float y, float z) {
  Matrix4 m = Identity();
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
  return m;
}

}  // namespace charaik
