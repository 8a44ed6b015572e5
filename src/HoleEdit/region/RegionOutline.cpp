// Tracing the outline of every region clockwise along its cell sides, and what the tracing notes of
// the kinds around a region.
#include <algorithm>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/region/RegionWork.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Headings 0 right, 1 down, 2 left, 3 up: the step ahead, the step to the left hand, and the side of
// a cell that faces away from the region on the walker's right.
constexpr std::int32_t kAheadC[4] = {1, 0, -1, 0}, kAheadR[4] = {0, 1, 0, -1};
constexpr std::int32_t kLeftC[4] = {0, 1, 0, -1}, kLeftR[4] = {-1, 0, 1, 0};
constexpr std::uint16_t kAwaySide[4] = {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT};

// The two ends of a side in its running direction.
void SideEnds(std::int32_t c, std::int32_t r, std::uint16_t side, OutlinePoint* from, OutlinePoint* to) {
  const auto p = [](std::int32_t x, std::int32_t y) {
    return OutlinePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  };
  switch (side) {
    case SIDE_TOP:
      *from = p(c, r), *to = p(c + 1, r);
      break;
    case SIDE_RIGHT:
      *from = p(c + 1, r), *to = p(c + 1, r + 1);
      break;
    case SIDE_BOTTOM:
      *from = p(c + 1, r + 1), *to = p(c, r + 1);
      break;
    default:
      *from = p(c, r + 1), *to = p(c, r);
      break;
  }
}

bool Same(const OutlinePoint& a, const OutlinePoint& b) { return a.c == b.c && a.r == b.r; }

// Appends the far end of a side (both ends for the first side of an outline); nothing when the last
// point is neither end.
void AddOutlinePoint(std::vector<OutlinePoint>& out, std::size_t start, std::int32_t c, std::int32_t r,
                     std::uint16_t side, bool first) {
  OutlinePoint from, to;
  SideEnds(c, r, side, &from, &to);
  if (first) {
    out.push_back(from);
    out.push_back(to);
    return;
  }
  if (out.size() <= start) return;
  const OutlinePoint last = out.back();
  if (Same(last, from)) {
    out.push_back(to);
  } else if (Same(last, to)) {
    out.push_back(from);
  }
}

// While the region is still surrounded by one kind: the kind across the side.
void CheckSurroundingKind(RegionRecord& region, const RegionWork& work, const WorkCell* grid, std::int32_t c,
                          std::int32_t r, std::uint16_t side) {
  if (!region.m_bSurrounded) return;
  const std::int32_t nc = side == SIDE_RIGHT ? c + 1 : side == SIDE_LEFT ? c - 1 : c;
  const std::int32_t nr = side == SIDE_BOTTOM ? r + 1 : side == SIDE_TOP ? r - 1 : r;
  const std::int32_t i = work.Index(nc, nr);
  const auto kind = static_cast<std::uint8_t>(i >= 0 ? grid[i].Kind() : SURFACE_NONE);
  if (region.m_ucSurroundKind == 0xFF) {
    region.m_ucSurroundKind = kind;
  } else if (region.m_ucSurroundKind != kind) {
    region.m_bSurrounded = 0;
  }
}

void Trace(RegionWork& work, std::vector<RegionLabel>& map, const WorkCell* grid, std::int32_t k,
           std::vector<OutlinePoint>& out) {
  RegionRecord& region = work.m_Regions[k];
  const std::int16_t number = static_cast<std::int16_t>(k + 1);
  const auto inRegion = [&](std::int32_t c, std::int32_t r) {
    const std::int32_t i = work.Index(c, r);
    return i >= 0 && map[i].m_sRegion == number;
  };
  std::int32_t sc = region.m_sX;
  const std::int32_t sr = region.m_sY;
  while (sc < region.m_sX + region.m_sW && !inRegion(sc, sr)) ++sc;
  if (!inRegion(sc, sr)) return;
  const std::size_t start = out.size();
  const auto mark = [&](std::int32_t c, std::int32_t r, std::uint16_t side, bool first) {
    RegionLabel& label = map[work.Index(c, r)];
    if (label.m_usSides & side) return;
    label.m_usSides |= side;
    CheckSurroundingKind(region, work, grid, c, r, side);
    AddOutlinePoint(out, start, c, r, side, first);
  };
  mark(sc, sr, SIDE_TOP, true);
  std::int32_t c = sc, r = sr, heading = 0;
  // Each step passes one side of the boundary; a walk longer than every side of the grid four times
  // over cannot happen and ends here.
  for (std::int32_t steps = 0; steps < 16 * 9920; ++steps) {
    const std::int32_t ac = c + kAheadC[heading], ar = r + kAheadR[heading];
    if (inRegion(ac + kLeftC[heading], ar + kLeftR[heading])) {
      c = ac + kLeftC[heading], r = ar + kLeftR[heading];
      heading = (heading + 3) & 3;
    } else if (inRegion(ac, ar)) {
      c = ac, r = ar;
    } else {
      heading = (heading + 1) & 3;
    }
    mark(c, r, kAwaySide[heading], false);
    if (c == sc && r == sr && (map[work.Index(sc, sr)].m_usSides & SIDE_LEFT)) return;
  }
  AppLog("hole edit: the outline of region %d did not close\n", k);
}

}  // namespace

void HoleEditData::TraceOutlines(RegionWork& work, const WorkCell* grid, std::int32_t last,
                                 std::int32_t first) const {
  const bool islands = first > 0;
  std::vector<RegionLabel>& map = islands ? work.m_Island : work.m_Main;
  if (static_cast<std::int32_t>(work.m_Starts.size()) < last + 1) work.m_Starts.resize(last + 1);
  std::vector<OutlinePoint> island;
  for (std::int32_t k = first; k < last; ++k) {
    work.m_Starts[k] = static_cast<std::int32_t>(work.m_Outline.size());
    if (!islands) {
      Trace(work, map, grid, k, work.m_Outline);
      continue;
    }
    // An island's outline runs the other way round, so that the pond or bunker around it lies on the
    // same side of it as a region lies of its outer outline.
    island.clear();
    Trace(work, map, grid, k, island);
    work.m_Outline.insert(work.m_Outline.end(), island.rbegin(), island.rend());
  }
  work.m_Starts[last] = static_cast<std::int32_t>(work.m_Outline.size());
}
