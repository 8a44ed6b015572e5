/*
 * Holds the one definition of the shared seed table.
 */
#include "Game/GameData/StandIn/RandSeedTable.h"

uint32_t g_adwRandSeed[RAND_SEED_SLOTS] = {};
