#include "Lib/Utillty/RandomSeeds.h"

#include <array>

namespace {

// The slots start with the first ten values of the runtime's 15-bit generator before anything has
// seeded it (state 1, x = x * 214013 + 2531011, value bits 16..30), as at the game's start-up.
constexpr std::array<std::uint32_t, kRandomSeedSlotCount> FirstRuntimeRandValues() {
  std::array<std::uint32_t, kRandomSeedSlotCount> out{};
  std::uint32_t state = 1;
  for (auto& v : out) {
    state = state * 214013u + 2531011u;
    v = (state >> 16) & 0x7FFF;
  }
  return out;
}

constexpr auto kInitialSeeds = FirstRuntimeRandValues();

}  // namespace

std::uint32_t g_RandomSeedSlots[kRandomSeedSlotCount] = {
    kInitialSeeds[0], kInitialSeeds[1], kInitialSeeds[2], kInitialSeeds[3], kInitialSeeds[4],
    kInitialSeeds[5], kInitialSeeds[6], kInitialSeeds[7], kInitialSeeds[8], kInitialSeeds[9]};
