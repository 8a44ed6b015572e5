#pragma once
// Stand-in for the engine library's table of random seed slots (ten 32-bit words) until the engine's
// maths helpers provide it; replace the include by the engine's header then.

#include <cstdint>

constexpr int RAND_SEED_SLOTS = 10;

// Slot 2 serves the swing misses, slot 4 the item growth and the round driver, slot 5 the camera
// manager, slot 8 the effects. All start at 0.
extern uint32_t g_adwRandSeed[RAND_SEED_SLOTS];
