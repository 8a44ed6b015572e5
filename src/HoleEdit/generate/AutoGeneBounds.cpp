// The generator's out-of-bounds border: lines beyond the hard rough, the ground outside them and
// past both ends, and the rounding of its four corners.
#include <algorithm>
#include <cmath>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"

using namespace autogene;

namespace {

// Turns the ground beyond the hole into SURFACE_NONE. MakeOutOfBounds draws border lines along the
// outer points and past both ends, clears the rough outside them row by row, and paints over
// everything far behind the tee and beyond the pin. RoundCorners then trims what is left. The
// order matters: the row scan needs the lines as its stopping marks, and the corners are found
// from the none cells already written.
constexpr std::int32_t kCornerProfile[7] = {8, 7, 5, 4, 3, 2, 1};

}  // namespace

void HoleEditCommandAutoGene::MakeOutOfBounds() {
  HoleEditData& hole = *m_pHole;
  // 70 degrees in radians. The end lines are 200 long and run about 68 inward and 188 along z, so
  // the border narrows past both ends of the hole.
  const float angle = 1.22173046693f;
  const float cs = std::cos(angle) * 200.0f, sn = std::sin(angle) * 200.0f;
  // Both sides need at least one outer point, because the first and the last are read here.
  if (m_nLeftOuterCount > 0 && m_nRightOuterCount > 0) {
    const Vector4 l0 = m_vLeftOuter[0], l1 = m_vLeftOuter[m_nLeftOuterCount - 1];
    const Vector4 r0 = m_vRightOuter[0], r1 = m_vRightOuter[m_nRightOuterCount - 1];
    DrawLine(l0, Add(l0, V(cs, sn)), SURFACE_NONE);
    DrawLine(l1, Add(l1, V(cs, -sn)), SURFACE_NONE);
    DrawLine(r0, Add(r0, V(-cs, sn)), SURFACE_NONE);
    DrawLine(r1, Add(r1, V(-cs, -sn)), SURFACE_NONE);
  }
  for (std::int32_t i = 0; i + 1 < m_nLeftOuterCount; ++i)
    DrawLine(m_vLeftOuter[i], m_vLeftOuter[i + 1], SURFACE_NONE);
  for (std::int32_t i = 0; i + 1 < m_nRightOuterCount; ++i)
    DrawLine(m_vRightOuter[i], m_vRightOuter[i + 1], SURFACE_NONE);

  if (m_pGrid) {
    const std::int32_t gx = hole.m_sGridX, gz = hole.m_sGridZ;
    const std::int32_t wc = hole.GetPlayableColumns(), lc = hole.GetPlayableRows();
    // Rough outside the border lines (met before the first none cell of a row) leaves the hole.
    const auto clearUpTo = [&](std::int32_t row, std::int32_t from, std::int32_t to, std::int32_t step) {
      if (row < 0 || row >= GRID_ROWS) return;
      // The end column is included. Nothing is written until a none cell is met: rough, rough,
      // none clears the first two, while rough, fairway, none leaves the row as it was.
      for (std::int32_t col = from; col != to + step; col += step) {
        const std::int32_t k = KindAt(col, row);
        if (k == SURFACE_NONE) {
          for (std::int32_t x = from; x != col; x += step)
            m_pGrid[x + GRID_COLUMNS * row].SetKind(SURFACE_NONE);
          return;
        }
        // Another surface before the border ends the scan, so the course itself is not eaten away.
        // The -1 that KindAt gives outside the grid stops it too.
        if (k != SURFACE_ROUGH) return;
      }
    };
    // One pass from the left and one from the right, since each clears only the stretch between
    // its own side and the first border cell.
    for (std::int32_t row = gz; row <= gz + lc; ++row) clearUpTo(row, gx, gx + wc, 1);
    for (std::int32_t row = 0; row < gz + lc; ++row) clearUpTo(row, gx + wc - 1, gx, -1);
  }
  const Vector4 pin = hole.m_vPin, tee = hole.m_vTee;
  // A pin at z = -170 clears from z = -270 down to -1170, across 1000 to either side.
  HoleEditCommandPaint(V(pin.x - 1000.0f, pin.z - 1000.0f), V(pin.x + 1000.0f, pin.z - 100.0f), SURFACE_NONE,
                       false)
      .Exec(hole);
  // The same behind the tee, starting 60 away: a tee at z = 170 clears from 230 on.
  HoleEditCommandPaint(V(tee.x - 1000.0f, tee.z + 60.0f), V(tee.x + 1000.0f, tee.z + 1000.0f), SURFACE_NONE,
                       false)
      .Exec(hole);
  RoundCorners();
}

void HoleEditCommandAutoGene::RoundCorners() {
  if (!m_pGrid) return;
  const std::int32_t gx = m_pHole->m_sGridX, gz = m_pHole->m_sGridZ;
  const std::int32_t wc = m_pHole->GetPlayableColumns(), lc = m_pHole->GetPlayableRows();
  // Writes stay inside the row's own cells of the grid.
  const auto none = [this](std::int32_t col, std::int32_t row) {
    if (IsGridCell(col, row)) m_pGrid[col + GRID_COLUMNS * row].SetKind(SURFACE_NONE);
  };
  // Gives the first column with ground, or -1 for a row that is none throughout.
  const auto firstFromLeft = [&](std::int32_t row) {
    for (std::int32_t col = gx; col <= gx + wc; ++col)
      if (KindAt(col, row) != SURFACE_NONE) return col;
    return -1;
  };
  const auto firstFromRight = [&](std::int32_t row) {
    for (std::int32_t col = gx + wc - 1; col >= gx; --col)
      if (KindAt(col, row) != SURFACE_NONE) return col;
    return -1;
  };
  // Upper left, lower left, upper right, lower right.
  for (const bool fromLeft : {true, false}) {
    for (const bool fromTop : {true, false}) {
      // Rows are searched from the chosen end toward the other until one with ground turns up.
      const std::int32_t first = fromTop ? gz : gz + lc - 1, last = fromTop ? gz + lc : gz;
      const std::int32_t step = fromTop ? 1 : -1;
      for (std::int32_t row = first; row != last + step; row += step) {
        const std::int32_t col = fromLeft ? firstFromLeft(row) : firstFromRight(row);
        if (col < 0) continue;
        // With the profile this cuts a curve. From the left, with ground starting at column 10, x0
        // is 7: the first row is cleared up to 15, the next to 14, then 12, 11, 10, 9 and 8, where
        // the last two no longer reach the ground of that first row.
        const std::int32_t x0 = fromLeft ? col - 3 : col + 3;
        for (std::int32_t k = 0; k < 7; ++k) {
          const std::int32_t r = row + step * k;
          if (fromLeft) {
            // Clears from the playable edge inward, so no ground is left standing outside the
            // curve. The limit is held to the last grid column.
            for (std::int32_t x = gx; x <= std::min(x0 + kCornerProfile[k], GRID_COLUMNS - 1); ++x)
              none(x, r);
          } else {
            for (std::int32_t x = gx + wc - 1; x >= std::max(x0 - kCornerProfile[k], 0); --x) none(x, r);
          }
        }
        // Only the first row with ground forms the corner; going on would cut the same curve into
        // every row.
        break;
      }
    }
  }
}
