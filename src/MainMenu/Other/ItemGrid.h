#pragma once
// The item selection's grid of ten cells a page (six in the top row, four under cells 1-4) over the
// items of one equipment slot: the cursor's moves, which step over cells past the end of the list,
// and the page turns.
#include <cstdint>

struct ItemGrid {
  static constexpr int kCells = 10;

  int first = 1;   // item id of list index 0
  int count = 39;  // items in the slot's range
  int page = 0;
  int cursor = 0;

  // The grid of an equipment slot (0 club set, 1 ball, 2 and 3 accessories) on the page and cell of
  // the equipped item (index 0 for nothing).
  static ItemGrid ForSlot(int slot, int equipped);
  int Pages() const { return (count + kCells - 1) / kCells; }
  int Index() const { return page * kCells + cursor; }
  int Item() const { return first + Index(); }
  bool Usable(int cell) const { return cell >= 0 && cell < kCells && page * kCells + cell < count; }
  // Moves; each returns whether the cursor moved.
  bool Left();
  bool Right();
  // Up and down both swap cells 1-4 and 6-9; cells 0 and 5 stay.
  bool UpDown();
  // The page after a turn (false at either end); a cursor past the new page's end goes to cell 0.
  bool Turn(int direction);
};
