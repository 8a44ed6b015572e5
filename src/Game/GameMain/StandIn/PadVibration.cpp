// Stand-in vibration switch: the last setting.
#include "Game/GameMain/StandIn/PadVibration.h"

namespace {
int g_nPadVibration = 1;
}  // namespace

void SetPadVibration(int on) { g_nPadVibration = on ? 1 : 0; }
int GetPadVibration() { return g_nPadVibration; }
