// Stand-in shot set-up step: the picture of the loaded hole is let through.
#include "Game/GameMain/StandIn/LaterSteps.h"

#include "GameSystem/FrameHandshake.h"

void StandIn_StepShotSetup() {
  g_bSkipDraw = 0;
  g_bFlipAlways = 0;
}
