/*
 * Steps one caller-held seed per call; bits 16 to 30 form the draw.
 */
#include "Game/GameData/RandSlot.h"

void RandSlotStep(uint32_t* seeds, int slot) { seeds[slot] = seeds[slot] * 1103515245u + 12345u; }

int32_t RandSlot(uint32_t* seeds, int slot) {
  RandSlotStep(seeds, slot);
  return static_cast<int32_t>((seeds[slot] >> 16) & 0x7FFF);
}
