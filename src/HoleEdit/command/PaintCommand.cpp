// Painting a rectangle of cells with a surface kind, with the ring of rough that some kinds keep.
#include <algorithm>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/command/GridRect.h"
#include "HoleEdit/command/HoleEditCommand.h"

void HoleEditCommandPaint::Exec(HoleEditData& hole) {
  WorkCell* grid = hole.GetWork();
  if (!grid) return;
  const std::int32_t ca = std::clamp(CellColumn(m_vA.x), 1, 60), cb = std::clamp(CellColumn(m_vB.x), 1, 60);
  const std::int32_t ra = std::clamp(CellRow(m_vA.z), 1, 158), rb = std::clamp(CellRow(m_vB.z), 1, 158);
  const std::int32_t c1 = std::min(ca, cb), c2 = std::max(ca, cb), r1 = std::min(ra, rb),
                     r2 = std::max(ra, rb);
  const std::int32_t k = m_nKind;
  // The margin: the rectangle one cell larger on each side.
  for (std::int32_t r = r1 - 1; r <= r2 + 1; ++r) {
    for (std::int32_t c = c1 - 1; c <= c2 + 1; ++c) {
      WorkCell& cell = grid[c + GRID_COLUMNS * r];
      if (k == SURFACE_BANKER) {
        if (cell.Kind() == SURFACE_BAREPOND) cell.SetKind(SURFACE_ROUGH);
      } else if (k == SURFACE_CARTWAY || k == SURFACE_BAREPOND || k == SURFACE_TEEGROUND) {
        if (cell.Kind() != k) cell.SetKind(SURFACE_ROUGH);
      }
    }
  }
  for (std::int32_t r = r1; r <= r2; ++r)
    for (std::int32_t c = c1; c <= c2; ++c) grid[c + GRID_COLUMNS * r].SetKind(k);
  if (m_bAnalyse) hole.AnalyseRegions();
}
