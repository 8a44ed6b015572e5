// The item selection's page turn.
#include "MainMenu/Other/ItemPageTurn.h"

namespace {

// Gives each cell its start frame from one table, read backwards for the previous page, so there
// cell 9 starts on frame 0 and cell 4 on frame 10.
constexpr int kNextStart[10] = {0, 2, 4, 6, 8, 10, 2, 4, 6, 8};

}  // namespace

int ItemTurn_CellStart(int cell, int direction) {
  if (cell < 0 || cell > 9) return 0;
  return kNextStart[direction > 0 ? cell : 9 - cell];
}

int ItemTurn_Length() {
  int last = 0;
  for (int s : kNextStart) last = s > last ? s : last;
  return last + kItemTurnCellFrames;
}

bool ItemTurn_Turning(int cell, int direction, int frame) {
  const int start = ItemTurn_CellStart(cell, direction);
  return frame >= start && frame < start + kItemTurnCellFrames;
}
