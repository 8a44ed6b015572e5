// The name keyboard's pages, the cursor's moves and the name's edits.
#include "MainMenu/CharEdit/CharEditKeyboard.h"

#include <cmath>
#include <cstring>

namespace {

// Each row holds 11 two-byte cells; a key's last cell may share its second byte with the next key,
// only the first byte of a cell counts.
const char* const kPage0[kCharEditKeyRows] = {
    "あいうえお  ぁぃぅぇぉ", "かきくけこ  がぎぐげご", "さしすせそ  ざじずぜぞ", "たちつてと  だぢづでど",
    "なにぬねの      っ  ー", "はひふへほ  ばびぶべぼ", "まみむめも  ぱぴぷぺぽ", "や  ゆ  よ  ゃ  ゅ  ょ",
    "わ  を  ん  kkkkkeeeee", "らりるれろ        qqqq"};
// On row 8 the j run fills bytes 12-16 and the e run bytes 17-21, so cells 6-8 read j (bytes 12,
// 14, 16) and cells 9-10 read e (bytes 18, 20).
const char* const kPage1[kCharEditKeyRows] = {
    "アイウエオ  ァィゥェォ", "カキクケコ  ガギグゲゴ", "サシスセソ  ザジズゼゾ", "タチツテト  ダヂヅデド",
    "ナニヌネノ  ヴ  ッ  ー", "ハヒフヘホ  バビブベボ", "マミムメモ  パピプペポ", "ヤ  ユ  ヨ  ャ  ュ  ョ",
    "ワ  ヲ  ン  jjjjjeeeee", "ラリルレロ        qqqq"};
// Rows are padded with spaces to the full 22 bytes, so that column 10 still reads byte 20 inside
// the string. Row 7 is wholly blank, and vertical moves have to step over it.
const char* const kPage2[kCharEditKeyRows] = {
    "ＡＢＣＤＥＦＧＨＩＪＫ", "ＬＭＮＯＰＱＲＳＴＵＶ", "ＷＸＹＺ              ", "＋ー＊／．、。＿      ",
    "＜＞～！？”＃＄      ",  "％＆’（）＠：；      ",  "０１２３４５６７８９  ", "                      ",
    "            jjjjjkkkkk", "                  qqqq"};

// These four letters can mark keys because the characters on the pages are two-byte ones whose
// first byte is not ASCII.
bool IsKeyByte(char c) { return c == 'k' || c == 'e' || c == 'j' || c == 'q'; }

// The cell size of each page's grid, and where the grid starts in the page's picture.
constexpr CharEditCursorBox kCellSize[3] = {{0, 0, 21, 24}, {0, 0, 21, 24}, {0, 0, 21, 24}};
constexpr float kGridX = 12.0f, kGridY = 8.0f;
// The keys of columns 6-8 and of columns 9-10 stand at fixed places of their rows.
constexpr float kKeyX[2] = {126.0f, 182.0f};

}  // namespace

const char* const* CharEdit_GetKeyboardPage(int page) {
  switch (page) {
    case 1:
      return kPage1;
    case 2:
      return kPage2;
    default:
      return kPage0;
  }
}

// A cell outside 0-109 reads as a blank instead of running past the table. Cell 97 is row 8,
// column 9, so byte 18 of that row: e on page 0.
char CharEdit_CellByte(int page, int cell) {
  if (cell < 0 || cell >= kCharEditKeyCells) return ' ';
  return CharEdit_GetKeyboardPage(page)[cell / kCharEditKeyColumns][2 * (cell % kCharEditKeyColumns)];
}

bool CharEdit_IsKeyCell(int page, int cell) { return IsKeyByte(CharEdit_CellByte(page, cell)); }

CharEditCursorBox CharEdit_PlaceKeyCursor(int page, int cell) {
  const int row = cell / kCharEditKeyColumns, column = cell % kCharEditKeyColumns;
  // Cells of one key give the same box: 94, 95 and 96 all give x 126, y 192, so stepping inside a
  // key does not shift the cursor.
  if (CharEdit_IsKeyCell(page, cell)) return {kKeyX[column >= 9 ? 1 : 0], 24.0f * float(row), 48.0f, 20.0f};
  return {21.0f * float(column), 24.0f * float(row) - 1.0f, 22.0f, 24.0f};
}

CharEditCursorBox CharEdit_PlaceCellCursor(int page, int cell) {
  const CharEditCursorBox size = kCellSize[page >= 0 && page < 3 ? page : 0];
  CharEditCursorBox box = CharEdit_PlaceKeyCursor(page, cell);
  // The position is worked out again from the page's own cell size, while width and height stay
  // those of CharEdit_PlaceKeyCursor. Cell 12 (row 1, column 1) ends at x 21 + 12 = 33, y 24 - 1 +
  // 8 = 31.
  if (!CharEdit_IsKeyCell(page, cell)) {
    box.x = size.w * float(cell % kCharEditKeyColumns);
    box.y = size.h * float(cell / kCharEditKeyColumns) - 1.0f;
  }
  box.x += kGridX;
  box.y += kGridY;
  return box;
}

