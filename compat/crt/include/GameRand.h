#pragma once
// The game's pseudo-random generator: the 15-bit linear congruential rand/srand of the C runtime the
// game was built with (results 0..32767, which the game divides by 32767). glibc's rand differs
// (31-bit, another sequence), so the game calls these instead.

#include <cstdint>

constexpr int GAME_RAND_MAX = 0x7FFF;

// Next value 0..32767 of the shared sequence.
int GameRand();
// Restarts the sequence from seed (the sequence before any call starts from seed 1).
void GameSrand(uint32_t seed);

// Test seam: while a source is set, GameRand returns its values instead of the generator's.
// Returns the previous source (nullptr = the generator).
using GameRandSource = int (*)();
GameRandSource GameRandSetSource(GameRandSource source);
