#pragma once
// The rival data screen's golfers: the 13-cell grid (cells 0-6 above, 7-12 below and one column to
// the right), its cursor moves, and each stock golfer's birthplace, age and biography.
#include <cstdint>

constexpr int kRivalCells = 13;
// "不明": the birthplace or age is not known.
extern const char* const kRivalUnknown;

struct RivalProfile {
  const char* birthplace;
  const char* age;
  const char* biography;  // four or five lines, each ended by "\n"
};

// Stock golfer 0-12; null outside.
const RivalProfile* RivalData_Profile(int chara);
// The face texture name of a cell ("08", "01", ...); null outside 0-12.
const char* RivalData_FaceName(int cell);
// The age is printed as glyphs (false for the unknown age).
bool RivalData_AgeKnown(const RivalProfile& profile);

enum RivalMove { kRivalUp = 0, kRivalDown = 1, kRivalLeft = 2, kRivalRight = 3 };
// The cell a move reaches; up and down swap the rows (cell 0 has no cell under it and stays).
int RivalData_Move(int cell, int direction);
// The screen position column of a cell (lower-row cells one column further right) and its row.
int RivalData_Column(int cell);
int RivalData_Row(int cell);
