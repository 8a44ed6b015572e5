#pragma once
// The score boards as a round step shows them on demand: open the board of the round's game mode,
// step it (the score card and the ranking take turns when the player asks), and know when it has
// closed.
class CInpaneMgr;

// Shows the score card (the skins board in a skins match; the ranking first when `ranking` is set in a
// tournament).
void ScoreBoards_Open(CInpaneMgr& hud, bool ranking = false);
// One frame of the shown board: a board closed with a request for the other one opens that one. True
// once the board has closed for good; the display mode then goes back to 0.
bool ScoreBoards_Step(CInpaneMgr& hud);
