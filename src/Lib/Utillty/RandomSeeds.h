#pragma once
// The ten seed slots of the game-wide generator; the effect and camera code steps single slots with
// x = x * 1103515245 + 12345.
#include <cstdint>

constexpr int kRandomSeedSlotCount = 10;
extern std::uint32_t g_RandomSeedSlots[kRandomSeedSlotCount];
