/*
 * Process-wide generator state without a lock; an installed source bypasses it and leaves it
 * unadvanced.
 */
#include "GameRand.h"

namespace {
uint32_t s_holdRand = 1;
GameRandSource s_source = nullptr;
}  // namespace

int GameRand() {
  if (s_source) return s_source();
  // From seed 1 the state becomes 2745024, and 2745024 >> 16 returns 41.
  s_holdRand = s_holdRand * 214013u + 2531011u;
  return static_cast<int>((s_holdRand >> 16) & 0x7FFF);
}

void GameSrand(uint32_t seed) { s_holdRand = seed; }

GameRandSource GameRandSetSource(GameRandSource source) {
  GameRandSource previous = s_source;
  s_source = source;
  return previous;
}
