/*
 * Compares the vector and matrix calls with results worked out by hand, from single components up
 * to camera, projection and conversion to integers. Points are treated as rows: a matrix keeps its
 * translation in row 3, and a point's own w is ignored as if it were 1. Small builders make the
 * matrices, Apply sends a point through one, and the two Expect helpers compare within a
 * tolerance, or exactly when it is 0. The tests share only constants, so they can run in any
 * order.
 */
#include "qmk/console/VuMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// A quarter turn as a float. Its cosine is not exactly 0, so rotated points are compared with a
// tolerance.
constexpr float kHalfPi = 1.5707964f;

// Fills row by row: the fifth value, at i = 4, lands in m[1][0]. It needs exactly 16 values, as
// fewer leave cells unset and more would write past the matrix.
Matrix4 Rows(std::initializer_list<float> v) {
  Matrix4 m;
  int i = 0;
  for (float f : v) m.m[i / 4][i % 4] = f, ++i;
  return m;
}

Matrix4 Unit() {
  Matrix4 m;
  MatUnit(m);
  return m;
}

Matrix4 Translation(float x, float y, float z) {
  Matrix4 m = Unit();
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
  return m;
}

void ExpectVec(const Vector4& v, float x, float y, float z, float w, float eps = 1e-5f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
  EXPECT_NEAR(v.w, w, eps);
}

void ExpectMat(const Matrix4& a, const Matrix4& b, float eps = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "[" << i << "][" << j << "]";
}

// Takes v by value and uses it as both input and output, so the caller's vector stays unchanged
// and every use also covers MatApply in place.
Vector4 Apply(const Matrix4& m, Vector4 v) {
  MatApply(v, m, v);
  return v;
}

const Vector4 kA{1, 2, 3, 4};
const Vector4 kB{5, -6, 7, 0.5f};

TEST(VuVector, ComponentOperations) {
  struct Case {
    const char* name;
    void (*op)(Vector4&);
    Vector4 expected;
  };
  // The expected w values differ on purpose. VecAdd and VecSub work on w as well, while the
  // compound operators end with w at 1 although kA.w is 4. Lerp includes w: 4 + 0.25 * (0.5 - 4) =
  // 3.125.
  const Case cases[] = {
      {"VecCopy", [](Vector4& o) { VecCopy(o, kA); }, {1, 2, 3, 4}},
      {"VecCopyXYZ keeps w", [](Vector4& o) { VecCopyXYZ(o, kA); }, {1, 2, 3, 9}},
      {"VecAdd", [](Vector4& o) { VecAdd(o, kA, kB); }, {6, -4, 10, 4.5f}},
      {"VecSub", [](Vector4& o) { VecSub(o, kA, kB); }, {-4, 8, -4, 3.5f}},
      {"VecMul", [](Vector4& o) { VecMul(o, kA, kB); }, {5, -12, 21, 2}},
      {"VecScale", [](Vector4& o) { VecScale(o, kA, 2); }, {2, 4, 6, 8}},
      {"VecScaleXYZ copies w", [](Vector4& o) { VecScaleXYZ(o, kA, 2); }, {2, 4, 6, 4}},
      {"VecDivScalar", [](Vector4& o) { VecDivScalar(o, kA, 4); }, {0.25f, 0.5f, 0.75f, 1}},
      {"VecOuterProduct", [](Vector4& o) { VecOuterProduct(o, kA, kB); }, {14 + 18, 15 - 7, -6 - 10, 0}},
      {"VecNormalize",
       [](Vector4& o) {
         // The length comes from x, y and z only: 3, 0, 4 gives 5. The 7 in w is not counted, and
         // w comes out as 0.
         VecNormalize(o, Vector4{3, 0, 4, 7});
       },
       {0.6f, 0, 0.8f, 0}},
      {"VecNormalize of zero",
       [](Vector4& o) {
         VecNormalize(o, Vector4{0, 0, 0, 7});
       },
       {0, 0, 0, 0}},
      {"operator+=", [](Vector4& o) { o = kA, o += kB; }, {6, -4, 10, 1}},
      {"operator-=", [](Vector4& o) { o = kA, o -= kB; }, {-4, 8, -4, 1}},
      {"operator*=", [](Vector4& o) { o = kA, o *= 3; }, {3, 6, 9, 1}},
      {"Lerp", [](Vector4& o) { Vector4::Lerp(o, 0.25f, kA, kB); }, {2, 0, 4, 3.125f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 9s reveal a component that an operation leaves alone, such as w after VecCopyXYZ.
    Vector4 out{9, 9, 9, 9};
    c.op(out);
    ExpectVec(out, c.expected.x, c.expected.y, c.expected.z, c.expected.w);
  }
  // The sum is 14. Including w would add 4 * 0.5 and give 16.
  EXPECT_FLOAT_EQ(VecInnerProduct(kA, kB), 5 - 12 + 21);
}

TEST(VuVector, OutputMayBeAnInput) {
  Vector4 v = kA;
  // All inputs must be read before the first write. If x were already 32 when y is computed, y
  // would be 15 - 32 * 7 = -209 and not 8.
  VecOuterProduct(v, v, kB);
  ExpectVec(v, 32, 8, -16, 0);
  v = kA;
  VecSub(v, kB, v);
  ExpectVec(v, 4, -8, 4, -3.5f);
  v = Vector4{3, 0, 4, 7};
  VecNormalize(v, v);
  ExpectVec(v, 0.6f, 0, 0.8f, 0);
}

TEST(VuVector, SubtractReturnsItsArgument) {
  Vector4 v = kA;
  const Vector4& r = (v -= kB);
  // Addresses are compared, since comparing values would also accept a copy.
  EXPECT_EQ(&r, &kB);
}

TEST(VuMatrix, MulAppliesSecondOperandFirst) {
  // MatMul(out, T, R): rotate first, then translate.
  Matrix4 r, out;
  MatRotZ(r, Unit(), kHalfPi);
  MatMul(out, Translation(10, 0, 0), r);
  // The turn takes (1, 0, 0) to (0, 1, 0), then the shift makes it (10, 1, 0). In the other order
  // (11, 0, 0) is turned to (0, 11, 0).
  ExpectVec(Apply(out, Vector4{1, 0, 0, 1}), 10, 1, 0, 1);
  // The other order translates first.
  MatMul(out, r, Translation(10, 0, 0));
  ExpectVec(Apply(out, Vector4{1, 0, 0, 1}), 0, 11, 0, 1);
  // In place on either operand.
  Matrix4 a = Translation(10, 0, 0);
  MatMul(a, a, r);
  ExpectVec(Apply(a, Vector4{1, 0, 0, 1}), 10, 1, 0, 1);
  Matrix4 b = r;
  MatMul(b, Translation(10, 0, 0), b);
  ExpectMat(a, b);
}

TEST(VuMatrix, ApplyIgnoresInputW) {
  const Matrix4 m = Translation(1, 2, 3);
  // With w = 0 the translation would drop out if w were used, yet the point still moves.
  ExpectVec(Apply(m, Vector4{1, 1, 1, 0}), 2, 3, 4, 1);
  const Matrix4 full = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  // The result is row 0 plus row 2 plus row 3 taken once: x is 1 + 9 + 13 = 23. Using the input w
  // of 5 would add 65 in place of 13.
  ExpectVec(Apply(full, Vector4{1, 0, 1, 5}), 23, 26, 29, 32);
}

TEST(VuMatrix, UnitCopyTransposeTranslate) {
  ExpectMat(Unit(), Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0);
  const Matrix4 m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  Matrix4 out;
  MatCopy(out, m);
  ExpectMat(out, m, 0);
  MatTranspose(out, out);
  ExpectMat(out, Rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), 0);
  // Only the first three cells of row 3 change: 13 + 1, 14 + 2 and 15 + 3. The 100 in w is not
  // added, so the corner stays 16.
  MatTranslate(out, m, Vector4{1, 2, 3, 100});
  ExpectMat(out, Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 16}), 0);
}

