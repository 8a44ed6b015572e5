#pragma once
// A small repeatable generator for tests that put it in place of the game's random draws: the
// classic linear congruence in unsigned arithmetic, its fifteen high bits.
#include <cstdint>

namespace test_lcg {

inline std::uint32_t g_state = 1;
inline void Seed(std::uint32_t seed) { g_state = seed; }
inline int Next() {
  g_state = g_state * 1103515245u + 12345u;
  return static_cast<int>(g_state >> 16 & 0x7FFF);
}

}  // namespace test_lcg
