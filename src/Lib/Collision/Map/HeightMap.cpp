/*
 * Stores ground heights as a grid of 16-bit values and interpolates between them. The grid either
 * comes from an image through Load and is used in place, or is allocated by Build, which then has
 * Sample drop a segment through the component at each grid point. Encode and Decode share a base
 * height and a power-of-two scale, so these must be set before any value is written. Clear frees
 * only a grid that does not lie in an image.
 */
#include "Lib/Collision/Map/HeightMap.h"

#include <cmath>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Collision/CollisionFileFormat.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Memory/GameNew.h"

namespace {

// The cap keeps the conversion to int in range; powers beyond 255 are outside the range of a float
// anyway.
float Pow2(std::uint32_t shift) { return std::ldexp(1.0f, static_cast<int>(shift > 255 ? 255 : shift)); }
float Pow2Neg(std::uint32_t shift) { return std::ldexp(1.0f, -static_cast<int>(shift > 255 ? 255 : shift)); }

// Truncation toward zero of a grid coordinate; -1 for anything that is no grid point.
std::int64_t GridIndex(float v) {
  if (!(v >= 0.0f) || !(v < 2147483648.0f)) return -1;
  return static_cast<std::int64_t>(v);
}

}  // namespace

// Clear reads the grid pointer and the flag, so both need a value before it runs.
CHeightMap::CHeightMap() : m_grid(nullptr), m_inImage(0) { Clear(); }

CHeightMap::~CHeightMap() { Clear(); }

void CHeightMap::Clear() {
  if (m_grid != nullptr && m_inImage == 0) delete[] m_grid;
  m_min = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  m_max = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  m_reserved0 = 0;
  m_cellSize = 0.0f;
  m_width = 0;
  m_depth = 0;
  m_base = 0.0f;
  m_shift = 0;
  m_reserved1 = 0;
  m_grid = nullptr;
  m_inImage = 0;
}

bool CHeightMap::Load(CImageCursor& cursor) {
  Clear();
  col::HeightMapHeader h;
  if (!cursor.Read(&h, sizeof h, "height map header past the end")) return false;
  // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and pass the check. The
  // fields are set only after both reads succeed, so a failed load leaves the map empty.
  const std::uint64_t points = static_cast<std::uint64_t>(h.width) * h.depth;
  if (points > 0xFFFFFFFFu) return cursor.Fail("height map grid past the end");
  std::uint16_t* grid = nullptr;
  if (!cursor.TakeU16List(static_cast<std::uint32_t>(points), grid, "height map grid past the end"))
    return false;
  m_min = Vector4{h.min[0], h.min[1], h.min[2], 1.0f};
  m_max = Vector4{h.max[0], h.max[1], h.max[2], 1.0f};
  m_reserved0 = h.reserved32;
  m_cellSize = h.cellSize;
  m_width = static_cast<std::int32_t>(h.width);
  m_depth = static_cast<std::int32_t>(h.depth);
  m_base = h.baseHeight;
  m_shift = h.shift;
  m_reserved1 = h.reserved56;
  m_grid = grid;
  m_inImage = 1;
  return true;
}

float CHeightMap::Decode(std::uint16_t value) const {
  return static_cast<float>(value) * Pow2Neg(m_shift) + m_base;
}

std::uint16_t CHeightMap::Encode(float height) const {
  // With base 0 and shift 9, a height of 1.5 is stored as 768, and Decode gives 768 / 512 = 1.5.
  // The cast truncates, so heights between two steps are stored slightly low.
  const float scaled = (height - m_base) * Pow2(m_shift);
  // The scaled value may leave the stored range (a blocked point over a shallow box): clamp rather
  // than wrap, and never produce the no-ground value by accident.
  if (!(scaled >= 0.0f)) return 0;
  if (scaled >= static_cast<float>(kHighestValue)) return kHighestValue;
  return static_cast<std::uint16_t>(scaled);
}

