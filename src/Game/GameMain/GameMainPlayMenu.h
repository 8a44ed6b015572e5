#pragma once
// The round's side of the in-play menu: the fade, the picture loader and the exit scene it reaches.
class CGameMain;

// Registers the round with the menu; null lets go of it.
void GameMain_RegisterPlayMenu(CGameMain* round);
