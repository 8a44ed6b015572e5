#pragma once
// The round's side of the hole settings: what the pane changes reaches the round's golfer, lighting,
// cup caps and balls.
class CGameMain;

// Registers the round with the head-up display; null lets go of it.
void GameMain_RegisterInpane(CGameMain* round);
