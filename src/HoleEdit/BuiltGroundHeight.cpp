// The seam of the built terrain's ground height.
#include "HoleEdit/BuiltGroundHeight.h"

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/geom/EditGroundHeight.h"

namespace {
BuiltGroundHeightQuery g_query = nullptr;
}  // namespace

BuiltGroundHeightQuery SetBuiltGroundHeightQuery(BuiltGroundHeightQuery query) {
  const BuiltGroundHeightQuery previous = g_query;
  g_query = query;
  return previous;
}

float GetBuiltGroundHeight(const HoleEditData& hole, const Vector4& point) {
  if (g_query) return g_query(hole, point);
  // The built shape follows the work grid; a record without one answers from its own cells.
  return hole.GetWork() ? GetEditGroundHeight(hole, point, false, nullptr) : hole.GetHeight(point);
}
