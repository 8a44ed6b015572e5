/*
 * Tests the angle, projection, matrix and quaternion helpers against values worked out by hand.
 * Matrices act on row vectors: the translation sits in m[3][0] to m[3][2], and MatMul(out, a, b)
 * applies b first, then a. Where a function leaves part of its output alone, the test first fills
 * that part with a marker value. ExpectMat and ExpectVec compare element by element, and a
 * tolerance of 0 asks for equal values.
 */
#include "Lib/Utillty/MatrixRotation.h"
#include "Lib/Utillty/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

Matrix4 Unit() {
  Matrix4 m;
  MatUnit(m);
  return m;
}

void ExpectMat(const Matrix4& a, const Matrix4& b, float eps = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "[" << i << "][" << j << "]";
}

void ExpectVec(const Vector4& v, float x, float y, float z, float w, float eps = 1e-5f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
  EXPECT_NEAR(v.w, w, eps);
}

TEST(MathAngles, VecAngle) {
  struct Case {
    Vector4 a, b;
    float angle;
  };
  const Case cases[] = {
      {{1, 0, 0, 9}, {0, 2, 0, -9}, kPi / 2},  // w ignored
      {{1, 0, 0, 0}, {1, 1, 0, 0}, kPi / 4},
      {{1, 2, 3, 0}, {2, 4, 6, 0}, 0},       // parallel: exactly 0
      {{1, 2, 3, 0}, {-1, -2, -3, 0}, kPi},  // opposite: pi, not NaN
      {{0.1f, 0.7f, -0.3f, 0}, {-0.1f, -0.7f, 0.3f, 0}, kPi},
      {{0, 0, 0, 0}, {1, 0, 0, 0}, 0},  // zero length: 0
  };
  for (const auto& c : cases) {
    const float angle = VecAngle(c.a, c.b);
    EXPECT_FALSE(std::isnan(angle));
    // The tolerance is wide because near 0 and pi a cosine that is off by 1e-7 already moves the
    // angle by about 4.5e-4.
    EXPECT_NEAR(angle, c.angle, 1e-3f);
  }
}

TEST(MathAngles, DifferencesWrapByOneTurn) {
  // Heading of (x, z) is atan2(x, z): +z is 0, +x is pi/2.
  EXPECT_NEAR(AngleDiffXZ({0, 0, 1, 0}, {1, 0, 0, 0}), kPi / 2, 1e-6f);
  EXPECT_NEAR(AngleDiffXZ({1, 0, 0, 0}, {0, 0, 1, 0}), -kPi / 2, 1e-6f);
  // From 170 degrees to -170 degrees is +20 degrees, not -340.
  const float a170 = 170 * kPi / 180;
  // The raw difference is -170 - 170 = -340 degrees; adding one turn gives +20. The swapped call
  // below starts from 340 and loses a turn.
  EXPECT_NEAR(AngleDiffXZ({std::sin(a170), 0, std::cos(a170), 0}, {std::sin(-a170), 0, std::cos(-a170), 0}),
              20 * kPi / 180, 1e-5f);
  EXPECT_NEAR(AngleDiffXZ({std::sin(-a170), 0, std::cos(-a170), 0}, {std::sin(a170), 0, std::cos(a170), 0}),
              -20 * kPi / 180, 1e-5f);
  // Pitch is -atan2(y, length in XZ): looking up is negative.
  EXPECT_NEAR(AngleDiffPitch({0, 0, 1, 0}, {0, 1, 1, 0}), -kPi / 4, 1e-6f);
  EXPECT_NEAR(AngleDiffPitch({0, 1, 1, 0}, {0, -1, 1, 0}), kPi / 2, 1e-6f);
}

TEST(MathAngles, Angle2D) {
  struct Case {
    float x, y, angle;
  };
  // The angle runs from +x towards +y in the range 0 to 2 pi, so points below the x axis give more
  // than pi: (-1, -1) is 5 pi / 4, not -3 pi / 4.
  const Case cases[] = {
      {-1, 0, kPi},
      {0, -2, 3 * kPi / 2},
      {0, 2, kPi / 2},
      {0, 0, 0},
      {1, 0, 0},
      {1, 1, kPi / 4},
      {-1, 1, 3 * kPi / 4},
      {-1, -1, 5 * kPi / 4},
      {1, -1, 7 * kPi / 4},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Angle2D(c.x, c.y), c.angle, 1e-6f) << c.x << ", " << c.y;
    EXPECT_NEAR(Angle2D(Vector2{c.x, c.y}), c.angle, 1e-6f);
  }
  EXPECT_EQ(Angle2D(0, -2), 4.712389f);
  EXPECT_EQ(Angle2D(0, 2), 1.5707964f);
}

