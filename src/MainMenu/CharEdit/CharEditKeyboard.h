#pragma once
// The name keyboard of the custom golfer editor: three pages (hiragana, katakana, letters and signs)
// of 10 rows x 11 cells, two bytes a cell; the cursor's moves over it and what each button does to
// the name (at most 16 bytes, 8 two-byte characters).
#include <cstdint>

constexpr int kCharEditKeyRows = 10;
constexpr int kCharEditKeyColumns = 11;
constexpr int kCharEditKeyCells = kCharEditKeyRows * kCharEditKeyColumns;
constexpr int kCharEditNameBytes = 16;

// The page's ten row strings of 22 bytes.
const char* const* CharEdit_GetKeyboardPage(int page);
// The first byte of a cell: a space for a blank, k, e, j or q for a key, else a character's lead.
char CharEdit_CellByte(int page, int cell);
bool CharEdit_IsKeyCell(int page, int cell);

enum CharEditKeyMove { CHAREDIT_KEY_UP, CHAREDIT_KEY_DOWN, CHAREDIT_KEY_LEFT, CHAREDIT_KEY_RIGHT };
// The cell the cursor lands on: up and down skip blanks; left and right stay in the row, skip blanks
// and the other cells of the key they start on (page 2: right stops on every key cell, left from one
// end-key cell stops on the other).
int CharEdit_MoveKeyCursor(int page, int cell, CharEditKeyMove move);

struct CharEditNameEntry {
  std::int32_t page = 0;
  std::int32_t cursor = 0;
  std::int32_t prevCursor = 0;
  std::int32_t blink = 0;  // 0-59, restarted when the cursor moves
};

// One frame of the cell cursor's blink: the alpha (0-255) the cursor sprites take this frame,
// sin(n x pi/60) x 255, n the blink counter.
int CharEdit_BlinkCursor(CharEditNameEntry* entry);

// The cursor over the keyboard: a box in pixels from the top-left corner of a page's picture.
struct CharEditCursorBox {
  float x, y, w, h;
};
// The cursor on a cell, from the grid's first cell: on a character 22 x 24 at (column x 21,
// row x 24 - 1); on a key cell 48 x 20 at x 126 (columns 6-8) or 182 (columns 9-10), y row x 24.
CharEditCursorBox CharEdit_PlaceKeyCursor(int page, int cell);
// The page's cell sprite over the cursor's cell: the grid lies (12, 8) into the page's picture and
// steps by the page's cell size; a key cell takes its key's fixed x.
CharEditCursorBox CharEdit_PlaceCellCursor(int page, int cell);

enum CharEditNameResult {
  CHAREDIT_NAME_STAY,     // the keyboard stays open
  CHAREDIT_NAME_DONE,     // back to the list
  CHAREDIT_NAME_REFUSED,  // an empty name: the warning box, the keyboard stays open
};

// Button 7 on the cursor's cell: a page key, the end key or a character appended to the name. The
// sound number of bank 1 goes to *sound.
CharEditNameResult CharEdit_NameConfirm(CharEditNameEntry* entry, char* name, bool* typed, int* sound);
// Button 6: the name's last character removed.
void CharEdit_NameDelete(char* name, bool* typed, int* sound);
// Buttons 5 and 15 (and the end key): leave the keyboard unless the name is empty. acceptSound is
// the sound of a leave.
CharEditNameResult CharEdit_NameEnd(CharEditNameEntry* entry, const char* name, int acceptSound, int* sound);
