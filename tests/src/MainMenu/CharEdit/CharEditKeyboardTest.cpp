// The name keyboard: its pages, the cursor's stops and the edits of the name.
#include <gtest/gtest.h>

#include <cstring>

#include "MainMenu/CharEdit/CharEditKeyboard.h"

namespace {

// Cells are numbered row by row, so with eleven columns row 8, column 6 is cell 94.
int Cell(int row, int column) { return row * kCharEditKeyColumns + column; }

// The 22 bytes need an encoding in which each character takes two bytes. A key is marked in its
// cells by a plain letter such as 'k', 'j' or 'q', and a blank cell reads as a space.
TEST(CharEditKeyboard, EveryRowHoldsElevenTwoByteCells) {
  for (int page = 0; page < 3; ++page)
    for (int row = 0; row < kCharEditKeyRows; ++row)
      EXPECT_EQ(std::strlen(CharEdit_GetKeyboardPage(page)[row]), 22u) << page << " " << row;
  EXPECT_EQ(CharEdit_CellByte(0, Cell(8, 8)), 'k');
  EXPECT_EQ(CharEdit_CellByte(1, Cell(8, 6)), 'j');
  EXPECT_EQ(CharEdit_CellByte(2, Cell(8, 9)), 'k');
  EXPECT_EQ(CharEdit_CellByte(2, Cell(9, 10)), 'q');
  EXPECT_EQ(CharEdit_CellByte(0, Cell(4, 5)), ' ');
}

// The cursor skips blank cells and wraps at the edges of the page. On page 0 a sideways move
// crosses a wide key in one step and lands on the near cell of the next: the k key covers columns
// 6 to 8, so right from 6 gives 9, and left from 10 gives 8. On page 2 the j key and the end key
// are walked cell by cell instead.
TEST(CharEditKeyboard, CursorStops) {
  struct Case {
    const char* what;
    int page, from;
    CharEditKeyMove move;
    int to;
  };
  const Case cases[] = {
      {"ん right: the k key", 0, Cell(8, 4), CHAREDIT_KEY_RIGHT, Cell(8, 6)},
      {"k key right: the e key", 0, Cell(8, 6), CHAREDIT_KEY_RIGHT, Cell(8, 9)},
      {"e key right: back to わ", 0, Cell(8, 9), CHAREDIT_KEY_RIGHT, Cell(8, 0)},
      {"e key left: the k key", 0, Cell(8, 10), CHAREDIT_KEY_LEFT, Cell(8, 8)},
      {"わ left: the e key", 0, Cell(8, 0), CHAREDIT_KEY_LEFT, Cell(8, 10)},
      {"page 2 j right: its second cell", 2, Cell(8, 6), CHAREDIT_KEY_RIGHT, Cell(8, 7)},
      {"page 2 j second right: third", 2, Cell(8, 7), CHAREDIT_KEY_RIGHT, Cell(8, 8)},
      {"page 2 j third right: the k key", 2, Cell(8, 8), CHAREDIT_KEY_RIGHT, Cell(8, 9)},
      {"page 2 end key left: its other cell", 2, Cell(9, 10), CHAREDIT_KEY_LEFT, Cell(9, 9)},
      {"page 2 end key other left: back", 2, Cell(9, 9), CHAREDIT_KEY_LEFT, Cell(9, 10)},
      {"page 0 end key right: ら", 0, Cell(9, 9), CHAREDIT_KEY_RIGHT, Cell(9, 0)},
      {"ゃ down: the k key", 0, Cell(7, 6), CHAREDIT_KEY_DOWN, Cell(8, 6)},
      {"k key down: ぁ, past the blank", 0, Cell(8, 6), CHAREDIT_KEY_DOWN, Cell(0, 6)},
      {"ぁ up: the k key", 0, Cell(0, 6), CHAREDIT_KEY_UP, Cell(8, 6)},
      {"あ up: ら", 0, Cell(0, 0), CHAREDIT_KEY_UP, Cell(9, 0)},
      {"や right: ゆ", 0, Cell(7, 0), CHAREDIT_KEY_RIGHT, Cell(7, 2)},
      {"ヴ left: ノ", 1, Cell(4, 6), CHAREDIT_KEY_LEFT, Cell(4, 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(CharEdit_MoveKeyCursor(c.page, c.from, c.move), c.to) << c.what;
}

TEST(CharEditKeyboard, TypesAtMostSixteenBytes) {
  CharEditNameEntry entry;
  char name[32] = {};
  bool typed = false;
  int sound = -1;
  entry.cursor = Cell(1, 0);  // か
  // Eight two-byte characters fill the 16 bytes; the ninth press is dropped, yet the entry still
  // reports that it stays.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(CharEdit_NameConfirm(&entry, name, &typed, &sound), CHAREDIT_NAME_STAY);
  EXPECT_TRUE(typed);
  EXPECT_EQ(sound, 5);
  EXPECT_EQ(std::strlen(name), 16u);
  EXPECT_STREQ(name, "かかかかかかかか");
  // Cleared so that the check below shows the delete setting the flag itself. A delete takes a
  // whole two-byte character, 16 bytes to 14.
  typed = false;
  CharEdit_NameDelete(name, &typed, &sound);
  EXPECT_EQ(std::strlen(name), 14u);
  EXPECT_TRUE(typed);
  EXPECT_EQ(sound, 7);
}

// The steps build on each other: each page key changes what the next cursor cell means, from page
// 0 to 1 to 2, where cell (0, 0) types a Latin letter.
TEST(CharEditKeyboard, PageKeysAndTheEndKey) {
  CharEditNameEntry entry;
  char name[32] = {};
  bool typed = false;
  int sound = -1;
  entry.cursor = Cell(8, 7);
  CharEdit_NameConfirm(&entry, name, &typed, &sound);
  EXPECT_EQ(entry.page, 1);
  EXPECT_EQ(sound, 3);
  entry.cursor = Cell(8, 10);
  CharEdit_NameConfirm(&entry, name, &typed, &sound);
  EXPECT_EQ(entry.page, 2);
  entry.cursor = Cell(0, 0);
  CharEdit_NameConfirm(&entry, name, &typed, &sound);
  EXPECT_STREQ(name, "Ａ");
  CharEdit_NameDelete(name, &typed, &sound);
  EXPECT_STREQ(name, "");
  // Deleting from an empty name has to leave it empty and not step back in front of the buffer.
  CharEdit_NameDelete(name, &typed, &sound);
  EXPECT_STREQ(name, "");
  entry.cursor = Cell(9, 9);  // the end key refuses an empty name
  EXPECT_EQ(CharEdit_NameConfirm(&entry, name, &typed, &sound), CHAREDIT_NAME_REFUSED);
  EXPECT_EQ(sound, 2);
  EXPECT_EQ(CharEdit_NameEnd(&entry, name, 7, &sound), CHAREDIT_NAME_REFUSED);
  // The name is filled directly while the cursor is still on the end key, so the same press that
  // was refused is now accepted. Accepting also puts the cursor and its previous position back to
  // cell 0.
  std::strcpy(name, "Ａ");
  EXPECT_EQ(CharEdit_NameConfirm(&entry, name, &typed, &sound), CHAREDIT_NAME_DONE);
  EXPECT_EQ(sound, 6);
  EXPECT_EQ(entry.cursor, 0);
  EXPECT_EQ(entry.prevCursor, 0);
}

}  // namespace
