// Levelling every area of one surface kind to its mean height (tee grounds 2 m above it; ponds with
// a widened flat part).
#include <algorithm>
#include <vector>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "HoleEdit/region/SpanFill.h"

void HoleEditCommandLevel::Exec(HoleEditData& hole) {
  WorkCell* grid = hole.GetWork();
  if (!grid || !hole.PlayableAreaFits()) return;
  const std::int32_t c0 = hole.m_sGridX, r0 = hole.m_sGridZ;
  const std::int32_t c1 = c0 + hole.GetPlayableColumns() - 1, r1 = r0 + hole.GetPlayableRows() - 1;
  const std::int32_t kind = m_nKind;
  // The mark map: 0 unvisited, else the area number.
  std::vector<std::int32_t> area(GRID_CELLS, 0);
  const auto fillable = [&](std::int32_t c, std::int32_t r) {
    const std::int32_t i = c + GRID_COLUMNS * r;
    return area[i] == 0 && grid[i].Kind() == kind;
  };
  SeedRing ring;
  std::int32_t areas = 0;
  for (std::int32_t r = r0; r <= r1; ++r) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      if (!fillable(c, r)) continue;
      const std::int32_t n = ++areas;
      SpanFill(
          ring, c, r, c0, c1, r0, r1, fillable,
          [&](std::int32_t row, std::int32_t left, std::int32_t right) {
            for (std::int32_t x = left; x <= right; ++x) area[x + GRID_COLUMNS * row] = n;
            return true;
          },
          [](std::int32_t, std::int32_t) { return true; });
    }
  }
  // The cells of each area in row order.
  std::vector<std::int32_t> first(areas + 2, 0), cells;
  for (std::int32_t i = 0; i < GRID_CELLS; ++i)
    if (area[i]) ++first[area[i] + 1];
  for (std::int32_t a = 1; a <= areas; ++a) first[a + 1] += first[a];
  cells.resize(first[areas + 1]);
  std::vector<std::int32_t> next(first);
  for (std::int32_t i = 0; i < GRID_CELLS; ++i)
    if (area[i]) cells[next[area[i]]++] = i;

  for (std::int32_t a = 1; a <= areas; ++a) {
    float sum = 0.0f;
    for (std::int32_t k = first[a]; k < first[a + 1]; ++k)
      sum += static_cast<float>(grid[cells[k]].m_sHeight) * 0.02f;
    const float mean = sum / static_cast<float>(first[a + 1] - first[a]);
    std::int32_t level = TruncIndex(mean * 50.0f);
    if (kind == SURFACE_TEEGROUND) level = level + 100;
    const auto height = static_cast<std::int16_t>(std::clamp(level, 0, GRID_HEIGHT_MAX));
    for (std::int32_t k = first[a]; k < first[a + 1]; ++k) {
      const std::int32_t c = cells[k] % GRID_COLUMNS, r = cells[k] / GRID_COLUMNS;
      // The flat part of a pond reaches one point further on each side and two below.
      const bool pond = kind == SURFACE_BAREPOND;
      for (std::int32_t y = pond ? r - 1 : r; y <= r + (pond ? 2 : 1); ++y)
        for (std::int32_t x = pond ? c - 1 : c; x <= c + 1; ++x)
          if (IsGridCell(x, y)) grid[x + GRID_COLUMNS * y].m_sHeight = height;
    }
  }
}
