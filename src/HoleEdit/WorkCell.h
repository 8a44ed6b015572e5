#pragma once
// The expanded grid of the hole being edited or built: 62 x 160 work cells in cell-index order, each
// a cell word (surface kind and the edge classification of the region analysis) and the height of
// the grid point.
#include <cstdint>

constexpr std::int32_t GRID_COLUMNS = 62;
constexpr std::int32_t GRID_ROWS = 160;
constexpr std::int32_t GRID_CELLS = GRID_COLUMNS * GRID_ROWS;  // 9,920
constexpr std::int32_t GRID_HEIGHT_MAX = 3750;                 // 75 m in 0.02 m units
constexpr std::int32_t EDGE_PATTERN_COUNT = 54;

struct WorkCell {
  // Bits 0-3 surface kind; 4-9 edge pattern (0 plain, else the edge class + 1); 10-12 orientation
  // (bits 10-11 quarter turns, bit 12 mirrored); 13-16 kind A (own side); 17-20 kind B (other side).
  std::uint32_t m_uWord;
  std::int16_t m_sHeight;

  std::int32_t Kind() const { return static_cast<std::int32_t>(m_uWord & 15u); }
  std::int32_t Pattern() const { return static_cast<std::int32_t>((m_uWord >> 4) & 63u); }
  std::int32_t Orientation() const { return static_cast<std::int32_t>((m_uWord >> 10) & 7u); }
  std::int32_t KindA() const { return static_cast<std::int32_t>((m_uWord >> 13) & 15u); }
  std::int32_t KindB() const { return static_cast<std::int32_t>((m_uWord >> 17) & 15u); }

  void SetKind(std::int32_t kind) { m_uWord = (m_uWord & ~15u) | (static_cast<std::uint32_t>(kind) & 15u); }
  // Pattern, orientation, A and B; the kind bits stay.
  void SetEdge(std::int32_t pattern, std::int32_t orientation, std::int32_t a, std::int32_t b) {
    m_uWord = (m_uWord & 15u) | (static_cast<std::uint32_t>(pattern) & 63u) << 4 |
              (static_cast<std::uint32_t>(orientation) & 7u) << 10 |
              (static_cast<std::uint32_t>(a) & 15u) << 13 | (static_cast<std::uint32_t>(b) & 15u) << 17;
  }
  void SetKinds(std::int32_t a, std::int32_t b) { SetEdge(Pattern(), Orientation(), a, b); }
  // Pattern 0, orientation 0, A = B = the cell's own kind.
  void MakePlain() { SetEdge(0, 0, Kind(), Kind()); }
};

// A grid of GRID_CELLS work cells on the game heap, all zero; freed with DeleteWorkGrid.
WorkCell* NewWorkGrid();
void DeleteWorkGrid(WorkCell* grid);