TEST(VuMatrix, InverseAndSingular) {
  const Matrix4 m = Rows({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1});
  Matrix4 inv;
  MatInverse(inv, m);
  // The translation is negated and scaled by the inverted diagonal: -1 / 2, -2 / 4 and -3 / 8.
  ExpectMat(inv, Rows({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1}));
  // A singular matrix leaves the output as it was.
  Matrix4 out = m;
  // Row 1 is twice row 0, so no inverse exists. The output starts as m to show that nothing was
  // written.
  MatInverse(out, Rows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}));
  ExpectMat(out, m, 0);
}

TEST(VuMatrix, RotationsFollowTheMatrix) {
  struct Case {
    const char* name;
    void (*rot)(Matrix4&, const Matrix4&, float);
    Vector4 in, expected;
  };
  // A positive angle turns y towards z about X, z towards x about Y, and x towards y about Z.
  const Case cases[] = {
      {"X", MatRotX, {0, 1, 0, 1}, {0, 0, 1, 1}},
      {"Y", MatRotY, {0, 0, 1, 1}, {1, 0, 0, 1}},
      {"Z", MatRotZ, {1, 0, 0, 1}, {0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix4 out;
    c.rot(out, Unit(), kHalfPi);
    const Vector4 p = Apply(out, c.in);
    ExpectVec(p, c.expected.x, c.expected.y, c.expected.z, 1);
    // m first, then the rotation: the translation of m is rotated too.
    c.rot(out, Translation(c.in.x, c.in.y, c.in.z), kHalfPi);
    ExpectVec(Apply(out, Vector4{0, 0, 0, 1}), c.expected.x, c.expected.y, c.expected.z, 1);
  }
}

TEST(VuMatrix, RotXYZIsZThenYThenX) {
  const Vector4 angles{0.3f, -1.1f, 2.0f, 0};
  const Matrix4 m = Translation(1, 2, 3);
  Matrix4 expected, out;
  MatRotZ(expected, m, angles.z);
  MatRotY(expected, expected, angles.y);
  MatRotX(expected, expected, angles.x);
  MatRotXYZ(out, m, angles);
  // A tolerance of 0 demands the same result to the last bit as the three single rotations in that
  // order.
  ExpectMat(out, expected, 0);
  // Z quarter turn then X quarter turn: (1,0,0) -> (0,1,0) -> (0,0,1).
  MatRotXYZ(out, Unit(), Vector4{kHalfPi, 0, kHalfPi, 0});
  ExpectVec(Apply(out, Vector4{1, 0, 0, 1}), 0, 0, 1, 1);
}

TEST(VuMatrix, CameraLooksAlongZdir) {
  Matrix4 view;
  MatCamera(view, Vector4{0, 0, -10, 1}, Vector4{0, 0, 2, 0}, Vector4{0, 1, 0, 0});
  // The direction has length 2, but the view holds no scale, so it is normalised. The eye at z =
  // -10 becomes a shift of +10.
  ExpectMat(view, Translation(0, 0, 10));
  // Looking along +x from the origin: x of the camera is world -z.
  MatCamera(view, Vector4{0, 0, 0, 1}, Vector4{1, 0, 0, 0}, Vector4{0, 1, 0, 0});
  ExpectVec(Apply(view, Vector4{5, 0, 0, 1}), 0, 0, 5, 1);
  ExpectVec(Apply(view, Vector4{0, 0, -1, 1}), 1, 0, 0, 1);
  ExpectVec(Apply(view, Vector4{0, 3, 0, 1}), 0, 3, 0, 1);
  // An up hint that is not square to the direction is made square.
  MatCamera(view, Vector4{0, 0, 0, 1}, Vector4{0, 0, 1, 0}, Vector4{0, 1, 1, 0});
  ExpectMat(view, Unit());
}

TEST(VuMatrix, ViewScreenProjection) {
  Matrix4 p;
  MatViewScreen(p, 320, 1, 1, 2048, 2048, 0, 0, 1, 101);
  Matrix4 expected{};
  expected.m[0][0] = 1.0f;
  expected.m[1][1] = -(320 * 0.008928572f);
  expected.m[2][2] = 1.01f;
  expected.m[2][3] = 1;
  expected.m[3][2] = -1.01f;
  // The depth terms come from near 1 and far 101: 101 / 100 = 1.01. At z = 101 this gives 1.01 *
  // 101 - 1.01 = 101, and dividing by w, which is z, gives 1.
  ExpectMat(p, expected);
  // Depth 0 at near, 1 at far after the division.
  Vector4 v = Apply(p, Vector4{0, 0, 1, 1});
  EXPECT_NEAR(v.z / v.w, 0.0f, 1e-6f);
  v = Apply(p, Vector4{0, 0, 101, 1});
  EXPECT_NEAR(v.z / v.w, 1.0f, 1e-6f);
  // The centre offset moves the origin.
  MatViewScreen(p, 320, 1, 1, 2148, 2000, 0, 0, 1, 101);
  // The centre is measured from 2048: 2148 - 2048 = 100 and 2000 - 2048 = -48.
  EXPECT_FLOAT_EQ(p.m[3][0], 100);
  EXPECT_FLOAT_EQ(p.m[3][1], -48);
}

TEST(VuRotTransPers, FixedPointAndRaw) {
  Matrix4 m = Unit();
  m.m[3][3] = 2;  // w = 2 for every point
  IntVector4 out;
  VecRotTransPers(out, m, Vector4{1, -1, 3, 0}, 1);
  // x is divided by w and then multiplied by 16: 1 / 2 * 16 = 8. With a last argument of 1, z and
  // w stay whole numbers. With 0 they are scaled as well, giving 1.5 * 16 = 24 and 2 * 16 = 32.
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], -8);
  EXPECT_EQ(out[2], 1);  // 1.5 truncated
  EXPECT_EQ(out[3], 2);
  VecRotTransPers(out, m, Vector4{1, -1, 3, 0}, 0);
  EXPECT_EQ(out[2], 24);
  EXPECT_EQ(out[3], 32);
  // Truncation toward zero on both sides.
  VecRotTransPers(out, Unit(), Vector4{0.1f, -0.1f, -1.5f, 1}, 1);
  EXPECT_EQ(out[0], 1);
  // -0.1 * 16 is -1.6, which truncates to -1. Rounding down would give -2.
  EXPECT_EQ(out[1], -1);
  EXPECT_EQ(out[2], -1);
  EXPECT_EQ(out[3], 1);
}

TEST(VuRotTransPers, ZeroWGivesTheOutOfRangeInteger) {
  Matrix4 m = Unit();
  m.m[3][3] = 0;
  IntVector4 out;
  // C++ leaves the conversion of infinity or NaN to an integer undefined, so callers rely on the
  // fixed value expected here.
  VecRotTransPers(out, m, Vector4{1, 0, 0, 1}, 1);
  EXPECT_EQ(out[0], INT_MIN);  // infinity
  EXPECT_EQ(out[1], INT_MIN);  // 0 / 0
  EXPECT_EQ(out[3], 0);
}

}  // namespace
