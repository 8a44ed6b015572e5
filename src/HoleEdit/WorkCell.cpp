// Work grids on the game heap.
#include "HoleEdit/WorkCell.h"

#include <cstring>

#include "Lib/Memory/GameNew.h"

WorkCell* NewWorkGrid() {
  auto* grid = GAME_NEW WorkCell[GRID_CELLS];
  std::memset(static_cast<void*>(grid), 0, sizeof(WorkCell) * GRID_CELLS);
  return grid;
}

void DeleteWorkGrid(WorkCell* grid) { delete[] grid; }
