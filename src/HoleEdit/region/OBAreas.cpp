// The out-of-bounds areas of a played hole: the outlines of its hard rough areas as point lists of
// its course description.
#include <cmath>

#include "CourseEdit/hep/hep.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/region/RegionWork.h"
#include "Lib/Memory/GameNew.h"

namespace {
constexpr std::int32_t kMaxPoints = 250;
constexpr std::int32_t kMinOutline = 14;  // an outline of 13 points (a 3 x 3 area) makes no area
}  // namespace

void HoleEditData::BuildOBAreas(CHep& hep) const {
  const WorkCell* grid = GetWork();
  if (!grid || !PlayableAreaFits()) return;
  RegionWork work(m_sGridX, m_sGridZ, GetPlayableColumns(), GetPlayableRows());
  const std::int32_t count = LabelRegions(work, grid, true);
  TraceOutlines(work, grid, count, 0);
  std::int32_t made = 0;
  for (std::int32_t k = 0; k < count && made < kMaxPoints; ++k) {
    const std::int32_t first = work.m_Starts[k], points = work.m_Starts[k + 1] - first;
    if (points < kMinOutline) continue;
    auto* area = GAME_NEW HepPolygon;
    // Every fourth corner from the third, while below the number of steps.
    for (std::int32_t i = 2; i < points - 1 && made < kMaxPoints; i += 4) {
      const OutlinePoint& p = work.m_Outline[first + i];
      auto* point = GAME_NEW HepOBPoint;
      point->m_vPos.x = static_cast<float>(4 * (p.c + m_sGridX - 31));
      point->m_vPos.z = static_cast<float>(4 * (p.r + m_sGridZ - 80));
      point->m_vPos.y = GetHeight(point->m_vPos);
      point->m_vPos.w = 1.0f;
      point->m_nPile = 1;
      area->m_Points.InsertAfter(area->m_Points.GetTail(), point);
      ++made;
    }
    hep.m_OBList.InsertAfter(hep.m_OBList.GetTail(), area);
  }
}