TEST(MathAngles, Wrap) {
  struct Case {
    float in, out;
  };
  // Whole turns are taken off: 3.5 pi - 4 pi and 15.5 pi - 16 pi both give -0.5 pi. A value as
  // large as 1e30 gives 0.
  const Case radians[] = {{3.5f * kPi, -0.5f * kPi},  {16 * kPi, 0},           {-16 * kPi, 0}, {1e30f, 0},
                          {15.5f * kPi, -0.5f * kPi}, {-3 * kPi / 2, kPi / 2}, {0.5f, 0.5f}};
  for (const auto& c : radians) EXPECT_NEAR(WrapAngleRad(c.in), c.out, 1e-5f) << c.in;
  // 2879 - 8 * 360 = -1. Both ends stay as they are: 180 does not become -180, nor the other way
  // round.
  const Case degrees[] = {{-190, 170}, {190, -170}, {2880, 0},   {-2880, 0},
                          {2879, -1},  {180, 180},  {-180, -180}};
  for (const auto& c : degrees) EXPECT_NEAR(WrapAngleDeg(c.in), c.out, 1e-3f) << c.in;
}

TEST(MathAngles, MatrixToEulerUndoesRotXYZ) {
  const Vector4 cases[] = {
      {0.3f, -0.7f, 1.2f, 0}, {-2.5f, 0.1f, -3.0f, 0}, {0, 0, 0, 0}, {1.0f, 1.4f, 0.5f, 0}};
  for (const auto& angles : cases) {
    Matrix4 m;
    MatRotXYZ(m, Unit(), angles);
    // The 7 in w must survive, since MatrixToEuler writes just x, y and z.
    Vector4 out{9, 9, 9, 7};
    MatrixToEuler(m, out);
    ExpectVec(out, angles.x, angles.y, angles.z, 7, 1e-4f);
  }
  // Gimbal lock: y at +-pi/2, z folded into x.
  Matrix4 m;
  MatRotXYZ(m, Unit(), Vector4{0.4f, kPi / 2, 0, 0});
  Vector4 out{};
  MatrixToEuler(m, out);
  EXPECT_NEAR(out.y, kPi / 2, 1e-6f);
  EXPECT_EQ(out.z, 0.0f);
  // At the lock different pairs of x and z give the same matrix, so the test rebuilds the matrix
  // instead of comparing x with 0.4.
  Matrix4 back;
  MatRotXYZ(back, Unit(), out);
  ExpectMat(back, m, 1e-5f);
  MatRotXYZ(m, Unit(), Vector4{0.4f, -kPi / 2, 0, 0});
  MatrixToEuler(m, out);
  EXPECT_NEAR(out.y, -kPi / 2, 1e-6f);
  MatRotXYZ(back, Unit(), out);
  ExpectMat(back, m, 1e-5f);
}

TEST(MathProjection, Perspective) {
  // 90 degrees over 640: f = 320.
  Matrix4 m = Unit();
  m.m[3][2] = 5;  // moves the point 5 along z
  Vector4 v{1, -2, 5, 0};
  // f = (640 / 2) / tan(45 degrees) = 320. The depth is 5 + 5 = 10, so x = 320 * 1 / 10 = 32 and y
  // = -64. The translation counts although the input w is 0, and v is overwritten with w = 1.
  const float f = ProjectPerspective(v, m, 90, 640);
  EXPECT_NEAR(f, 320, 1e-3f);
  ExpectVec(v, 32, -64, 10, 1, 1e-3f);
  const float parameters[5] = {90, 0, 0, 0, 640};
  Vector4 out;
  EXPECT_NEAR(ProjectPerspectiveCam(out, m, Vector4{1, -2, 5, 0}, parameters), 320, 1e-3f);
  ExpectVec(out, 32, -64, 10, 1, 1e-3f);
}

TEST(MathMatrices, ScaleIsAppliedFirst) {
  Matrix4 s;
  MatScaleDiag(s, Vector4{2, 3, 4, 99});
  Matrix4 expected = Unit();
  expected.m[0][0] = 2, expected.m[1][1] = 3, expected.m[2][2] = 4;
  ExpectMat(s, expected, 0);
  Matrix4 t = Unit();
  t.m[3][0] = 10;
  Matrix4 out;
  MatScale(out, t, Vector4{2, 3, 4, 0});
  Vector4 p;
  MatApply(p, out, Vector4{1, 1, 1, 1});
  // x = 1 * 2 + 10 = 12; scaling after the translation would give 22.
  ExpectVec(p, 12, 3, 4, 1);
}

