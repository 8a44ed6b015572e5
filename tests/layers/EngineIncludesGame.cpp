// Must not compile: the engine does not see the game (its include root shows only Lib/ and below).
#include "Game/GameData/GameState.h"
