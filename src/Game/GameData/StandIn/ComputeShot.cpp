// Stand-in for the shot and club arithmetic that runs when the aim changes; the shot arithmetic
// replaces this file.
#include "Game/GameData/GameState.h"

void CRoundState::ComputeShot() {}
