#pragma once
// The course name page's three character grids (hiragana, katakana, and letters with digits and
// signs), 10 rows of 11 two-byte cells each, and the cursor's moves over them.
#include <cstdint>

namespace HoleEditNameGrid {

constexpr std::int32_t kRows = 10, kColumns = 11, kCells = kRows * kColumns, kSets = 3;
enum Set : std::int32_t { kHiragana = 0, kKatakana = 1, kLetters = 2 };
enum CellKind : std::int32_t { kEmpty, kCharacter, kKeyKatakana, kKeyHiragana, kKeyLetters, kKeyFinish };

// The cell's two bytes (a Shift-JIS character, or a marker pair), not NUL-terminated; null outside.
const char* CellBytes(std::int32_t set, std::int32_t cell);
CellKind Kind(std::int32_t set, std::int32_t cell);
// The set a key cell selects, -1 for other cells.
std::int32_t KeySet(CellKind kind);

// The cursor's moves from a cell (row * 11 + column); empty cells are passed over.
std::int32_t MoveUp(std::int32_t set, std::int32_t cell);
std::int32_t MoveDown(std::int32_t set, std::int32_t cell);
// A key spans several cells but is one step wide, except that in the letters set a step right onto
// the same key stops there, and a step left from the finish key onto the finish key stops there.
std::int32_t MoveRight(std::int32_t set, std::int32_t cell);
std::int32_t MoveLeft(std::int32_t set, std::int32_t cell);
// Where the cursor goes when the set changes under it: the nearest cell to the left in its row,
// else up its column, that is not empty in the new set.
std::int32_t AfterSetChange(std::int32_t set, std::int32_t cell);

}  // namespace HoleEditNameGrid
