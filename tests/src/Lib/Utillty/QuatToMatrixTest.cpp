// Rotation matrices of unit quaternions: identity and quarter turns about each axis, checked by
// where they send the unit axes (row vectors: p x M).
#include "Lib/Utillty/QuatToMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kHalf = 0.70710678f;  // sin and cos of 45 degrees

void ExpectMatrix(const Matrix4& m, const float (&want)[4][4], const char* what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(m.m[r][c], want[r][c], 1e-6f) << what << " [" << r << "][" << c << "]";
}

}  // namespace

TEST(QuatToMatrix, IdentityAndQuarterTurns) {
  struct Case {
    const char* what;
    Vector4 q;
    float want[4][4];
  };
  const Case cases[] = {
      {"identity", {0, 0, 0, 1}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      // 90 degrees about z: x goes to y, y goes to -x.
      {"z 90", {0, 0, kHalf, kHalf}, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      // 90 degrees about x: y goes to z, z goes to -y.
      {"x 90", {kHalf, 0, 0, kHalf}, {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}},
      // 90 degrees about y: z goes to x, x goes to -z.
      {"y 90", {0, kHalf, 0, kHalf}, {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}},
      // The negated quaternion is the same rotation.
      {"-z 90", {0, 0, -kHalf, -kHalf}, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    Matrix4 m;
    for (auto& row : m.m)
      for (float& v : row) v = 7.0f;  // every element must be written
    QuatToMatrix(m, c.q);
    ExpectMatrix(m, c.want, c.what);
  }
}
