#pragma once
// The rectangle of two points A and B as cells (c1 <= c2, r1 <= r2), and the smoothing kernel.
#include <algorithm>
#include <cstdint>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/WorkCell.h"
#include "qmk/console/VuMath.h"

struct GridRect {
  std::int32_t c1, r1, c2, r2;
};

inline GridRect CellRect(const Vector4& a, const Vector4& b) {
  const std::int32_t ca = CellColumn(a.x), cb = CellColumn(b.x), ra = CellRow(a.z), rb = CellRow(b.z);
  return {std::min(ca, cb), std::min(ra, rb), std::max(ca, cb), std::max(ra, rb)};
}

// The grid points c1..c2 + 1, r1..r2 + 1 (the corners of the cells), clamped to the grid: a corner on
// the grid's edge would otherwise write past it.
inline GridRect CornerPoints(const GridRect& cells) {
  return {std::max(cells.c1, 0), std::max(cells.r1, 0), std::min(cells.c2 + 1, GRID_COLUMNS - 1),
          std::min(cells.r2 + 1, GRID_ROWS - 1)};
}

// The 3 x 3 weighted mean (weights 9 12 9 / 12 15 12 / 9 12 9, sum 99) at grid point (c, r), written
// in place; a point whose neighbourhood leaves the grid keeps its height.
void SmoothPoint(WorkCell* grid, std::int32_t c, std::int32_t r);