void CHeightMap::GetHeight(Vector4& point) const {
  const float x = point.x, z = point.z;
  point.y = kNoHit;
  if (m_grid == nullptr) return;
  if (!(m_min.x < x && x < m_max.x && m_min.z < z && z < m_max.z)) return;
  const float fx = x - m_min.x;
  const float fz = z - m_min.z;
  const float inv = 1.0f / m_cellSize;
  const std::int64_t ix = GridIndex(fx * inv);
  const std::int64_t iz = GridIndex(fz * inv);
  if (ix < 0 || iz < 0) return;
  // The interpolation reads the next column and row too, so a point in the last ones has no
  // complete cell.
  if (!(ix + 1 < m_width && iz + 1 < m_depth)) return;
  float rx = fx - static_cast<float>(ix) * m_cellSize;
  float rz = fz - static_cast<float>(iz) * m_cellSize;
  if (rx < 0.0f) rx = 0.0f;
  if (rz < 0.0f) rz = 0.0f;
  const std::int64_t w = m_width;
  const std::uint16_t h00 = m_grid[iz * w + ix];
  const std::uint16_t h10 = m_grid[iz * w + ix + 1];
  const std::uint16_t h01 = m_grid[(iz + 1) * w + ix];
  const std::uint16_t h11 = m_grid[(iz + 1) * w + ix + 1];
  if (h00 == kNoGround || h10 == kNoGround || h01 == kNoGround || h11 == kNoGround) return;
  // Interpolates along x on both rows, then along z between them. With cell size 2 and x 5 past
  // the minimum, ix is 2 and rx is 1, so the weight is 0.5 and corners of 10 and 20 give 15.
  float a = Decode(h00);
  if (rx != 0.0f) a = a + (rx / m_cellSize) * (Decode(h10) - a);
  float b = Decode(h01);
  if (rx != 0.0f) b = b + (rx / m_cellSize) * (Decode(h11) - b);
  point.y = rz == 0.0f ? a : a + (rz / m_cellSize) * (b - a);
}

void CHeightMap::SetHeight(const Vector4& point, const Vector4& tolerance, float height) {
  const float x = point.x, z = point.z;
  if (m_grid == nullptr) return;
  if (!(m_min.x <= x && x <= m_max.x && m_min.z <= z && z <= m_max.z)) return;
  const float fx = x - m_min.x;
  const float fz = z - m_min.z;
  const float inv = 1.0f / m_cellSize;
  const std::int64_t ix = GridIndex(fx * inv);
  const std::int64_t iz = GridIndex(fz * inv);
  if (ix < 0 || iz < 0) return;
  // Changes at most one entry: the first corner of the cell that lies within the tolerance in both
  // x and z.
  const std::int64_t corners[4][2] = {{ix, iz}, {ix + 1, iz}, {ix, iz + 1}, {ix + 1, iz + 1}};
  for (const auto& c : corners) {
    const float gx = m_min.x + static_cast<float>(c[0]) * m_cellSize;
    const float gz = m_min.z + static_cast<float>(c[1]) * m_cellSize;
    if (!(std::fabs(gx - x) < tolerance.x && std::fabs(gz - z) < tolerance.z)) continue;
    // A corner past the last row or column has no entry to change.
    if (c[0] >= m_width || c[1] >= m_depth) return;
    m_grid[c[1] * m_width + c[0]] = Encode(height);
    return;
  }
}

