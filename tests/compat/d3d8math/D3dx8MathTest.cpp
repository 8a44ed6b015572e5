/*
 * Checks the D3DX8 math functions against values worked out by hand: normalising and transforming
 * vectors, and matrix product, transpose, inverse and axis rotation. Matrices are written as
 * sixteen numbers in row order and compared element by element, with a tolerance of 0 where the
 * result must match exactly. Several calls pass one object as both input and output, because a
 * function that wrote before it had finished reading would spoil its own operand.
 */
#include <d3dx8math.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707964f;

// Value i goes to row i / 4, column i % 4, so the sixth value (i = 5) lands in m[1][1]. The list
// must not exceed 16 values, and after a shorter one this loop leaves the remaining elements
// unset.
D3DXMATRIX Rows(std::initializer_list<float> v) {
  D3DXMATRIX m;
  int i = 0;
  for (float f : v) m.m[i / 4][i % 4] = f, ++i;
  return m;
}

void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "element [" << i << "][" << j << "]";
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

TEST(D3dxVec3Normalize, UnitLengthAndZero) {
  // The length is sqrt(9 + 16) = 5, so the parts become 3 / 5 and 4 / 5.
  D3DXVECTOR3 v(3, 0, 4), out;
  EXPECT_EQ(D3DXVec3Normalize(&out, &v), &out);
  EXPECT_FLOAT_EQ(out.x, 0.6f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
  EXPECT_FLOAT_EQ(out.z, 0.8f);
  // In place.
  D3DXVec3Normalize(&v, &v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  // Zero length gives zero, not NaN.
  D3DXVECTOR3 zero(0, 0, 0), z(9, 9, 9);
  D3DXVec3Normalize(&z, &zero);
  EXPECT_EQ(z.x, 0.0f);
  EXPECT_EQ(z.y, 0.0f);
  EXPECT_EQ(z.z, 0.0f);
}

TEST(D3dxVec3Transform, RowVectorWithTranslationAndW) {
  const D3DXMATRIX m = Rows({1, 2, 3, 4,     //
                             5, 6, 7, 8,     //
                             9, 10, 11, 12,  //
                             13, 14, 15, 16});
  // With w taken as 1, x is 1 + 5 + 18 + 13 = 37; a column-vector product would give 1 + 2 + 6 + 4
  // = 13.
  const D3DXVECTOR3 v(1, 1, 2);
  D3DXVECTOR4 out;
  D3DXVec3Transform(&out, &v, &m);
  // (1, 1, 2, 1) x m.
  EXPECT_FLOAT_EQ(out.x, 1 + 5 + 18 + 13);
  EXPECT_FLOAT_EQ(out.y, 2 + 6 + 20 + 14);
  EXPECT_FLOAT_EQ(out.z, 3 + 7 + 22 + 15);
  EXPECT_FLOAT_EQ(out.w, 4 + 8 + 24 + 16);
}

TEST(D3dxMatrixMultiply, FirstOperandAppliesFirstAndAliasingWorks) {
  const D3DXMATRIX a = Rows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const D3DXMATRIX b = Rows({1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  D3DXMATRIX out;
  D3DXMatrixMultiply(&out, &a, &b);
  // Row 0 of a x b: (1, 2) x [[1, 0], [3, 1]] = (7, 2).
  ExpectNear(out, Rows({7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  D3DXMATRIX self = a;
  D3DXMatrixMultiply(&self, &self, &b);
  ExpectNear(self, out);
  self = b;
  D3DXMatrixMultiply(&self, &a, &self);
  ExpectNear(self, out);
}

TEST(D3dxMatrixTranspose, SwapsRowsAndColumnsInPlace) {
  D3DXMATRIX m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  D3DXMatrixTranspose(&m, &m);
  ExpectNear(m, Rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), 0);
}

TEST(D3dxMatrixInverse, GeneralMatrix) {
  // The determinant is 2 x 4 x 8 = 64, and the last row of the inverse starts with -1/2, -2/4,
  // -3/8.
  const D3DXMATRIX m = Rows({2, 0, 0, 0,  //
                             0, 4, 0, 0,  //
                             0, 0, 8, 0,  //
                             1, 2, 3, 1});
  D3DXMATRIX inv;
  float det = 0;
  ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
  EXPECT_FLOAT_EQ(det, 64.0f);
  ExpectNear(inv, Rows({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1}));

  // A full matrix: m x inverse(m) is the identity.
  const D3DXMATRIX full = Rows({4, 7, 2, 3, 0, 5, 1, 1, 6, 2, 9, 8, 1, 3, 5, 2});
  ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &full), nullptr);
  D3DXMATRIX product;
  D3DXMatrixMultiply(&product, &full, &inv);
  ExpectNear(product, Identity(), 1e-5f);
  // In place.
  D3DXMATRIX self = full;
  D3DXMatrixInverse(&self, nullptr, &self);
  ExpectNear(self, inv, 0);
}

TEST(D3dxMatrixInverse, SingularLeavesOutputAndDeterminantAlone) {
  // Row 1 is twice row 0, so the determinant is 0. The 9s and the 42 are marks that would show a
  // write.
  const D3DXMATRIX singular = Rows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
  D3DXMATRIX out = Rows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  float det = 42;
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &singular), nullptr);
  EXPECT_EQ(det, 42);
  ExpectNear(out, Rows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), 0);
}

struct RotationCase {
  const char* name;
  D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
  D3DXVECTOR3 in, expected;
};

TEST(D3dxMatrixRotation, QuarterTurnsOfTheThreeAxes) {
  // Left-handed, row vectors: a quarter turn moves the next axis onto the one after it.
  const RotationCase cases[] = {
      {"X", D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {"Y", D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {"Z", D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D3DXMATRIX r;
    c.rotate(&r, kHalfPi);
    D3DXVECTOR4 out;
    // The float quarter turn is not exactly pi / 2, so its cosine is a tiny non-zero number and
    // the results need a tolerance; a zero angle does not.
    D3DXVec3Transform(&out, &c.in, &r);
    EXPECT_NEAR(out.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(out.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(out.z, c.expected.z, 1e-6f);
    EXPECT_FLOAT_EQ(out.w, 1.0f);
    c.rotate(&r, 0.0f);
    ExpectNear(r, Identity(), 0);
  }
}

}  // namespace
