// The character grids of the course name page, as Shift-JIS rows of two-byte cells: a pair of
// spaces is an empty cell, "kk", "jj", "ee" and "qq" are the cells of the katakana, hiragana,
// letters and finish keys.
#include "HoleEdit/menu/HoleEditNameGrid.h"

#include <cstring>

namespace HoleEditNameGrid {

namespace {

// Supplies the characters and key cells of the name page and walks the cursor over them. CellBytes
// finds a cell's two bytes, Kind classifies them by the first byte, and the moves step until Kind
// reports a cell to stop on. A cell number is row * 11 + column throughout, and no state is kept
// between calls. Each row must come out as exactly 22 bytes in Shift-JIS, or the cells after a
// wrong one shift.
const char* const kGrid[kSets][kRows] = {
    {
        "あいうえお  ぁぃぅぇぉ",
        "かきくけこ  がぎぐげご",
        "さしすせそ  ざじずぜぞ",
        "たちつてと  だぢづでど",
        "なにぬねの      っ  ー",
        "はひふへほ  ばびぶべぼ",
        "まみむめも  ぱぴぷぺぽ",
        "や  ゆ  よ  ゃ  ゅ  ょ",
        "わ  を  ん  kkkkkkeeee",
        "らりるれろ        qqqq",
    },
    {
        "アイウエオ  ァィゥェォ",
        "カキクケコ  ガギグゲゴ",
        "サシスセソ  ザジズゼゾ",
        "タチツテト  ダヂヅデド",
        "ナニヌネノ  ヴ  ッ  ー",
        "ハヒフヘホ  バビブベボ",
        "マミムメモ  パピプペポ",
        "ヤ  ユ  ヨ  ャ  ュ  ョ",
        "ワ  ヲ  ン  jjjjjjeeee",
        "ラリルレロ        qqqq",
    },
    {
        "ＡＢＣＤＥＦＧＨＩＪＫ",
        "ＬＭＮＯＰＱＲＳＴＵＶ",
        "ＷＸＹＺ              ",
        "＋ー＊／．、。＿      ",
        "＜＞～！？”＃＄      ",
        "％＆’（）＠：；      ",
        "０１２３４５６７８９  ",
        "                      ",
        "            jjjjjjkkkk",
        "                  qqqq",
    },
};

bool Valid(std::int32_t set, std::int32_t cell) {
  return set >= 0 && set < kSets && cell >= 0 && cell < kCells;
}

// Tells whether a sideways step goes on: over empty cells and over further cells of the key it
// started from. Characters always stop it.
bool Passed(std::int32_t set, std::int32_t cell, CellKind start) {
  const CellKind kind = Kind(set, cell);
  return kind == kEmpty || (kind != kCharacter && kind == start);
}

}  // namespace

const char* CellBytes(std::int32_t set, std::int32_t cell) {
  if (!Valid(set, cell)) return nullptr;
  return kGrid[set][cell / kColumns] + 2 * (cell % kColumns);
}

// The first byte is enough, since lead bytes of two-byte Shift-JIS characters lie above the ASCII
// range of the markers. A position outside the grid counts as empty.
CellKind Kind(std::int32_t set, std::int32_t cell) {
  const char* bytes = CellBytes(set, cell);
  if (!bytes) return kEmpty;
  switch (bytes[0]) {
    case ' ':
      return kEmpty;
    case 'k':
      return kKeyKatakana;
    case 'j':
      return kKeyHiragana;
    case 'e':
      return kKeyLetters;
    case 'q':
      return kKeyFinish;
    default:
      return kCharacter;
  }
}

std::int32_t KeySet(CellKind kind) {
  switch (kind) {
    case kKeyHiragana:
      return kHiragana;
    case kKeyKatakana:
      return kKatakana;
    case kKeyLetters:
      return kLetters;
    default:
      return -1;
  }
}

std::int32_t MoveUp(std::int32_t set, std::int32_t cell) {
  // Every column holds a character in its first row, so the walk ends within one turn.
  for (int n = 0; n < kRows; ++n) {
    cell -= kColumns;
    if (cell < 0) cell += kCells;
    if (Kind(set, cell) != kEmpty) break;
  }
  return cell;
}

std::int32_t MoveDown(std::int32_t set, std::int32_t cell) {
  // Ten steps are one full turn, so a column without any filled cell, such as column 5 of the kana
  // sets, ends where it began.
  for (int n = 0; n < kRows; ++n) {
    cell += kColumns;
    if (cell >= kCells) cell -= kCells;
    if (Kind(set, cell) != kEmpty) break;
  }
  return cell;
}

std::int32_t MoveRight(std::int32_t set, std::int32_t cell) {
  const std::int32_t row = cell / kColumns * kColumns;
  const CellKind start = Kind(set, cell);
  for (int n = 0; n < kColumns; ++n) {
    cell = row + (cell - row + 1) % kColumns;
    // Must come before the Passed test, which would skip the same key. In the hiragana set a step
    // right from cell 94 passes 95 and 96 and stops at 97; in the letters set it stops at 95.
    if (set == kLetters && start != kCharacter && start != kEmpty && Kind(set, cell) == start) break;
    if (!Passed(set, cell, start)) break;
  }
  return cell;
}

std::int32_t MoveLeft(std::int32_t set, std::int32_t cell) {
  const std::int32_t row = cell / kColumns * kColumns;
  const CellKind start = Kind(set, cell);
  for (int n = 0; n < kColumns; ++n) {
    // Adding kColumns keeps the remainder from going negative: column 0 gives 10.
    cell = row + (cell - row + kColumns - 1) % kColumns;
    if (set == kLetters && start == kKeyFinish && Kind(set, cell) == kKeyFinish) break;
    if (!Passed(set, cell, start)) break;
  }
  return cell;
}

// A filled or invalid cell is returned as it is. Cell 88 taken into the letters set is empty with
// nothing to its left; going up, 77 is empty too and 66 holds a digit, so 66 is returned.
std::int32_t AfterSetChange(std::int32_t set, std::int32_t cell) {
  if (!Valid(set, cell) || Kind(set, cell) != kEmpty) return cell;
  const std::int32_t row = cell / kColumns, column = cell % kColumns;
  for (std::int32_t c = column - 1; c >= 0; --c)
    if (Kind(set, row * kColumns + c) != kEmpty) return row * kColumns + c;
  for (std::int32_t r = row - 1; r >= 0; --r)
    if (Kind(set, r * kColumns + column) != kEmpty) return r * kColumns + column;
  return cell;
}

}  // namespace HoleEditNameGrid
