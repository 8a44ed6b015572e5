// Setting a rectangle of grid points to one height.
#include <algorithm>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/command/GridRect.h"
#include "HoleEdit/command/HoleEditCommand.h"

// Clamps the height to 0..GRID_HEIGHT_MAX and writes it to the corner points of the cells, so a
// single cell inside the grid sets four points. Without a work grid nothing changes.
void HoleEditCommandSetHeight::Exec(HoleEditData& hole) {
  WorkCell* grid = hole.GetWork();
  if (!grid) return;
  const auto height = static_cast<std::int16_t>(std::clamp<std::int32_t>(m_sHeight, 0, GRID_HEIGHT_MAX));
  const GridRect p = CornerPoints(CellRect(m_vA, m_vB));
  for (std::int32_t r = p.r1; r <= p.r2; ++r)
    for (std::int32_t c = p.c1; c <= p.c2; ++c) grid[c + GRID_COLUMNS * r].m_sHeight = height;
}
