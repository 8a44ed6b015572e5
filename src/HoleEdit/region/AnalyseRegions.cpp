// The region analysis of a hole's work grid: regions labelled and traced, islands found, interior
// cells marked, then kind by kind every region's border settled by template or classified.
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/region/RegionTables.h"
#include "HoleEdit/region/RegionWork.h"

void HoleEditData::AnalyseRegions() {
  SetSize(m_sWidth, m_sLength);
  WorkCell* grid = GetWork();
  if (!grid || !PlayableAreaFits()) return;
  RegionWork work(m_sGridX, m_sGridZ, GetPlayableColumns(), GetPlayableRows());
  const std::int32_t count = LabelRegions(work, grid, false);
  TraceOutlines(work, grid, count, 0);

  // Islands: the holes inside ponds and bunkers, each one region of the pond's or bunker's kind.
  work.m_Island.assign(GRID_CELLS, RegionLabel{});
  for (std::int32_t i = 0; i < count; ++i) {
    const RegionRecord outer = work.m_Regions[i];
    if (outer.m_uKind != SURFACE_BAREPOND && outer.m_uKind != SURFACE_BANKER) continue;
    // Only a box of 3 x 3 cells or more holds another region strictly inside.
    if (outer.m_sW < 3 || outer.m_sH < 3) continue;
    const std::int32_t before = static_cast<std::int32_t>(work.m_Regions.size());
    for (std::int32_t j = 0; j < count; ++j) {
      const RegionRecord& inner = work.m_Regions[j];
      if (j == i || inner.m_uKind == outer.m_uKind) continue;
      if (outer.m_sX < inner.m_sX && inner.m_sX + inner.m_sW < outer.m_sX + outer.m_sW &&
          outer.m_sY < inner.m_sY && inner.m_sY + inner.m_sH < outer.m_sY + outer.m_sH)
        IsEnclosed(work, i, j, static_cast<std::int32_t>(work.m_Regions.size()));
    }
    const std::int32_t after = static_cast<std::int32_t>(work.m_Regions.size());
    if (after > before) TraceOutlines(work, grid, after, before);
    // Empty again for the next pond or bunker: its islands lie in the box and the row and column
    // beyond it.
    for (std::int32_t r = outer.m_sY; r <= outer.m_sY + outer.m_sH; ++r)
      for (std::int32_t c = outer.m_sX; c <= outer.m_sX + outer.m_sW; ++c)
        work.m_Island[work.Index(c, r)] = {};
  }
  work.m_Island.clear();

  // Interior cells, then every playable cell's kinds A and B its own.
  const std::int32_t nc = work.m_nColumns, nr = work.m_nRows;
  for (std::int32_t r = 0; r < nr; ++r) {
    for (std::int32_t c = 0; c < nc; ++c) {
      const std::int32_t i = work.Index(c, r);
      const std::int32_t kind = grid[i].Kind();
      bool interior = true;
      for (std::int32_t k = 0; k < 9 && interior; ++k)
        interior = grid[i + kNeighbourOffset[k]].Kind() == kind;
      if (interior) {
        grid[i].SetEdge(0, 0, kind, kind);
        work.m_Main[i].m_sOwner = REGION_OWNER_INTERIOR;
      }
      grid[i].SetKinds(kind, kind);
    }
  }

  // The edge decision, kind by kind.
  const std::int32_t total = static_cast<std::int32_t>(work.m_Regions.size());
  for (const std::int32_t kind : kEdgeDecisionOrder) {
    if (!work.m_bKindPresent[kind]) continue;
    for (std::int32_t k = 0; k < total; ++k) {
      const RegionRecord& region = work.m_Regions[k];
      if (region.m_uKind != static_cast<std::uint32_t>(kind)) continue;
      const bool alone = region.m_bSurrounded && region.m_ucSurroundKind != 0xFF &&
                         region.m_ucSurroundKind != SURFACE_BAREPOND &&
                         region.m_ucSurroundKind != SURFACE_BANKER;
      const std::int32_t priority = alone ? 0 : 1;
      if (!region.m_bIsland) {
        if (MatchSmallRegion(work, grid, k, kind, priority)) continue;
      } else if (region.m_sW == 1 && region.m_sH == 1) {
        const std::int32_t i = work.Index(region.m_sX, region.m_sY);
        work.m_Main[i].m_sRegion = static_cast<std::int16_t>(k + 1);
        if (MatchSmallRegion(work, grid, k, grid[i].Kind(), 0)) continue;
      }
      ClassifyBorder(work, grid, work.m_Starts[k], work.m_Starts[k + 1], kind, priority);
    }
  }
}
