// What the golfer reads of the round: its step, and the current player's controller, stick and
// computer input. The shot input that answers the last three is not part of the round yet: no player
// counts as giving input.
#include "Game/GameMain/GameMain.h"

bool CGameMain::HasController() { return false; }

void CGameMain::GetStick(float* x, float* y) {
  *x = 0.0f;
  *y = 0.0f;
}

bool CGameMain::IsComputerInputActive() { return false; }
