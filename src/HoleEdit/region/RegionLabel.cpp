// Labelling the regions (4-connected areas of one kind) and finding the islands (holes) of ponds and
// bunkers.
#include <algorithm>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/region/RegionWork.h"
#include "HoleEdit/region/SpanFill.h"

// Numbers the 4-connected areas of one kind and then tells which areas lie in closed holes of
// another. The playable cells are scanned row by row, and each unlabelled one is flooded into a
// region whose number goes into the main label map and whose box goes into the region table. The
// enclosure test reads those labels and boxes, so labelling must come first; it floods the
// suspected hole in the separate island map and appends the hole to the same table. Numbers in
// both maps are table index + 1, because 0 means no region.
std::int32_t HoleEditData::LabelRegions(RegionWork& work, const WorkCell* grid, bool hardRoughOnly) const {
  SeedRing ring;
  std::vector<RegionLabel>& map = work.m_Main;
  const std::int32_t nc = work.m_nColumns, nr = work.m_nRows;
  std::int32_t count = 0;
  for (std::int32_t r = 0; r < nr; ++r) {
    for (std::int32_t c = 0; c < nc; ++c) {
      const std::int32_t i = work.Index(c, r);
      if (map[i].m_bLabelled) continue;
      const std::int32_t kind = grid[i].Kind();
      if (kind == SURFACE_NONE || (hardRoughOnly && kind != SURFACE_HARD_ROUGH)) continue;
      // Taken before the record is appended: with an empty table the first region gets number 1
      // and index 0.
      const auto number = static_cast<std::int16_t>(work.m_Regions.size() + 1);
      work.m_bKindPresent[kind] = true;
      std::int32_t x0 = c, x1 = c, y0 = r, y1 = r;
      SpanFill(
          ring, c, r, 0, nc - 1, 0, nr - 1,
          [&](std::int32_t x, std::int32_t y) {
            const std::int32_t at = work.Index(x, y);
            // The labelled test also ends the flood, since cells marked by an earlier run are
            // refused when a neighbouring row looks back.
            return !map[at].m_bLabelled && grid[at].Kind() == kind;
          },
          [&](std::int32_t y, std::int32_t left, std::int32_t right) {
            for (std::int32_t x = left; x <= right; ++x) {
              RegionLabel& label = map[work.Index(x, y)];
              label.m_bLabelled = 1;
              label.m_sRegion = number;
            }
            x0 = std::min(x0, left), x1 = std::max(x1, right), y0 = std::min(y0, y), y1 = std::max(y1, y);
            return true;
          },
          [](std::int32_t, std::int32_t) { return true; });
      // Both box ends are inclusive, so columns 3 to 5 give a width of 3.
      work.m_Regions.push_back({static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                                static_cast<std::int16_t>(x1 - x0 + 1),
                                static_cast<std::int16_t>(y1 - y0 + 1), static_cast<std::uint32_t>(kind), 1,
                                0xFF, 0});
      ++count;
    }
  }
  return count;
}

bool HoleEditData::IsEnclosed(RegionWork& work, std::int32_t enclosing, std::int32_t candidate,
                              std::int32_t island) const {
  // A copy, because the record appended at the end may move the table's storage.
  const RegionRecord box = work.m_Regions[enclosing];
  // The search runs one row and one column beyond the box at the bottom and right.
  const std::int32_t x0 = box.m_sX, x1 = box.m_sX + box.m_sW, y0 = box.m_sY, y1 = box.m_sY + box.m_sH;
  std::vector<RegionLabel>& main = work.m_Main;
  std::vector<RegionLabel>& map = work.m_Island;
  std::int32_t sc = -1, sr = -1;
  for (std::int32_t r = y0; r <= y1 && sc < 0; ++r) {
    for (std::int32_t c = x0; c <= x1; ++c) {
      const std::int32_t i = work.Index(c, r);
      // The extra row and column can lie off the grid, where the index is -1.
      if (i >= 0 && main[i].m_sRegion == candidate + 1) {
        sc = c, sr = r;
        break;
      }
    }
  }
  if (sc < 0) return false;
  // The hole that holds it is an island already.
  if (map[work.Index(sc, sr)].m_bLabelled) return false;

  const auto number = static_cast<std::int16_t>(island + 1);
  const auto inside = [&](std::int32_t c, std::int32_t r) {
    return c >= x0 && c <= x1 && r >= y0 && r <= y1;
  };
  // The cells marked so far, kept so that an open hole can be taken back.
  std::vector<std::int32_t> marked;
  std::int32_t bx0 = sc, bx1 = sc, by0 = sr, by1 = sr;
  SeedRing ring;
  // The fill runs through every cell that is not the enclosing region's, as far as the grid goes;
  // a run or seed beyond the box means the hole is open.
  const bool closed = SpanFill(
      ring, sc, sr, -work.m_nGridX, 61 - work.m_nGridX, -work.m_nGridZ, 159 - work.m_nGridZ,
      [&](std::int32_t c, std::int32_t r) {
        // The limits are the whole grid in playable coordinates: with m_nGridX 5, columns -5 to
        // 56. Other regions inside the hole are flooded too, so one island can hold several.
        const std::int32_t i = work.Index(c, r);
        return i >= 0 && !map[i].m_bLabelled && main[i].m_sRegion != enclosing + 1;
      },
      [&](std::int32_t r, std::int32_t left, std::int32_t right) {
        // A run is unbroken within one row, so testing its two ends covers it, and a run that
        // fails is not marked.
        if (!inside(left, r) || !inside(right, r)) return false;
        for (std::int32_t c = left; c <= right; ++c) {
          const std::int32_t i = work.Index(c, r);
          map[i].m_bLabelled = 1;
          map[i].m_sRegion = number;
          marked.push_back(i);
        }
        bx0 = std::min(bx0, left), bx1 = std::max(bx1, right), by0 = std::min(by0, r), by1 = std::max(by1, r);
        return true;
      },
      [&](std::int32_t c, std::int32_t r) { return inside(c, r); });
  if (!closed) {
    for (const std::int32_t i : marked) map[i] = RegionLabel{};
    return false;
  }
  // The island takes the enclosing region's kind, not the candidate's. Its labels hold island + 1,
  // so island must equal the table's size before this append.
  work.m_Regions.push_back({static_cast<std::int16_t>(bx0), static_cast<std::int16_t>(by0),
                            static_cast<std::int16_t>(bx1 - bx0 + 1),
                            static_cast<std::int16_t>(by1 - by0 + 1), box.m_uKind, 1, 0xFF, 1});
  return true;
}
