// The generator's drawing on the work grid: lines, boundary fills, borders around a kind, bunker
// stamps and the final clean-up of single cells.
#include <cstdlib>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "HoleEdit/region/SpanFill.h"

namespace {

// Six 4 x 4 masks, rows of four columns.
constexpr const char* kBunkerShapes[6][4] = {
    {"0000", "0100", "0110", "0110"}, {"0000", "0100", "0110", "0010"}, {"0000", "0100", "0110", "0010"},
    {"0000", "0110", "0111", "0010"}, {"0110", "1110", "0110", "0100"}, {"0100", "1110", "1111", "0110"},
};

}  // namespace

// Reads and writes surface kinds on the work grid for the other steps. World points are turned
// into a column and a row, and a cell is found at column + GRID_COLUMNS * row. DrawLine makes the
// closed outlines that FillArea relies on, Surround and CleanUp sweep the playable part, and
// StampBunker copies small masks. KindAt gives -1 outside the grid but needs the grid to exist,
// whereas the writing methods test m_pGrid and do nothing without it.
std::int32_t HoleEditCommandAutoGene::KindAt(std::int32_t column, std::int32_t row) const {
  return IsGridCell(column, row) ? m_pGrid[column + GRID_COLUMNS * row].Kind() : -1;
}

void HoleEditCommandAutoGene::SetCellKind(const Vector4& point, std::int32_t kind) {
  const std::int32_t c = CellColumn(point.x), r = CellRow(point.z);
  if (m_pGrid && IsGridCell(c, r)) m_pGrid[c + GRID_COLUMNS * r].SetKind(kind);
}

// Steps one cell at a time along the longer axis and uses whole numbers only. Cells outside the
// grid are skipped one by one, so a line crossing the border keeps its inner part.
void HoleEditCommandAutoGene::DrawLine(const Vector4& a, const Vector4& b, std::int32_t kind) {
  if (!m_pGrid) return;
  const std::int32_t c1 = CellColumn(a.x), r1 = CellRow(a.z), c2 = CellColumn(b.x), r2 = CellRow(b.z);
  const std::int32_t dx = std::abs(c2 - c1), dz = std::abs(r2 - r1);
  const auto write = [&](std::int32_t c, std::int32_t r) {
    if (IsGridCell(c, r)) m_pGrid[c + GRID_COLUMNS * r].SetKind(kind);
  };
  if (dx > dz) {
    // Always walks toward the higher column, so a line from a to b covers the same cells as one
    // from b to a.
    const bool fromA = c1 <= c2;
    std::int32_t c = fromA ? c1 : c2, r = fromA ? r1 : r2;
    // For a level line step comes out as -1, but with dz = 0 err never drops below zero and the
    // row stays put.
    const std::int32_t end = fromA ? c2 : c1, step = (fromA ? r2 : r1) > r ? 1 : -1;
    write(c, r);
    // Starting at half spreads the row changes evenly. From (0, 0) to (4, 2) err begins at 2 and
    // the cells are (0, 0), (1, 0), (2, 1), (3, 1), (4, 2).
    std::int32_t err = dx / 2;
    while (c < end) {
      ++c;
      err -= dz;
      if (err < 0) err += dx, r += step;
      write(c, r);
    }
  } else {
    const bool fromA = r1 <= r2;
    std::int32_t c = fromA ? c1 : c2, r = fromA ? r1 : r2;
    const std::int32_t end = fromA ? r2 : r1, step = (fromA ? c2 : c1) > c ? 1 : -1;
    write(c, r);
    std::int32_t err = dz / 2;
    while (r < end) {
      ++r;
      err -= dx;
      if (err < 0) err += dz, c += step;
      write(c, r);
    }
  }
}

void HoleEditCommandAutoGene::FillArea(const Vector4& seed, std::int32_t kind) {
  if (!m_pGrid) return;
  // The last column and row of the hole, four units to a cell: a width of 240 gives 59.
  const std::int32_t cMax = static_cast<std::int32_t>(m_pHole->m_sWidth * 0.25f) - 1;
  const std::int32_t rMax = static_cast<std::int32_t>(m_pHole->m_sLength * 0.25f) - 1;
  const std::int32_t c = CellColumn(seed.x), r = CellRow(seed.z);
  // The seed has to lie within the hole, and the hole's far corner within the grid, as the fill
  // indexes cells without further tests.
  if (c < 0 || r < 0 || c > cMax || r > rMax || !IsGridCell(cMax, rMax)) return;
  // Everything except the fill kind is painted over, whatever it was. An outline with a gap would
  // let the fill run on to the limits of the hole. Painted cells stop being fillable, so they are
  // not taken twice.
  const auto fillable = [&](std::int32_t x, std::int32_t y) {
    return m_pGrid[x + GRID_COLUMNS * y].Kind() != kind;
  };
  if (!fillable(c, r)) return;
  SeedRing ring;
  SpanFill(
      ring, c, r, 0, cMax, 0, rMax, fillable,
      [&](std::int32_t row, std::int32_t left, std::int32_t right) {
        for (std::int32_t x = left; x <= right; ++x) m_pGrid[x + GRID_COLUMNS * row].SetKind(kind);
        return true;
      },
      [](std::int32_t, std::int32_t) { return true; });
}

