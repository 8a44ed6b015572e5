// The smoothing kernel and the two commands that use it.
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/command/GridRect.h"
#include "HoleEdit/command/HoleEditCommand.h"

// Both commands sweep the grid row by row and call this kernel on single points. It works in
// place, so a point sees neighbours above and to the left that may already be smoothed, and
// changing the sweep order changes the result.
void SmoothPoint(WorkCell* grid, std::int32_t c, std::int32_t r) {
  if (c < 1 || c > GRID_COLUMNS - 2 || r < 1 || r > GRID_ROWS - 2) return;
  // Written out for a row stride of 62, so these must change together with GRID_COLUMNS.
  static constexpr std::int32_t kOffset[9] = {-63, -62, -61, -1, 0, 1, 61, 62, 63};
  static constexpr std::int32_t kWeight[9] = {9, 12, 9, 12, 15, 12, 9, 12, 9};
  const std::int32_t i = c + GRID_COLUMNS * r;
  std::int32_t sum = 0;
  for (int k = 0; k < 9; ++k) sum += kWeight[k] * grid[i + kOffset[k]].m_sHeight;
  // Integer division drops the fraction; level ground stays exactly as it is, since 99h / 99 = h.
  grid[i].m_sHeight = static_cast<std::int16_t>(sum / 99);
}

void HoleEditCommandSmooth::Exec(HoleEditData& hole) {
  WorkCell* grid = hole.GetWork();
  if (!grid) return;
  const GridRect p = CornerPoints(CellRect(m_vA, m_vB));
  for (std::int32_t r = p.r1; r <= p.r2; ++r)
    for (std::int32_t c = p.c1; c <= p.c2; ++c) SmoothPoint(grid, c, r);
}

void HoleEditCommandSmoothFairway::Exec(HoleEditData& hole) {
  WorkCell* grid = hole.GetWork();
  if (!grid) return;
  const auto fairway = [grid](std::int32_t c, std::int32_t r) {
    // Without the sign checks, column -1 would read the last cell of the row above.
    return c >= 0 && r >= 0 && grid[c + GRID_COLUMNS * r].Kind() == SURFACE_FAIRWAY;
  };
  for (std::int32_t r = 0; r < GRID_ROWS; ++r)
    for (std::int32_t c = 0; c < GRID_COLUMNS; ++c)
      if (fairway(c, r) || fairway(c - 1, r) || fairway(c, r - 1) || fairway(c - 1, r - 1))
        SmoothPoint(grid, c, r);
}
