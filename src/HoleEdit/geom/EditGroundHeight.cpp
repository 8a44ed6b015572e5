// Plain cells are answered from the grid; cells along a bunker or pond edge are rebuilt from their
// pattern and cut by a vertical segment, so the answer is the drawn surface.
#include "HoleEdit/geom/EditGroundHeight.h"

#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/geom/CellLevels.h"
#include "HoleEdit/geom/TileTables.h"

namespace {

struct Corner {
  float x, y, z;
};

// Height where the vertical line through (x, z) meets the triangle, boundaries included.
bool VerticalHit(const Corner& a, const Corner& b, const Corner& c, float x, float z, float* y) {
  const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
  if (d == 0.0f) return false;
  const float s = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
  const float t = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
  constexpr float kEdge = -1e-6f;
  if (s < kEdge || t < kEdge || s + t > 1.0f - kEdge) return false;
  *y = a.y + s * (b.y - a.y) + t * (c.y - a.y);
  return *y <= 1000.0f && *y >= -1000.0f;
}

}  // namespace

float GetEditGroundHeight(const HoleEditData& hole, const Vector4& point, bool water, bool* inside) {
  if (inside) *inside = false;
  const WorkCell* grid = hole.GetWork();
  if (!grid) return 0.0f;
  const float x = point.x, z = point.z;
  const float x0 = 4.0f * static_cast<float>(hole.m_sGridX - 31) + 4.05f;
  const float z0 = 4.0f * static_cast<float>(hole.m_sGridZ - 80) + 4.05f;
  if (!(x >= x0 && x <= x0 + static_cast<float>(hole.m_sWidth) - 8.1f && z >= z0 &&
        z <= z0 + static_cast<float>(hole.m_sLength) - 8.1f))
    return 0.0f;
  const float gx = x + 124.0f, gz = z + 320.0f;
  const auto c = static_cast<std::int32_t>(gx * 0.25f), r = static_cast<std::int32_t>(gz * 0.25f);
  // A damaged size could reach past the grid; the par sizes never do.
  if (c < 0 || r < 0 || c + 1 >= GRID_COLUMNS || r + 1 >= GRID_ROWS) return 0.0f;
  if (inside) *inside = true;
  const float fx = std::fmod(gx, 4.0f), fz = std::fmod(gz, 4.0f);
  const std::int32_t n = c + GRID_COLUMNS * r;
  const WorkCell& cell = grid[n];
  const float h00 = grid[n].m_sHeight * 0.02f, h10 = grid[n + 1].m_sHeight * 0.02f;
  const float h01 = grid[n + GRID_COLUMNS].m_sHeight * 0.02f,
              h11 = grid[n + GRID_COLUMNS + 1].m_sHeight * 0.02f;
  const std::int32_t a = cell.KindA(), b = cell.KindB(), pattern = cell.Pattern();
  const bool pond = a == SURFACE_BAREPOND || b == SURFACE_BAREPOND;
  const bool bunker = a == SURFACE_BANKER || b == SURFACE_BANKER;
  if (!pond && (pattern == 0 || !bunker)) {
    const float offset = cell.Kind() == SURFACE_BANKER && pattern == 0 ? -0.4f : 0.0f;
    if (grid[n].m_sHeight == grid[n + 1].m_sHeight && grid[n].m_sHeight == grid[n + GRID_COLUMNS].m_sHeight &&
        grid[n].m_sHeight == grid[n + GRID_COLUMNS + 1].m_sHeight)
      return h00 + offset;
    return CellHeight(fx, fz, h00, h10, h01, h11) + offset;
  }
  const std::int32_t o = cell.Orientation();
  for (const TileItem& item : GetTilePattern(pattern).items) {
    Corner p[3];
    const std::size_t count = item.points.size();
    for (std::size_t k = 0; k < count; ++k) {
      const std::int32_t number = item.points[k] < 0 ? -item.points[k] : item.points[k];
      const TilePoint& t = OrientedPoint(o, number);
      const float sink =
          pattern == 11 ? LevelOffsetSwappedPond(a, b, t.y, water) : LevelOffset(a, b, t.y, water);
      p[0] = p[1];
      p[1] = p[2];
      p[2] = {t.x, CellHeight(t.x, t.z, h00, h10, h01, h11) - sink, t.z};
      float y = 0.0f;
      if (k >= 2 && VerticalHit(p[0], p[1], p[2], fx, fz, &y)) return y;
    }
  }
  return 0.0f;
}