void HoleEditCommandAutoGene::Surround(std::int32_t kind, std::int32_t border) {
  if (!m_pGrid) return;
  const std::int32_t gx = m_pHole->m_sGridX, gz = m_pHole->m_sGridZ;
  const std::int32_t wc = m_pHole->GetPlayableColumns(), lc = m_pHole->GetPlayableRows();
  // Offsets of the eight neighbours, written for rows of 62 cells; they must change together with
  // GRID_COLUMNS.
  static constexpr std::int32_t kAround[8] = {-63, -62, -61, -1, 1, 61, 62, 63};
  // The upper limits are included, so the loops can step one past the playable part; IsGridCell
  // drops what falls off the grid.
  for (std::int32_t r = gz; r <= gz + lc; ++r) {
    for (std::int32_t c = gx; c <= gx + wc; ++c) {
      if (!IsGridCell(c, r) || m_pGrid[c + GRID_COLUMNS * r].Kind() != kind) continue;
      for (const std::int32_t offset : kAround) {
        const std::int32_t i = c + GRID_COLUMNS * r + offset;
        if (i < 0 || i >= GRID_CELLS) continue;
        const std::int32_t k = m_pGrid[i].Kind();
        // Only cells of kind spread the border, never border cells themselves, so the ring stays
        // one cell wide.
        if (k != kind && k != border) m_pGrid[i].SetKind(border);
      }
    }
  }
}

// The shape must be 0 to 5, as it indexes the masks unchecked. The orientation turns the mask by
// quarter turns.
void HoleEditCommandAutoGene::StampBunker(std::int32_t column, std::int32_t row, std::int32_t shape,
                                          std::int32_t orientation) {
  if (!m_pGrid) return;
  for (std::int32_t a = 0; a < 4; ++a) {
    for (std::int32_t b = 0; b < 4; ++b) {
      if (kBunkerShapes[shape][a][b] != '1') continue;
      // The second row and column of the mask fall on the given cell, so offsets run from -1 to 2,
      // and the turns keep that range. The mask cell a = 0, b = 1 lands at row -1, column 0
      // unturned, and at row 1, column -1 for orientation 1.
      std::int32_t dr = a - 1, dc = b - 1;
      if (orientation == 1) dr = 2 - b, dc = a - 1;
      if (orientation == 2) dr = 2 - a, dc = 2 - b;
      if (orientation == 3) dr = b - 1, dc = 2 - a;
      // Clipped to the grid: a stamp at the border neither leaves it nor wraps into the next row.
      const std::int32_t c = column + dc, r = row + dr;
      if (IsGridCell(c, r)) m_pGrid[c + GRID_COLUMNS * r].SetKind(SURFACE_BANKER);
    }
  }
}

// Works in place, row by row, so a changed cell already counts for the cells looked at after it.
void HoleEditCommandAutoGene::CleanUp() {
  if (!m_pGrid) return;
  const std::int32_t gx = m_pHole->m_sGridX, gz = m_pHole->m_sGridZ;
  const std::int32_t r1 = gz + static_cast<std::int32_t>(m_pHole->m_sLength * 0.25f);
  const std::int32_t c1 = gx + static_cast<std::int32_t>(m_pHole->m_sWidth * 0.25f);
  for (std::int32_t r = gz; r <= r1; ++r) {
    for (std::int32_t c = gx; c <= c1; ++c) {
      // Only cells with all four neighbours in the grid are looked at.
      if (c < 1 || r < 1 || c > GRID_COLUMNS - 2 || r > GRID_ROWS - 2) continue;
      const std::int32_t i = c + GRID_COLUMNS * r;
      WorkCell& cell = m_pGrid[i];
      const std::int32_t near[4] = {m_pGrid[i - 62].Kind(), m_pGrid[i - 1].Kind(), m_pGrid[i + 1].Kind(),
                                    m_pGrid[i + 62].Kind()};
      // A cell that shares its kind with none of its four neighbours is replaced by the kind most
      // common among them.
      if (near[0] != cell.Kind() && near[1] != cell.Kind() && near[2] != cell.Kind() &&
          near[3] != cell.Kind()) {
        std::int32_t best = near[0], bestCount = 0;
        for (std::int32_t k = 0; k < 4; ++k) {
          std::int32_t count = 0;
          for (std::int32_t j = 0; j < 4; ++j) count += near[j] == near[k];
          // Strictly greater, so ties go to the first in the order above, left, right, below.
          // Rough, fairway, fairway, green gives fairway; four different kinds give the one above.
          if (count > bestCount) best = near[k], bestCount = count;
        }
        cell.SetKind(best);
      }
      // Tested after the replacement, so a cell that has just become bunker is included.
      if (cell.Kind() != SURFACE_BANKER) continue;
      static constexpr std::int32_t kAround[8] = {-63, -62, -61, -1, 1, 61, 62, 63};
      std::int32_t bunkers = 0;
      for (const std::int32_t offset : kAround) bunkers += m_pGrid[i + offset].Kind() == SURFACE_BANKER;
      // Exactly one bunker among the eight neighbours means the cell is the end of a thin piece or
      // half of a pair, and one more cell is added to thicken it.
      if (bunkers != 1) continue;
      // With the neighbour on the left the new cell goes below, forming an L of three; otherwise
      // the left cell is free and is used.
      if (m_pGrid[i - 1].Kind() == SURFACE_BANKER)
        m_pGrid[i + 62].SetKind(SURFACE_BANKER);
      else
        m_pGrid[i - 1].SetKind(SURFACE_BANKER);
    }
  }
}
