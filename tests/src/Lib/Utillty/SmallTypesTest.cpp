/*
 * Checks a two-float vector's arithmetic, the set, clear and element access of a rectangle of four
 * 16-bit values, and the starting contents of the random seed slots.
 */
#include "Lib/Utillty/RandomSeeds.h"
#include "Lib/Utillty/Rect16.h"
#include "Lib/Utillty/Vector2.h"

#include <gtest/gtest.h>

namespace {

TEST(Vector2, Operators) {
  Vector2 v{3, 4};
  EXPECT_FLOAT_EQ(v.Length(), 5);
  // (3, 4) + (1, 2) - (2, 1) gives (2, 5), then times 2 and divided by 4 gives (1, 2.5).
  v += Vector2{1, 2};
  v -= Vector2{2, 1};
  EXPECT_FLOAT_EQ(v.x, 2);
  EXPECT_FLOAT_EQ(v.y, 5);
  v *= 2;
  v /= 4;
  EXPECT_FLOAT_EQ(v.x, 1);
  EXPECT_FLOAT_EQ(v.y, 2.5f);
}

TEST(Rect16, ClearSetAndElements) {
  CRect16 r;
  r.Set(-1, 2, 300, -32768);
  EXPECT_EQ(*r.At(0), -1);
  EXPECT_EQ(*r.At(3), -32768);
  *r.At(2) = 7;
  EXPECT_EQ(r.v[2], 7);
  r.Clear();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*r.At(i), 0);
}

// The values are those that rand() of the Microsoft C runtime returns from its default seed of 1.
TEST(RandomSeeds, StartWithTheRuntimeGeneratorsFirstValues) {
  const std::uint32_t expected[kRandomSeedSlotCount] = {41,    18467, 6334,  26500, 19169,
                                                        15724, 11478, 29358, 26962, 24464};
  for (int i = 0; i < kRandomSeedSlotCount; ++i) EXPECT_EQ(g_RandomSeedSlots[i], expected[i]) << i;
}

}  // namespace
