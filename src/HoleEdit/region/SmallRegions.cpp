// Small regions (boxes of 1 x 1 to 3 x 3 cells) settled by matching fixed templates, turned and
// mirrored.
#include <cstdlib>
#include <vector>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/region/EdgeWrite.h"
#include "HoleEdit/region/RegionTables.h"
#include "HoleEdit/region/RegionWork.h"

namespace {

// The parsed form of a SmallTemplate. Cell (x, y) sits at x + width * y, so templates smaller than
// 3 x 3 use only the front of the arrays.
struct Template {
  std::int32_t width, height;
  bool mirrored;
  bool region[9];        // row by row: the cell belongs to the region (R) or not (o)
  std::int32_t code[9];  // -1 plain, -2 leave, else an edge code
};

// The template cells read from their table text ("o48 R1 / R3 R2").
const std::vector<Template>& Templates() {
  // Built on the first call and kept for the rest of the run, in table order.
  static const std::vector<Template> templates = [] {
    std::vector<Template> out;
    for (std::int32_t t = 0; t < kSmallTemplateCount; ++t) {
      const SmallTemplate& row = kSmallTemplates[t];
      Template parsed{row.width, row.height, row.mirrored, {}, {}};
      const char* p = row.cells;
      for (std::int32_t n = 0; n < row.width * row.height; ++n) {
        while (*p == ' ' || *p == '/') ++p;
        parsed.region[n] = *p == 'R';
        char* end = nullptr;
        // The text "o48 R1 / R3 R2" gives region {no, yes, yes, yes} and codes {48, 1, 3, 2}.
        // strtol also takes the minus sign of -1 and -2 and leaves end at the separator.
        parsed.code[n] = static_cast<std::int32_t>(std::strtol(p + 1, &end, 10));
        p = end;
      }
      out.push_back(parsed);
    }
    return out;
  }();
  return templates;
}

}  // namespace

// Tries the templates in table order, each in all its turns, and settles the region with the first
// that fits, so the table's order decides between several fits. False means the caller still has
// to find the edges, though the grid may have been changed.
bool HoleEditData::MatchSmallRegion(RegionWork& work, WorkCell* grid, std::int32_t region, std::int32_t kind,
                                    std::int32_t priority) const {
  const RegionRecord& box = work.m_Regions[region];
  const std::int32_t w = box.m_sW, h = box.m_sH;
  std::vector<RegionLabel>& map = work.m_Main;
  const auto at = [&](std::int32_t x, std::int32_t y) { return work.Index(box.m_sX + x, box.m_sY + y); };
  const auto inRegion = [&](std::int32_t x, std::int32_t y) { return map[at(x, y)].m_sRegion == region + 1; };
  const bool square = w == h;
  const bool crosswise = w == 3 && h == 2;
  // The group of templates: the 2 wide x 3 high one also serves crosswise boxes.
  const std::int32_t tw = crosswise ? 2 : w, th = crosswise ? 3 : h;
  const bool sized =
      (w == 1 && h == 1) || (w == 2 && h == 2) || (w == 2 && h == 3) || crosswise || (w == 3 && h == 3);
  if (sized) {
    for (const Template& t : Templates()) {
      if (t.width != tw || t.height != th) continue;
      // A square box fits in four quarter turns, an oblong one only in two half turns apart;
      // mirroring doubles either number.
      const std::int32_t trials = (square ? 4 : 2) * (t.mirrored ? 2 : 1);
      for (std::int32_t trial = 0; trial < trials; ++trial) {
        // The template cell that box cell (x, y) reads in this trial.
        const auto cellOf = [&](std::int32_t x, std::int32_t y) {
          std::int32_t tx = x, ty = y;
          const std::int32_t n = w - 1;
          if (square) {
            switch (trial) {
              case 1:
                // A quarter turn clockwise: in a 3 x 3 box, cell (0, 0) reads template cell (0,
                // 2), the bottom left one.
                tx = y, ty = n - x;
                break;
              case 2:
                tx = n - x, ty = n - y;
                break;
              case 3:
                tx = n - y, ty = x;
                break;
              case 4:
                // Trials 4 to 7 are trials 0 to 3 with the result mirrored left to right.
                tx = n - x, ty = y;
                break;
              case 5:
                tx = y, ty = x;
                break;
              case 6:
                tx = x, ty = n - y;
                break;
              case 7:
                tx = n - y, ty = n - x;
                break;
              default:
                break;
            }
          } else if (!crosswise) {
            if (trial == 1) tx = 1 - x, ty = 2 - y;
            if (trial == 2) tx = 1 - x;
            if (trial == 3) ty = 2 - y;
          } else {
            // The upright template is laid on its side: three quarter turns in trial 0, one in
            // trial 1, and the same two mirrored in trials 2 and 3.
            if (trial == 0) tx = 1 - y, ty = x;
            if (trial == 1) tx = y, ty = 2 - x;
            if (trial == 2) tx = 1 - y, ty = 2 - x;
            if (trial == 3) tx = y, ty = x;
          }
          return tx + tw * ty;
        };
        bool fits = true;
        // Both ways must agree: a region cell on an o is as much a misfit as a missing one on an
        // R.
        for (std::int32_t y = 0; y < h && fits; ++y)
          for (std::int32_t x = 0; x < w && fits; ++x) fits = inRegion(x, y) == t.region[cellOf(x, y)];
        if (!fits) continue;
        const std::int32_t turns = square ? trial : crosswise ? 2 * trial + 3 : 2 * trial;
        const std::int32_t mirror = square ? (trial >= 4) : (trial >= 2);
        for (std::int32_t y = 0; y < h; ++y) {
          for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t i = at(x, y);
            // An edge or interior decided earlier stands. Cells marked o can be written too, as
            // they lie in the box.
            if (map[i].m_sOwner != 0) continue;
            const std::int32_t code = t.code[cellOf(x, y)];
            if (code == -1) {
              grid[i].MakePlain();
            } else if (code >= 0) {
              const std::int32_t mirrored = (code >> 2 & 1) ^ mirror;
              // A mirrored code turns the other way, so its turns are subtracted. Code 1 in square
              // trial 5 has q = (1 + 5) & 3 = 2 and becomes mirrored, giving orientation 6.
              const std::int32_t q = (code >> 2 & 1) ? ((code & 3) - turns) & 3 : ((code & 3) + turns) & 3;
              WriteEdge(grid, map[i], i, code >> 3, q | mirrored << 2, kind, priority);
            }
          }
        }
        return true;
      }
    }
  }
  // Not settled: the region's cells that no edge has claimed start plain.
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int32_t i = at(x, y);
      if (inRegion(x, y) && map[i].m_sOwner == 0) grid[i].MakePlain();
    }
  }
  return false;
}
