#pragma once
// The item data viewer's grid: three categories of items on two pages of 7 x 3 cells (one cell of
// each page is the tab to the other), the item index behind a cell, the cursor moves that wrap within
// a row or column and skip empty cells, and the grade gauge.
#include <cstdint>

constexpr int kItemDataColumns = 7;
constexpr int kItemDataCells = 21;
constexpr int kItemDataCategories = 3;

struct ItemDataCategory {
  int firstId;       // item id of index 0
  int lastIndex;     // the category's last item index
  int firstIcon;     // texture slot of index 0's icon
  int firstPicture;  // texture slot of index 0's picture
  const char* archive;
};

// Clubs, balls, accessories; null outside 0-2.
const ItemDataCategory* ItemData_Category(int category);

// The item index of a cell: page x 20 + cell, one less above 33; -1 on the tab cell of the page.
int ItemData_CellIndex(int page, int cell);
// The cell holds no item of the category (the tab cell, or an index past the category's last).
bool ItemData_CellEmpty(int category, int page, int cell);

enum ItemDataMove { kItemDataUp = 0, kItemDataDown = 1, kItemDataLeft = 2, kItemDataRight = 3 };
// One move of the grid cursor in a direction: wrapping within its row or column, repeated while the
// cell it reaches is empty.
int ItemData_Move(int category, int page, int cell, int direction);

// The grade gauge's lit segments for a grade (0-10).
int ItemData_GaugeSegments(int grade);

// The selected item's picture shows at once for the first item of each category, the others once all
// three picture archives are loaded (loaded counts -1 before the first request, 3 when done).
bool ItemData_PictureReady(int index, int archivesLoaded);

// Texture names of an item id: its icon (the item select's naming by item code) and its picture. The
// tournament rewards' pictures (set 17) are named by the same run as the icons (set 19).
constexpr int kItemIconSet = 19;
constexpr int kItemRewardSet = 17;
void ItemData_IconName(int item, char* out, int size, int set = kItemIconSet);
void ItemData_PictureName(int item, char* out, int size);