int CharEdit_MoveKeyCursor(int page, int cell, CharEditKeyMove move) {
  if (move == CHAREDIT_KEY_UP || move == CHAREDIT_KEY_DOWN) {
    const int step = move == CHAREDIT_KEY_UP ? -kCharEditKeyColumns : kCharEditKeyColumns;
    int at = cell;
    for (int n = 0; n < kCharEditKeyRows; ++n) {
      // Adding the cell count keeps the dividend positive when moving up from the top row: cell 3
      // gives 3 - 11 + 110 = 102, row 9 of the same column. The tenth step is back at the start,
      // which ends the search.
      at = (at + step + kCharEditKeyCells) % kCharEditKeyCells;
      if (CharEdit_CellByte(page, at) != ' ') return at;
    }
    return cell;
  }
  const int row = cell / kCharEditKeyColumns, start = cell % kCharEditKeyColumns;
  const char from = CharEdit_CellByte(page, cell);
  const bool right = move == CHAREDIT_KEY_RIGHT;
  int column = start;
  for (int n = 0; n < kCharEditKeyColumns - 1; ++n) {
    // Left is a step of 10 modulo 11, which avoids a negative column: from 0 it wraps to 10. Ten
    // steps visit every other cell of the row once and never the start.
    column = (column + (right ? 1 : kCharEditKeyColumns - 1)) % kCharEditKeyColumns;
    const int at = row * kCharEditKeyColumns + column;
    const char c = CharEdit_CellByte(page, at);
    if (c == ' ') continue;
    // A key counts as one stop, except on the letter page: right stops on each of its cells, and
    // left from one end-key cell stops on the other.
    const bool sameKey = IsKeyByte(from) && c == from;
    // On page 0, right from cell 94 passes 95 and 96, which are the same k key, and lands on e at
    // 97. On page 2 the same move stops at 95.
    if (sameKey && !(page == 2 && (right || from == 'q'))) continue;
    return at;
  }
  return cell;
}

// Acts on the first byte of the cursor's cell. *typed is only ever raised here, so the caller
// clears it; on a blank cell *sound is left as the caller set it.
CharEditNameResult CharEdit_NameConfirm(CharEditNameEntry* entry, char* name, bool* typed, int* sound) {
  const char c = CharEdit_CellByte(entry->page, entry->cursor);
  switch (c) {
    case 'k':
    case 'e':
    case 'j':
      // The cursor stays where it is. Since the three pages have their keys in the same cells, it
      // lands on a key again: cell 94 is k on page 0 and j on page 1, so repeated presses flip
      // between the two.
      entry->page = c == 'k' ? 1 : (c == 'e' ? 2 : 0);
      *sound = 3;
      return CHAREDIT_NAME_STAY;
    case 'q':
      return CharEdit_NameEnd(entry, name, 6, sound);
    case ' ':
      return CHAREDIT_NAME_STAY;
    default:
      break;
  }
  *sound = 5;
  const std::size_t len = std::strlen(name);
  // A full name is left alone and *typed is not raised, though the sound has already been chosen.
  // With an even length the last append starts at 14 and puts the terminator at name[16], so the
  // buffer needs 17 bytes.
  if (len >= kCharEditNameBytes) return CHAREDIT_NAME_STAY;
  const char* cellText = CharEdit_GetKeyboardPage(entry->page)[entry->cursor / kCharEditKeyColumns] +
                         2 * (entry->cursor % kCharEditKeyColumns);
  name[len] = cellText[0];
  name[len + 1] = cellText[1];
  name[len + 2] = '\0';
  *typed = true;
  return CHAREDIT_NAME_STAY;
}

void CharEdit_NameDelete(char* name, bool* typed, int* sound) {
  *sound = 7;
  const std::size_t len = std::strlen(name);
  if (len == 0) return;
  // Characters are two bytes, so two go at a time; a name of one byte becomes empty instead of
  // indexing before its start.
  name[len >= 2 ? len - 2 : 0] = '\0';
  *typed = true;
}

CharEditNameResult CharEdit_NameEnd(CharEditNameEntry* entry, const char* name, int acceptSound, int* sound) {
  if (name[0] == '\0') {
    *sound = 2;
    return CHAREDIT_NAME_REFUSED;
  }
  *sound = acceptSound;
  // Both positions are reset together, so CharEdit_BlinkCursor sees no move and does not restart
  // the blink. The page is kept, and a refused leave changes nothing in the entry.
  entry->cursor = entry->prevCursor = 0;
  return CHAREDIT_NAME_DONE;
}

int CharEdit_BlinkCursor(CharEditNameEntry* entry) {
  if (entry->cursor != entry->prevCursor) {
    entry->blink = 0;
    entry->prevCursor = entry->cursor;
  }
  // The counter stays within 0-59, so the sine covers half a wave and is never negative: 0 gives
  // 0, 15 gives 180, 30 gives 255 and 59 gives 13.
  const int alpha = static_cast<int>(std::lround(std::sin(entry->blink * 3.14159265f / 60.0f) * 255.0f));
  entry->blink = (entry->blink + 1) % 60;
  return alpha;
}
