// Raising or lowering a round area with a cosine falloff, in single precision: a point at the end of
// the falloff (cos of a right angle, just below zero) keeps its height.
#include <algorithm>
#include <cmath>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/command/HoleEditCommand.h"

void HoleEditCommandRaise::Exec(HoleEditData& hole) {
  WorkCell* grid = hole.GetWork();
  if (!grid) return;
  const std::int32_t c0 = PointColumn(m_vCentre.x), r0 = PointRow(m_vCentre.z);
  const float rho = m_fRadius * 0.25f;
  const std::int32_t n = TruncIndex(rho);
  for (std::int32_t r = std::max(r0 - n, 0); r <= std::min(r0 + n, GRID_ROWS - 1); ++r) {
    for (std::int32_t c = std::max(c0 - n, 0); c <= std::min(c0 + n, GRID_COLUMNS - 1); ++c) {
      const float dc = static_cast<float>(c - c0), dr = static_cast<float>(r - r0);
      const float d = std::sqrt(dc * dc + dr * dr) / rho;
      if (!(d >= 0.0f && d <= 1.0f)) continue;
      WorkCell& cell = grid[c + GRID_COLUMNS * r];
      const float raised = static_cast<float>(cell.m_sHeight) + m_fAmount * std::cos(d * 3.14159265f * 0.5f);
      cell.m_sHeight = static_cast<std::int16_t>(std::clamp(TruncIndex(raised), 0, GRID_HEIGHT_MAX));
    }
  }
}
