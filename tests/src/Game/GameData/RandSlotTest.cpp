/*
 * Checks two small numeric helpers: the seeded random generator with its independent slots, and
 * the matrix rotation functions. The generator tests compare draws and stored seeds with exact
 * numbers, since a draw depends on nothing but the seed in its slot. The matrix tests build
 * rotations and send points through them, which fixes the row-vector convention and the order in
 * which combined rotations act.
 */
#include "Game/GameData/RandSlot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Lib/Utillty/MatrixRotation.h"

namespace {

// A draw first steps the seed and then returns bits 16 to 30 of the new value. 12345 is below
// 65536, so the first draw is 0. The next seed, 3554416254, has 54236 in its upper half, and
// masking with 0x7FFF leaves 21468.
TEST(RandSlot, SequenceFromZeroSeed) {
  uint32_t seeds[kRandomSeedSlotCount] = {};
  EXPECT_EQ(RandSlot(seeds, 3), 0);
  EXPECT_EQ(seeds[3], 12345u);
  EXPECT_EQ(RandSlot(seeds, 3), 21468);
  EXPECT_EQ(seeds[3], 3554416254u);
  EXPECT_EQ(RandSlot(seeds, 3), 9988);
}

TEST(RandSlot, SlotsAreIndependentAndStepDrawsNothing) {
  uint32_t seeds[kRandomSeedSlotCount] = {};
  seeds[5] = 7;
  RandSlotStep(seeds, 4);
  EXPECT_EQ(seeds[4], 12345u);
  EXPECT_EQ(seeds[5], 7u);
  // The step moved the seed on without returning a number, so this is already the second value of
  // the sequence from 0.
  EXPECT_EQ(RandSlot(seeds, 4), 21468);
  for (int i = 0; i < kRandomSeedSlotCount; ++i) {
    if (i != 4 && i != 5) {
      EXPECT_EQ(seeds[i], 0u) << i;
    }
  }
}

TEST(RandSlot, WrapsAroundAt32Bits) {
  uint32_t seeds[kRandomSeedSlotCount] = {};
  seeds[0] = 0xFFFFFFFFu;
  // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The result is
  // 3191464396, and the draw from it is 15929.
  const uint32_t expected = 0xFFFFFFFFu * 1103515245u + 12345u;
  EXPECT_EQ(RandSlot(seeds, 0), static_cast<int>((expected >> 16) & 0x7FFF));
  EXPECT_EQ(seeds[0], expected);
}

// ---------------------------------------------------------------------------------------------

Vector4 Transformed(const Matrix4& m, float x, float y, float z) {
  // w is 1 and the vector is transformed in place, so the local copy is what changes.
  Vector4 v{x, y, z, 1.0f};
  Vec4_Transform(&v, &m);
  return v;
}

void ExpectNear(const Vector4& v, float x, float y, float z) {
  // The angles are rounded floats, so a component that should be 0 comes out slightly off and
  // needs a tolerance.
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(MatrixRotation, SingleAxisRotationsTurnAxesTheRowVectorWay) {
  Matrix4 m;
  const float quarter = 1.5707964f;
  MatrixMulRotY(&m, &quarter, ROTMODE_REPLACE);
  ExpectNear(Transformed(m, 0, 0, 1), 1, 0, 0);
  MatrixMulRotX(&m, &quarter, ROTMODE_REPLACE);
  ExpectNear(Transformed(m, 0, 1, 0), 0, 0, 1);
  MatrixMulRotZ(&m, &quarter, ROTMODE_REPLACE);
  ExpectNear(Transformed(m, 1, 0, 0), 0, 1, 0);
}

TEST(MatrixRotation, ModesOrderTheRotations) {
  const float ninety = 90.0f;
  // y 90 then x 90 applied before it (mode 2): (0,0,1) turns about x to (0,-1,0), then about y stays.
  Matrix4 before;
  MatrixMulRotYDeg(&before, &ninety, ROTMODE_REPLACE);
  MatrixMulRotXDeg(&before, &ninety, ROTMODE_BEFORE);
  ExpectNear(Transformed(before, 0, 0, 1), 0, -1, 0);
  // Mode 1: (0,0,1) turns about y to (1,0,0) first, which x leaves alone.
  Matrix4 after;
  MatrixMulRotYDeg(&after, &ninety, ROTMODE_REPLACE);
  MatrixMulRotXDeg(&after, &ninety, ROTMODE_AFTER);
  ExpectNear(Transformed(after, 0, 0, 1), 1, 0, 0);
}

TEST(MatrixRotation, EffectChainTurnsAboutZThenXThenY) {
  const float y = 90.0f, x = 90.0f, z = 90.0f;
  Matrix4 m;
  // With BEFORE, each later call acts earlier on the point. The calls therefore run y, x, z to get
  // a turn about z, then x, then y.
  MatrixMulRotYDeg(&m, &y, ROTMODE_REPLACE);
  MatrixMulRotXDeg(&m, &x, ROTMODE_BEFORE);
  MatrixMulRotZDeg(&m, &z, ROTMODE_BEFORE);
  // (1,0,0): about z -> (0,1,0); about x -> (0,0,1); about y -> (1,0,0).
  ExpectNear(Transformed(m, 1, 0, 0), 1, 0, 0);
  // (0,1,0): about z -> (-1,0,0); about x unchanged; about y -> (0,0,1).
  ExpectNear(Transformed(m, 0, 1, 0), 0, 0, 1);
}

TEST(MatrixRotation, ZeroAngleAndUnknownModes) {
  const float zero = 0.0f;
  const float half = 0.5f;
  for (int mode : {0, 1, 2, 7}) {
    Matrix4 m;
    // Starts from a rotation that is not the identity; otherwise keeping the matrix and replacing
    // it would look the same.
    MatrixMulRotZ(&m, &half, ROTMODE_REPLACE);
    const Matrix4 start = m;
    MatrixMulRotX(&m, &zero, mode);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        // A turn by 0 changes nothing in modes 1 and 2. Mode 0 replaces the matrix with a zero
        // rotation, the identity, and the unknown mode 7 behaves the same way.
        const float expected = (mode == 1 || mode == 2) ? start.m[r][c] : (r == c ? 1.0f : 0.0f);
        EXPECT_NEAR(m.m[r][c], expected, 1e-6f) << "mode " << mode;
      }
    }
  }
}

TEST(MatrixRotation, TransformAddsTranslationAndScaleSetsTheDiagonal) {
  Matrix4 m;
  const Vector4 scale{2.0f, 3.0f, 4.0f, 9.0f};
  MatrixSetScale(&m, &scale);
  // Translation sits in the fourth row, as row vectors require: x becomes 1 * 2 + 10 = 12.
  m.m[3][0] = 10.0f;
  Vector4 v{1.0f, 1.0f, 1.0f, 0.0f};  // the input w is ignored
  Vec4_Transform(&v, &m);
  EXPECT_FLOAT_EQ(v.x, 12.0f);
  EXPECT_FLOAT_EQ(v.y, 3.0f);
  EXPECT_FLOAT_EQ(v.z, 4.0f);
  EXPECT_FLOAT_EQ(v.w, 1.0f);
  // The scale vector's w of 9 is not copied; the corner stays at 1.
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
}

}  // namespace
