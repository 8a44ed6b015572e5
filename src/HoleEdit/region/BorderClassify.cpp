// The border of a region classified by matching its outline, as a chain of step codes, against the
// outline patterns; each match writes its edge outputs into the cells around the outline.
#include <vector>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/region/EdgeWrite.h"
#include "HoleEdit/region/RegionTables.h"
#include "HoleEdit/region/RegionWork.h"

namespace {

constexpr std::int32_t kMaxSteps = 10000;
constexpr std::int32_t kBucketSize = 15;

// The patterns of lengths 8, 7 and 6 sorted into five buckets each by (sum of the codes) mod 5; the
// other lengths are searched whole. Made once, on the first classification.
struct PatternIndex {
  std::vector<const OutlinePattern*> byLength[10];
  std::vector<const OutlinePattern*> bucket[10][5];
};

const PatternIndex& InitEdgePatterns() {
  static const PatternIndex index = [] {
    PatternIndex built;
    for (std::int32_t p = 0; p < kOutlinePatternCount; ++p) {
      const OutlinePattern& pattern = kOutlinePatterns[p];
      std::int32_t length = 0, sum = 0;
      for (; pattern.codes[length]; ++length) sum += pattern.codes[length] - '0';
      built.byLength[length].push_back(&pattern);
      if (length >= 6 && length <= 8 && built.bucket[length][sum % 5].size() < kBucketSize)
        built.bucket[length][sum % 5].push_back(&pattern);
    }
    return built;
  }();
  return index;
}

}  // namespace

void HoleEditData::ClassifyBorder(RegionWork& work, WorkCell* grid, std::int32_t first, std::int32_t last,
                                  std::int32_t kind, std::int32_t priority) const {
  const PatternIndex& index = InitEdgePatterns();
  const OutlinePoint* points = work.m_Outline.data() + first;
  std::int32_t steps = last - first - 1;  // the last point repeats the first
  if (steps > kMaxSteps) steps = kMaxSteps;
  if (steps <= 0) return;
  // Step codes: 0 column + 1, 1 row + 1, 2 column - 1, 3 any other; and the chain turned by r.
  std::vector<std::uint8_t> turned[4];
  for (auto& chain : turned) chain.resize(steps);
  for (std::int32_t i = 0; i < steps; ++i) {
    const OutlinePoint& a = points[i];
    const OutlinePoint& b = points[(i + 1) % steps];
    const std::int32_t dc = b.c - a.c, dr = b.r - a.r;
    const std::int32_t code = dc == 1 && dr == 0 ? 0 : dc == 0 && dr == 1 ? 1 : dc == -1 && dr == 0 ? 2 : 3;
    for (std::int32_t r = 0; r < 4; ++r) turned[r][i] = static_cast<std::uint8_t>((code - r) & 3);
  }
  std::vector<RegionLabel>& map = work.m_Main;
  for (std::int32_t i = 0; i < steps; ++i) {
    const std::int32_t r = turned[0][i];
    const std::vector<std::uint8_t>& chain = turned[r];
    const auto code = [&](std::int32_t k) { return chain[(i + k) % steps]; };
    const OutlinePattern* match = nullptr;
    for (std::int32_t length = 9; length >= 3 && !match; --length) {
      const std::vector<const OutlinePattern*>* candidates = &index.byLength[length];
      if (length >= 6 && length <= 8) {
        std::int32_t sum = 0;
        for (std::int32_t k = 0; k < length; ++k) sum += code(k);
        candidates = &index.bucket[length][sum % 5];
      }
      for (const OutlinePattern* pattern : *candidates) {
        std::int32_t k = 0;
        while (k < length && pattern->codes[k] - '0' == code(k)) ++k;
        if (k == length) {
          match = pattern;
          break;
        }
      }
    }
    if (!match) continue;
    const std::int32_t ci = points[i].c, ri = points[i].r;
    for (std::int32_t n = 0; n < match->count; ++n) {
      const EdgeOutput& out = match->out[n];
      std::int32_t c = ci + out.dx, row = ri + out.dz;
      if (r == 1) c = ci - 1 - out.dz, row = ri + out.dx;
      if (r == 2) c = ci - 1 - out.dx, row = ri - 1 - out.dz;
      if (r == 3) c = ci + out.dz, row = ri - 1 - out.dx;
      // The row above the playable area gives negative indices and is left out; so is all outside
      // the grid.
      const std::int32_t cell = work.Index(c, row);
      if (c + 62 * row < 0 || cell < 0) continue;
      std::int32_t cls = out.code >> 3;
      if (cls == 2 && (c + row) % 12 == 0) cls = 27;
      const std::int32_t mirrored = out.code >> 2 & 1;
      const std::int32_t q = mirrored ? ((out.code & 3) - r) & 3 : ((out.code & 3) + r) & 3;
      const std::int32_t v = q | mirrored << 2;
      RegionLabel& label = map[cell];
      WorkCell& target = grid[cell];
      if (label.m_sOwner == 0) {
        WriteEdge(grid, label, cell, cls, v, kind, priority);
      } else if (label.m_sOwner == kind + 1) {
        std::int32_t merged, turn;
        if (MergeEdges(cls, v, target.Pattern(), target.Orientation(), &merged, &turn)) {
          label.m_sOwner = 0;
          WriteEdge(grid, label, cell, merged, turn, kind, priority);
        } else if (target.Pattern() == 3 || target.Pattern() == 28) {
          WriteEdge(grid, label, cell, cls, v, kind, priority);
        } else {
          continue;
        }
      } else {
        continue;
      }
      if (target.Pattern() == 35) {
        target.SetEdge(11, target.Orientation(), target.KindB(), target.KindA());
      } else if (target.Pattern() == 51 || target.Pattern() == 52) {
        target.SetEdge(target.Pattern(), target.Orientation(), target.KindB(), target.KindA());
      }
    }
  }
}
