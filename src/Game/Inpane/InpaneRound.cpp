// The registered round of the head-up display.
#include "Game/Inpane/InpaneRound.h"

namespace {
IInpaneRound* g_pRound = nullptr;
}

IInpaneRound* Inpane_GetRound() { return g_pRound; }
void Inpane_SetRound(IInpaneRound* round) { g_pRound = round; }