void CHeightMap::Build(CCollisionComponent& component, float scale, float cellSize, const Vector4& origin,
                       const Vector4& size, const std::uint32_t* excluded, int excludedCount, bool fresh,
                       bool blocker) {
  if (fresh) {
    if (m_grid != nullptr && m_inImage == 0) delete[] m_grid;
    m_grid = nullptr;
    m_inImage = 0;
  }
  Vec4_SetXYZ(m_min, origin.x, origin.y, origin.z);
  Vec4_SetXYZ(m_max, origin.x + size.x, origin.y + size.y, origin.z + size.z);
  if (fresh) {
    m_cellSize = cellSize;
    // The 2 added gives a closing grid point at or beyond the far edge: a size of 10 with cells of
    // 4 makes 4.5, so 4 points at 0, 4, 8 and 12.
    const std::int64_t width = GridIndex((m_max.x - m_min.x) / cellSize + 2.0f);
    const std::int64_t depth = GridIndex((m_max.z - m_min.z) / cellSize + 2.0f);
    m_width = 0;
    m_depth = 0;
    if (width <= 0 || depth <= 0 || width * depth > 0x7FFFFFFF) return;
    m_grid = GAME_NEW std::uint16_t[static_cast<std::size_t>(width * depth)]();
    if (m_grid == nullptr) return;
    m_width = static_cast<std::int32_t>(width);
    m_depth = static_cast<std::int32_t>(depth);
    // Finds the largest shift whose scale keeps the box's heights within 16 bits. For heights 0 to
    // 100, q is 655.35 and the shift becomes 9, so 100 is stored as 51200.
    const float q = 65535.0f / (std::fabs(m_min.y) + std::fabs(m_max.y));
    if (!(q >= 1.0f)) {
      m_shift = 255;
    } else {
      const std::int64_t n = q >= 2147483648.0f ? 0x7FFFFFFF : static_cast<std::int64_t>(q);
      std::uint32_t s = 0;
      while ((std::int64_t{2} << s) <= n) ++s;
      m_shift = s;
    }
    m_base = m_min.y;
  }
  Sample(component, scale, excluded, excludedCount, fresh, blocker);
}

void CHeightMap::Sample(CCollisionComponent& component, float scale, const std::uint32_t* excluded,
                        int excludedCount, bool writeAlways, bool blocker) {
  if (m_grid == nullptr) return;
  CCollisionResult result;
  CollisionResult_Prepare(result);
  std::int64_t k = 0;
  for (std::int32_t iz = 0; iz < m_depth; ++iz) {
    for (std::int32_t ix = 0; ix < m_width; ++ix, ++k) {
      Vector4 p;
      Vec4_SetXYZ(p, m_min.x + static_cast<float>(ix) * m_cellSize, m_min.y,
                  m_min.z + static_cast<float>(iz) * m_cellSize);
      // Without this reset, the hit of the previous grid point would stay and hide farther ones.
      result.Init();
      CSegment segment;
      Vec4_SetXYZ(segment.m_start, p.x, m_max.y, p.z);
      segment.m_end = p;
      if (blocker || component.m_instanceMode) {
        // Lengthens the segment by a fifth below the base: from 10 down to 0 it now ends at -2.
        Vector4 down = p;
        down -= segment.m_start;
        Vec4_SetXYZ(segment.m_end, segment.m_start.x + down.x * 1.2f, segment.m_start.y + down.y * 1.2f,
                    segment.m_start.z + down.z * 1.2f);
      }
      bool hit;
      if (component.m_instanceMode) {
        hit = component.TestSegmentInstances(segment, scale, result);
        if (hit) Vec4_SetXYZ(result.m_position, p.x, m_max.y + 10.0f, p.z);
      } else {
        hit = component.TestSegmentAttr(segment, result);
        if (hit && blocker) Vec4_SetXYZ(result.m_position, p.x, m_max.y + 10.0f, p.z);
      }
      bool accepted = hit;
      // Only the surface that was hit is compared; an excluded one makes the point count as a
      // miss, with no search below it.
      for (int i = 0; accepted && i < excludedCount; ++i) {
        if (result.m_attribute == excluded[i]) accepted = false;
      }
      // A fresh build writes the base height where nothing was accepted. A later pass leaves such
      // points alone, so it adds to the existing grid.
      if (accepted || writeAlways) m_grid[k] = Encode(accepted ? result.m_position.y : p.y);
    }
  }
}
