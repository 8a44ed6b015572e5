// The round the menu runs in; none outside a round.
#include "Game/PlayMenu/PlayMenuRound.h"

namespace {
IPlayMenuRound* g_pRound = nullptr;
}

IPlayMenuRound* PlayMenu_GetRound() { return g_pRound; }

void PlayMenu_SetRound(IPlayMenuRound* round) { g_pRound = round; }
