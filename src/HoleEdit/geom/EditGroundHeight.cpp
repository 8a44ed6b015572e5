// The ground under a point is found on the triangles the builder draws for its cell (the same items,
// orientation, level offsets and cup), so tools, validation and the height map stand on the drawn
// surface and not on a smooth stand-in for it.
#include "HoleEdit/geom/EditGroundHeight.h"

#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/SurfaceKind.h"
#include "HoleEdit/geom/CellShape.h"
#include "HoleEdit/geom/TileTables.h"

namespace {

// The highest point where the vertical line through (x, z) meets the strips laid on one cell.
class VerticalLine {
 public:
  VerticalLine(float x, float z) : m_x(x), m_z(z) {}

  // Every three consecutive points of a strip make one triangle.
  void Strip(const Vector4* p, std::size_t count) {
    for (std::size_t k = 2; k < count; ++k) Triangle(p[k - 2], p[k - 1], p[k]);
  }
  bool Hit() const { return m_bHit; }
  float Height() const { return m_fHeight; }

 private:
  void Triangle(const Vector4& a, const Vector4& b, const Vector4& c) {
    const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (d == 0.0f) return;  // a wall or a collapsed triangle
    const float s = ((m_x - a.x) * (c.z - a.z) - (c.x - a.x) * (m_z - a.z)) / d;
    const float t = ((b.x - a.x) * (m_z - a.z) - (m_x - a.x) * (b.z - a.z)) / d;
    constexpr float kEdge = -1e-6f;
    if (s < kEdge || t < kEdge || s + t > 1.0f - kEdge) return;
    const float y = a.y + s * (b.y - a.y) + t * (c.y - a.y);
    if (!m_bHit || y > m_fHeight) m_fHeight = y;
    m_bHit = true;
  }

  float m_x, m_z;
  bool m_bHit = false;
  float m_fHeight = 0.0f;
};

// The strips of the cell's pattern on the given layers, in orientation o.
void CellItems(VerticalLine& line, const CellCorners& k, const WorkCell& cell, std::int32_t pattern,
               std::int32_t o, const bool onLayer[3], bool water) {
  Vector4 points[128];
  for (const TileItem& item : GetTilePattern(pattern).items) {
    if (!onLayer[item.layer]) continue;
    std::size_t count = 0;
    for (const std::int32_t number : item.points) {
      if (count == sizeof points / sizeof points[0]) break;
      points[count++] = CellPoint(k, o, number, cell.KindA(), cell.KindB(), water);
    }
    line.Strip(points, count);
  }
}

}  // namespace

float GetEditGroundHeight(const HoleEditData& hole, const Vector4& point, bool water, bool* inside,
                          bool play) {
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
  const std::int32_t n = c + GRID_COLUMNS * r;
  // The cell's own frame keeps the tests as precise as the tile points.
  CellCorners k = GetCellCorners(grid, n);
  k.cx = k.cz = 0.0f;
  VerticalLine line(std::fmod(gx, 4.0f), std::fmod(gz, 4.0f));
  WorkCell cell = grid[n];
  const bool carved = CarveCup(cell, n, PinCell(hole, play));
  if (CellDrawn(cell)) {
    std::int32_t materials[3];
    const std::int32_t count = CellMaterials(cell, materials);
    for (std::int32_t i = 0; i < count; ++i) {
      if (materials[i] == SURFACE_NONE) continue;
      bool onLayer[3];
      MaterialLayers(cell, materials[i], onLayer);
      CellItems(line, k, cell, cell.Pattern(), cell.Orientation(), onLayer, false);
    }
  }
  if (carved) {
    // The cap closes the cup at the green's surface.
    Vector4 rim[CUP_CAP_POINTS];
    for (std::int32_t i = 0; i < CUP_CAP_POINTS; ++i)
      rim[i] = CellPoint(k, 0, kCupCapRim[i], SURFACE_NONE, SURFACE_NONE, false);
    line.Strip(rim, CUP_CAP_POINTS);
  }
  if (water && (cell.KindA() == SURFACE_BAREPOND || cell.KindB() == SURFACE_BAREPOND)) {
    const bool waterLayer[3] = {true, false, false};
    CellItems(line, k, cell, 0, 0, waterLayer, true);
  }
  if (line.Hit()) return line.Height();
  // A cell the builder leaves undrawn answers the plain surface of its grid points.
  const WorkCell plain{};
  const bool plainLayer[3] = {true, false, false};
  VerticalLine under(std::fmod(gx, 4.0f), std::fmod(gz, 4.0f));
  CellItems(under, k, plain, 0, 0, plainLayer, false);
  return under.Height();
}
