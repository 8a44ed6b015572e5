// The seam of the built terrain's ground height.
#include "HoleEdit/BuiltGroundHeight.h"

#include "HoleEdit/HoleEditData.h"

namespace {
BuiltGroundHeightQuery g_query = nullptr;
}  // namespace

BuiltGroundHeightQuery SetBuiltGroundHeightQuery(BuiltGroundHeightQuery query) {
  const BuiltGroundHeightQuery previous = g_query;
  g_query = query;
  return previous;
}

float GetBuiltGroundHeight(const HoleEditData& hole, const Vector4& point) {
  return g_query ? g_query(hole, point) : hole.GetHeight(point);
}
