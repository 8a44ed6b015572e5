#pragma once
// The item selection's page turn: the ten cells of the old page turn over one after the other and
// the icons of the new page turn in, each cell from its own start frame for six frames.

constexpr int kItemTurnCellFrames = 6;
// The page number changes on this frame of the turn.
constexpr int kItemTurnPageFrame = 10;

// The frame of the turn on which cell 0-9 starts to turn: along the top row 0, 2 ... 10 and along the
// bottom row 2 ... 8 for the next page (direction > 0); the same starts in reverse cell order for the
// previous page.
int ItemTurn_CellStart(int cell, int direction);
// Frames the whole turn lasts: until the last cell has turned.
int ItemTurn_Length();
// The cell turns on frame f of the page turn (the icon of the new page shows from its first frame).
bool ItemTurn_Turning(int cell, int direction, int frame);
