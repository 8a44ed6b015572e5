// The item data viewer's grid rules.
#include "MainMenu/Main/ItemDataGrid.h"

#include <cstdio>

#include "Game/GameData/MasterData.h"
#include "MainMenu/Other/ItemTable.h"

namespace {

// Maps the cursor's page and cell to an item index and moves the cursor between cells that hold
// items. The category table gives each list's last index, against which ItemData_CellEmpty tests
// the result of ItemData_CellIndex; ItemData_Move repeats Step until a cell passes that test. The
// functions keep no state, so callers hold the page and cell themselves.
const ItemDataCategory kCategories[kItemDataCategories] = {
    {1, 38, 96, 195, "ItemDataClub"},
    {40, 30, 135, 234, "ItemDataBall"},
    {71, 28, 166, 265, "ItemDataAccess"},
};

bool TabCell(int page, int cell) { return page == 0 ? cell == 20 : cell == 14; }

// Steps that would land on the page's tab go round it: on page 0, left from cell 14 gives 19 and
// up from 6 gives 13, missing tab cell 20. Elsewhere a step off an edge wraps, so left from 7
// first gives 6 and then 13.
int Step(int page, int from, int direction) {
  int c = from;
  switch (direction) {
    case kItemDataLeft:
      c = from - 1;
      if (page == 0 && c == 13) return 19;
      if (page == 1 && c == 14) return 20;
      if (c < 0 || (c + 1) % kItemDataColumns == 0) c += kItemDataColumns;
      return c;
    case kItemDataRight:
      c = from + 1;
      if (page == 0 && c == 20) return 14;
      if (page == 1 && c == 21) return 15;
      if (c % kItemDataColumns == 0) c -= kItemDataColumns;
      return c;
    case kItemDataUp:
      if (page == 0 && from == 6) return 13;
      if (page == 1 && from == 0) return 7;
      c = from - kItemDataColumns;
      return c < 0 ? from + 2 * kItemDataColumns : c;
    case kItemDataDown:
      if (page == 0 && from == 13) return 6;
      if (page == 1 && from == 7) return 0;
      c = from + kItemDataColumns;
      return c > 20 ? from - 2 * kItemDataColumns : c;
    default:
      return from;
  }
}

}  // namespace

const ItemDataCategory* ItemData_Category(int category) {
  return category >= 0 && category < kItemDataCategories ? &kCategories[category] : nullptr;
}

// The tab uses up a cell without an item, so cells after page 1's tab shift down by one: cell 13
// is index 33, and cell 15 sums to 35 but gives 34.
int ItemData_CellIndex(int page, int cell) {
  if (cell < 0 || cell >= kItemDataCells || TabCell(page, cell)) return -1;
  const int sum = page * 20 + cell;
  return sum > 33 ? sum - 1 : sum;
}

bool ItemData_CellEmpty(int category, int page, int cell) {
  const ItemDataCategory* c = ItemData_Category(category);
  const int index = ItemData_CellIndex(page, cell);
  return !c || index < 0 || index > c->lastIndex;
}

// For accessories on page 1 the last item, index 28, is in cell 8: right from there passes 9 to 13
// and wraps to 7, while down from 2 finds 9 and 16 empty and comes back to 2.
int ItemData_Move(int category, int page, int cell, int direction) {
  int c = cell;
  // Every row and column of a page holds an item, so the walk ends within one lap of the grid.
  for (int n = 0; n < kItemDataCells; ++n) {
    c = Step(page, c, direction);
    if (!ItemData_CellEmpty(category, page, c)) return c;
  }
  return cell;
}

int ItemData_GaugeSegments(int grade) { return grade < 0 ? 0 : (grade > 10 ? 10 : grade); }

bool ItemData_PictureReady(int index, int archivesLoaded) { return index == 0 || archivesLoaded >= 3; }

void ItemData_IconName(int item, char* out, int size, int set) {
  const int code = MasterData::GetItemCode(item);
  if (item < kMenuFirstBall)
    std::snprintf(out, size, "%02d_%03d_club_%03d", set, 2 + code - 1, code);
  else if (item < kMenuFirstAccessory)
    // The icon set numbers the ball codes in a run from 42 that leaves out 121 and 122, so the
    // last ball (code 139) is icon 78 and the accessories follow from 79.
    std::snprintf(out, size, "%02d_%03d_ball_%03d", set, 42 + code - 101 - (code > 122 ? 2 : 0), code);
  else
    std::snprintf(out, size, "%02d_%03d_item_%03d", set, 79 + code - 201, code);
}

void ItemData_PictureName(int item, char* out, int size) {
  std::snprintf(out, size, "20_%03d_picture", item);
}
