#pragma once
// Independent 15-bit pseudo-random sequences, one 32-bit seed per slot, so that the effects, the
// cameras and the round driver each draw from their own sequence.

#include <cstdint>

#include "Lib/Utillty/RandomSeeds.h"

// Slots of the seed table with a fixed user.
enum RandSlotId {
  RANDSLOT_MISS = 2,    // swing misses
  RANDSLOT_GROWTH = 4,  // item growth and the round driver
  RANDSLOT_CAMERA = 5,  // game camera choices
  RANDSLOT_EFFECT = 8,  // effects
};

// Advances seed[slot] and returns its value 0..32767.
int32_t RandSlot(uint32_t* seeds, int slot);
// Advances seed[slot] without drawing a value.
void RandSlotStep(uint32_t* seeds, int slot);
