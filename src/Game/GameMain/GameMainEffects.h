#pragma once
// The round's answer to its effects: the world pass, the step, the ball, the golfer's swing and club
// head, and the current game camera's viewing axis, registered while the round's scene exists.
class CGameMain;

void GameMain_RegisterEffects(CGameMain* round);
void GameMain_UnregisterEffects(CGameMain* round);
