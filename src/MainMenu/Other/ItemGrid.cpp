// The item selection's grid.
#include "MainMenu/Other/ItemGrid.h"

#include "MainMenu/Other/ItemTable.h"

ItemGrid ItemGrid::ForSlot(int slot, int equipped) {
  ItemGrid g;
  g.first = slot == 0 ? kMenuFirstClub : slot == 1 ? kMenuFirstBall : kMenuFirstAccessory;
  g.count = slot == 0 ? MenuItemCount_Club : slot == 1 ? MenuItemCount_Ball : MenuItemCount_Accessory;
  const int index = equipped >= g.first && equipped < g.first + g.count ? equipped - g.first : 0;
  g.page = index / kCells;
  g.cursor = index % kCells;
  return g;
}

namespace {

// One step within the row, wrapping: 0-5 the top row, 6-9 the bottom row.
int RowStep(int cell, int direction) {
  if (cell < 6) return (cell + direction + 6) % 6;
  return 6 + (cell - 6 + direction + 4) % 4;
}

}  // namespace

bool ItemGrid::Left() {
  const int from = cursor;
  int c = cursor;
  // Cells past the end of the list are stepped over; a row without another usable cell stays.
  for (int i = 0; i < 6; ++i) {
    c = RowStep(c, -1);
    if (Usable(c)) break;
  }
  if (Usable(c)) cursor = c;
  return cursor != from;
}

bool ItemGrid::Right() {
  const int from = cursor;
  int c = cursor;
  for (int i = 0; i < 6; ++i) {
    c = RowStep(c, +1);
    if (Usable(c)) break;
  }
  if (Usable(c)) cursor = c;
  return cursor != from;
}

bool ItemGrid::UpDown() {
  if (cursor >= 1 && cursor <= 4) {
    if (!Usable(cursor + 5)) return false;
    cursor += 5;
    return true;
  }
  if (cursor >= 6) {
    cursor -= 5;
    return true;
  }
  return false;
}

bool ItemGrid::Turn(int direction) {
  const int next = page + (direction > 0 ? 1 : -1);
  if (next < 0 || next >= Pages()) return false;
  page = next;
  if (!Usable(cursor)) cursor = 0;
  return true;
}
