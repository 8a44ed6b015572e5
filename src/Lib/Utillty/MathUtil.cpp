/*
 * Turns vectors, matrices and quaternions into angles, projected points, inverses and blends, with
 * no state kept between calls. Vectors are rows, so a translation sits in row 3 and the second
 * factor given to MatMul acts first. The two angle differences share WrapDiff, where a single turn
 * is enough because atan2 results lie at most one turn apart.
 */
#include "Lib/Utillty/MathUtil.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfPi = 1.5707964f;

// One turn added or removed when the difference lies beyond half a turn.
float WrapDiff(float d) {
  // Headings 3.0 and -3.0 differ by -6.0, which becomes 0.283.
  if (std::fabs(d) > kPi) d += (d < 0.0f) ? kTwoPi : -kTwoPi;
  return d;
}

// A vector pointing towards positive y has a negative pitch.
float Pitch(const Vector4& v) { return -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)); }

}  // namespace

float Vec3_Length(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

int TruncInt(float f) {
  // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
  if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
  return static_cast<int>(f);
}

float VecAngle(const Vector4& a, const Vector4& b) {
  const float lengths =
      std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z) * std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  if (lengths == 0.0f) return 0.0f;  // no direction to compare
  float c = (a.x * b.x + a.y * b.y + a.z * b.z) / lengths;
  // This also catches a c that rounding carried above 1, where acos has no value.
  if (1.0f - c < 1.1920929e-7f) return 0.0f;
  // Rounding can carry opposite vectors just below -1, where acos has no value.
  if (c < -1.0f) c = -1.0f;
  return std::acos(c);
}

float AngleDiffXZ(const Vector4& a, const Vector4& b) {
  return WrapDiff(std::atan2(b.x, b.z) - std::atan2(a.x, a.z));
}

float AngleDiffPitch(const Vector4& a, const Vector4& b) { return WrapDiff(Pitch(b) - Pitch(a)); }

float Angle2D(float x, float y) {
  if (x != 0.0f) {
    const float t = std::atan(y / std::fabs(x));
    // t has the sign of y, so (-1, 1) gives 3/4 pi and (-1, -1) gives 5/4 pi.
    if (x < 0.0f) return kPi - t;
    if (y < 0.0f) return t + kTwoPi;
    return t;
  }
  if (y == 0.0f) return 0.0f;
  return (y < 0.0f) ? 4.712389f : 1.5707964f;
}

float Angle2D(const Vector2& v) { return Angle2D(v.x, v.y); }

float WrapAngleRad(float a) {
  // The limit is eight turns, which bounds the loops below.
  if (a <= -50.265484f || a >= 50.265484f) return 0.0f;
  while (a < -kPi) a += kTwoPi;
  while (a > kPi) a -= kTwoPi;
  return a;
}

float WrapAngleDeg(float a) {
  if (a <= -2880.0f || a >= 2880.0f) return 0.0f;
  while (a < -180.0f) a += 360.0f;
  while (a > 180.0f) a -= 360.0f;
  return a;
}

void MatrixToEuler(const Matrix4& m, Vector4& angles) {
  float y;
  // Near the poles x and z turn about the same axis, so z is set to 0 and x takes the whole turn.
  // The limits also keep asin within its domain.
  if (m.m[2][0] < -0.9999999f)
    y = -kHalfPi;
  else if (m.m[2][0] > 0.9999999f)
    y = kHalfPi;
  else
    y = std::asin(m.m[2][0]);
  if (y > -kHalfPi && y < kHalfPi) {
    angles.x = std::atan2(-m.m[2][1], m.m[2][2]);
    angles.z = std::atan2(-m.m[1][0], m.m[0][0]);
  } else if (y <= -kHalfPi) {
    angles.x = -std::atan2(m.m[0][1], m.m[1][1]);
    angles.z = 0.0f;
  } else {
    angles.x = std::atan2(m.m[0][1], m.m[1][1]);
    angles.z = 0.0f;
  }
  angles.y = y;
}

float ProjectPerspective(Vector4& v, const Matrix4& m, float fov, float size) {
  MatApply(v, m, v);
  // The factor is pi / 360, half the angle in radians: fov 90 and size 640 give f = 320. The depth
  // v.z must not be 0.
  const float f = (size * 0.5f) / std::tan(fov * 0.008726646f);
  const float k = f / v.z;
  v.x *= k;
  v.y *= k;
  v.w = 1.0f;
  return f;
}

float ProjectPerspectiveCam(Vector4& out, const Matrix4& m, const Vector4& v, const float* parameters) {
  out = v;
  return ProjectPerspective(out, m, parameters[0], parameters[4]);
}

void MatScaleDiag(Matrix4& m, const Vector4& s) {
  MatUnit(m);
  m.m[0][0] = s.x;
  m.m[1][1] = s.y;
  m.m[2][2] = s.z;
}

void MatScale(Matrix4& out, const Matrix4& m, const Vector4& s) {
  Matrix4 scale;
  MatScaleDiag(scale, s);
  MatMul(out, m, scale);
}

int MatInverseAffine(const Matrix4& m, Matrix4& out) {
  // In place, the writes below would destroy elements that are still to be read.
  if (&m == &out) return 0;
  const float(*a)[4] = m.m;
  // Cofactors of the first row serve both the determinant and the first column of the inverse.
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  if (det == 0.0f) return 0;
  float(*r)[4] = out.m;
  r[0][0] = c00 / det;
  r[1][0] = c01 / det;
  r[2][0] = c02 / det;
  r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
  r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
  r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
  r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
  r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
  r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
  const float tx = a[3][0], ty = a[3][1], tz = a[3][2];
  // The inverse translation is the negated old one through the inverted 3 x 3 part, so that part
  // must be finished first.
  for (int j = 0; j < 3; ++j) r[3][j] = -(tx * r[0][j] + ty * r[1][j] + tz * r[2][j]);
  return 1;
}

void QuatSlerp(Vector4& out, float t, const Vector4& q1, const Vector4& q2) {
  float c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  float sign = 1.0f;
  // q and -q are the same rotation; negating the second weight takes the shorter arc.
  if (c < 0.0f) {
    c = -c;
    sign = -1.0f;
  }
  float k1, k2;
  // Close to parallel, sin(theta) nears 0 and the division would lose its precision.
  if (c <= 0.99999f) {
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    k1 = std::sin((1.0f - t) * theta) / s;
    k2 = sign * std::sin(t * theta) / s;
  } else {
    k1 = 1.0f - t;
    k2 = sign * t;
  }
  // The whole result is built before the assignment, so out may be q1 or q2.
  out = Vector4{q1.x * k1 + q2.x * k2, q1.y * k1 + q2.y * k2, q1.z * k1 + q2.z * k2, q1.w * k1 + q2.w * k2};
}