TEST(MathMatrices, InverseAffine) {
  Matrix4 m;
  MatRotXYZ(m, Unit(), Vector4{0.3f, -0.2f, 1.1f, 0});
  Matrix4 scale;
  MatScaleDiag(scale, Vector4{2, 0.5f, 3, 0});
  // Scale first, then rotation; the output may be the same object as the first input.
  MatMul(m, m, scale);
  m.m[3][0] = 4, m.m[3][1] = -5, m.m[3][2] = 6;
  Matrix4 inv;
  inv.m[0][3] = inv.m[1][3] = inv.m[2][3] = inv.m[3][3] = 42;  // not written
  EXPECT_EQ(MatInverseAffine(m, inv), 1);
  EXPECT_EQ(inv.m[0][3], 42);
  EXPECT_EQ(inv.m[3][3], 42);
  // MatInverseAffine leaves the fourth column to the caller, so it must be set to 0, 0, 0, 1
  // before the product can come out as the unit matrix.
  inv.m[0][3] = inv.m[1][3] = inv.m[2][3] = 0;
  inv.m[3][3] = 1;
  Matrix4 product;
  MatMul(product, inv, m);  // m, then its inverse
  ExpectMat(product, Unit(), 1e-5f);

  // The same object, or a singular 3 x 3 part: 0 and nothing written.
  Matrix4 same = m;
  EXPECT_EQ(MatInverseAffine(same, same), 0);
  ExpectMat(same, m, 0);
  Matrix4 flat = Unit();
  flat.m[1][1] = 0;
  Matrix4 untouched = Unit();
  EXPECT_EQ(MatInverseAffine(flat, untouched), 0);
  ExpectMat(untouched, Unit(), 0);
}

TEST(MathMatrices, MulRotXModes) {
  const float angle = kPi / 2;
  Matrix4 t = Unit();
  t.m[3][1] = 1;  // translate y by 1
  Matrix4 m = t;
  MatrixMulRotX(&m, &angle, ROTMODE_AFTER);  // translate, then rotate: (0,0,0) -> (0,1,0) -> (0,0,1)
  Vector4 p;
  MatApply(p, m, Vector4{0, 0, 0, 1});
  ExpectVec(p, 0, 0, 1, 1);
  m = t;
  MatrixMulRotX(&m, &angle, ROTMODE_BEFORE);  // rotate, then translate
  MatApply(p, m, Vector4{0, 0, 0, 1});
  ExpectVec(p, 0, 1, 0, 1);
  // (0,1,0) turns to (0,0,1), then moves to (0,1,1).
  MatApply(p, m, Vector4{0, 1, 0, 1});
  ExpectVec(p, 0, 1, 1, 1);
  m = t;
  MatrixMulRotX(&m, &angle, ROTMODE_REPLACE);
  Matrix4 r;
  MatRotX(r, Unit(), angle);
  ExpectMat(m, r, 0);
}

TEST(MathInterpolation, Lerp) {
  Vector4 out;
  Vector4::Lerp(out, 0.5f, Vector4{0, 2, 4, 6}, Vector4{2, 4, 8, 0});
  ExpectVec(out, 1, 3, 6, 3);
}

TEST(MathInterpolation, QuatSlerp) {
  const float s = std::sqrt(0.5f);
  const Vector4 identity{0, 0, 0, 1};
  // Quaternions are stored as x, y, z, w and hold the half angle: a quarter turn has sin(pi / 4) =
  // s. Halfway, the turn is pi / 4 and its half angle pi / 8.
  const Vector4 quarterZ{0, 0, s, s};  // a quarter turn about z
  Vector4 out;
  QuatSlerp(out, 0.5f, identity, quarterZ);
  ExpectVec(out, 0, 0, std::sin(kPi / 8), std::cos(kPi / 8), 1e-6f);
  QuatSlerp(out, 0.0f, identity, quarterZ);
  ExpectVec(out, 0, 0, 0, 1, 1e-6f);
  QuatSlerp(out, 1.0f, identity, quarterZ);
  ExpectVec(out, 0, 0, s, s, 1e-6f);
  // The negated quaternion is the same rotation: the shorter arc is taken.
  QuatSlerp(out, 0.5f, identity, Vector4{0, 0, -s, -s});
  ExpectVec(out, 0, 0, std::sin(kPi / 8), std::cos(kPi / 8), 1e-6f);
  // Identical quaternions: the linear branch gives the same quaternion.
  const Vector4 q{0.1f, 0.2f, 0.3f, 0.927362f};
  // The angle between the two is 0, where a division by its sine would give NaN.
  QuatSlerp(out, 0.3f, q, q);
  ExpectVec(out, q.x, q.y, q.z, q.w, 1e-6f);
  // Opposite signs of one rotation: also linear, no NaN.
  QuatSlerp(out, 0.3f, q, Vector4{-q.x, -q.y, -q.z, -q.w});
  ExpectVec(out, q.x, q.y, q.z, q.w, 1e-6f);
}

}  // namespace
