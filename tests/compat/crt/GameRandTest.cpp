/*
 * Pins down what callers of GameRand rely on: the exact numbers after seed 1, repeatable
 * sequences, the 15-bit range and a replaceable source. Each test seeds first, so none depends on
 * how many numbers another one drew.
 */
#include "GameRand.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(GameRand, SeedOneSequenceIsTheRuntimes) {
  GameSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(GameRand(), value);
}

TEST(GameRand, ReseedingRepeatsTheSequence) {
  GameSrand(12345);
  int first[8];
  for (int& v : first) v = GameRand();
  GameSrand(12345);
  for (int v : first) EXPECT_EQ(GameRand(), v);
}

TEST(GameRand, ValuesStayIn15BitsAndCoverTheRange) {
  GameSrand(7);
  int lo = GAME_RAND_MAX, hi = 0;
  std::set<int> seen;
  for (int i = 0; i < 200000; ++i) {
    int v = GameRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, GAME_RAND_MAX);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    seen.insert(v);
  }
  // The fixed seed makes the outcome the same on each run; 200000 draws average about six per
  // value.
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, GAME_RAND_MAX);
  EXPECT_GT(seen.size(), 30000u);
}

int Fixed() { return 99; }

TEST(GameRand, SourceSeamReplacesAndRestores) {
  GameSrand(1);
  GameRandSource previous = GameRandSetSource(&Fixed);
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(GameRand(), 99);
  // Handing back the null source reinstates the built-in generator.
  EXPECT_EQ(GameRandSetSource(previous), &Fixed);
  EXPECT_EQ(GameRand(), 41);  // the generator did not advance while the seam answered
}

}  // namespace
