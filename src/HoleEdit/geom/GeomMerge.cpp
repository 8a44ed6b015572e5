// Vertices at one position merged (keeping a second one for the plain side) and coloured.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "HoleEdit/geom/HoleEditMakeGeom.h"

namespace {

// Brings nearly equal coordinates to the same bits, which the byte comparisons below rely on.
// 1.23456 becomes 12346.1, is cut to 12346 and gives 1.2346.
float Round4(float v) { return std::trunc(v * 10000.0f + 0.5f) * 0.0001f; }

// Twelve bytes cover x, y and z, so w has no say in whether two vertices meet.
bool SamePosition(const TerrainVertex& a, const TerrainVertex& b) {
  return std::memcmp(&a.m_vPos, &b.m_vPos, 12) == 0;
}

// Signed offsets from the neutral 128, applied in full when the matching flag is 255.
struct Tint {
  int r, g, b;
};

}  // namespace

// Vertices with flag 0 are sources, and every other vertex within the radius is lowered to a value
// that grows with distance. Distance is horizontal only, and the search covers the source's bucket
// and its direct neighbours.
void HoleEditMakeGeom::FeatherFlag(std::vector<TerrainVertex>& vertices, const VertexBuckets& buckets,
                                   std::uint8_t TerrainVertex::*flag, float radius) {
  for (int bz = 0; bz < 8; ++bz) {
    for (int bx = 0; bx < 8; ++bx) {
      for (const std::int32_t p : buckets[bz][bx]) {
        if (vertices[p].*flag != 0) continue;
        for (int nz = std::max(bz - 1, 0); nz <= std::min(bz + 1, 7); ++nz) {
          for (int nx = std::max(bx - 1, 0); nx <= std::min(bx + 1, 7); ++nx) {
            for (const std::int32_t q : buckets[nz][nx]) {
              TerrainVertex& other = vertices[q];
              if (other.*flag == 0) continue;
              const float dx = other.m_vPos.x - vertices[p].m_vPos.x,
                          dz = other.m_vPos.z - vertices[p].m_vPos.z;
              const float d = std::sqrt(dx * dx + dz * dz);
              if (!(d < radius)) continue;
              // The fade is at least 1, so a lowered vertex never turns into a source and the
              // order of visits does not change the result. At distance 1 with radius 4 the flag
              // is capped at 63.
              const int fade = std::clamp(static_cast<int>(d * 255.0f / radius), 1, 255);
              other.*flag = static_cast<std::uint8_t>(std::min<int>(other.*flag, fade));
            }
          }
        }
      }
    }
  }
}

// Sorts vertices into runs of equal position and points triangles and strips at the first vertex
// of a run, or at the second for the plain side. No vertex is removed. Strips must still hold
// creation indices on entry, so this may run only once per block.
void HoleEditMakeGeom::MergeVertices(GeomBlock& block) {
  std::vector<TerrainVertex>& vertices = block.m_Vertices;
  for (TerrainVertex& v : vertices) {
    v.m_vPos.x = Round4(v.m_vPos.x);
    v.m_vPos.y = Round4(v.m_vPos.y);
    v.m_vPos.z = Round4(v.m_vPos.z);
  }
  // A stable order: equal positions keep their order of creation.
  std::stable_sort(vertices.begin(), vertices.end(), [](const TerrainVertex& a, const TerrainVertex& b) {
    // Byte order is not numeric order; it only has to bring equal positions together.
    return std::memcmp(&a.m_vPos, &b.m_vPos, 12) < 0;
  });
  const std::size_t count = vertices.size();
  std::vector<std::int32_t> target(count);  // creation index to the vertex it is drawn with
  std::vector<std::int32_t> runFirst(count);
  std::vector<std::int32_t> runLength(count);
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first + 1;
    while (end < count && SamePosition(vertices[first], vertices[end])) ++end;
    const std::int32_t run = static_cast<std::int32_t>(end - first);
    // Each side takes the lowest value of its members, and a side without members keeps 255. The
    // order is E, F, H, G, here and where the values are copied back.
    std::uint8_t lit[4] = {255, 255, 255, 255}, plain[4] = {255, 255, 255, 255};
    for (std::size_t k = first; k < end; ++k) {
      const TerrainVertex& v = vertices[k];
      std::uint8_t* into = v.m_ucPlain ? plain : lit;
      into[0] = std::min(into[0], v.m_ucE);
      into[1] = std::min(into[1], v.m_ucF);
      into[2] = std::min(into[2], v.m_ucH);
      into[3] = std::min(into[3], v.m_ucG);
      runFirst[v.m_nOriginal] = static_cast<std::int32_t>(first);
      runLength[v.m_nOriginal] = run;
      // In a run of three starting at 10, ordinary corners go to 10 and plain ones to 11, while 12
      // is left undrawn. A run of one has no second vertex, so both kinds use the first.
      const std::int32_t drawnWith = static_cast<std::int32_t>(first) + (run > 1 && v.m_ucPlain ? 1 : 0);
      target[v.m_nOriginal] = drawnWith;
      m_Triangles[v.m_nTriangle].m_nVertex[v.m_ucCorner] = drawnWith;
    }
    for (std::size_t k = first; k < end; ++k) vertices[k].m_cMembers = 0;
    // A positive count marks the first vertex of a run. It is capped at 127 to fit the signed
    // byte; the full length goes to m_RunLength.
    vertices[first].m_cMembers = static_cast<std::int8_t>(std::min(run, 127));
    if (run > 1) {
      TerrainVertex& a = vertices[first];
      TerrainVertex& b = vertices[first + 1];
      a.m_ucE = lit[0], a.m_ucF = lit[1], a.m_ucH = lit[2], a.m_ucG = lit[3];
      b.m_ucE = plain[0], b.m_ucF = plain[1], b.m_ucH = plain[2], b.m_ucG = plain[3];
    }
    first = end;
  }
  for (StripEntry& strip : m_Items) {
    for (StripPoint& point : strip.m_Points) {
      const std::int32_t old = point.m_nVertex;
      point.m_nVertex = runFirst[old] + (strip.m_bPlain && runLength[old] > 1 ? 1 : 0);
    }
  }
  // The members of a run stay beside each other; their triangles are found through the run.
  m_RunLength.assign(count, 0);
  for (std::size_t k = 0; k < count; ++k)
    m_RunLength[k] = vertices[k].m_cMembers > 0 ? runLength[vertices[k].m_nOriginal] : 0;
}

// Needs the run marks and m_RunLength from MergeVertices and the block's bounds.
void HoleEditMakeGeom::ComputeColours(GeomBlock& block) {
  std::vector<TerrainVertex>& vertices = block.m_Vertices;
  // The minimum of 8 avoids division by zero in flat blocks and keeps each bucket at least one
  // unit wide.
  const float extentX = std::max(block.m_vMax.x - block.m_vMin.x, 8.0f);
  const float extentZ = std::max(block.m_vMax.z - block.m_vMin.z, 8.0f);
  VertexBuckets buckets;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    if (vertices[k].m_cMembers <= 0) continue;
    // With a width of 40, an offset of 12 gives 2.4 and so bucket 2. The far edge gives 8 and is
    // clamped to 7.
    const int bx =
        std::clamp(static_cast<int>((vertices[k].m_vPos.x - block.m_vMin.x) * 8.0f / extentX), 0, 7);
    const int bz =
        std::clamp(static_cast<int>((vertices[k].m_vPos.z - block.m_vMin.z) * 8.0f / extentZ), 0, 7);
    // Vertices beyond 64 in a bucket take no part in feathering but are still coloured below.
    if (buckets[bz][bx].size() < 64) buckets[bz][bx].push_back(static_cast<std::int32_t>(k));
  }
  // Feathering has to finish before the colours are mixed, since they read the lowered flags.
  FeatherFlag(vertices, buckets, &TerrainVertex::m_ucE, 4.0f);
  FeatherFlag(vertices, buckets, &TerrainVertex::m_ucF, 6.0f);
  FeatherFlag(vertices, buckets, &TerrainVertex::m_ucG, 8.0f);
  FeatherFlag(vertices, buckets, &TerrainVertex::m_ucH, 8.0f);
  Tint grass{-48, 32, -48}, hard{20, -20, -20};
  if (m_nSky == 2) {
    grass = {-10, 24, -32};
    hard = {10, -10, -10};
  } else if (m_nSky == 3) {
    grass = {12, 24, -32};
    hard = {5, -5, -5};
  }
  const Tint green{20, 20, -20};
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    TerrainVertex& v = vertices[k];
    if (v.m_cMembers <= 0) continue;
    // A vertex with E at 255 and H and G at 0 under the default tint becomes (80, 160, 80). With
    // the tints used here a channel stays between 40 and 180, so the cast to a byte loses nothing;
    // new tints must keep to the byte range.
    const auto channel = [&](int e, int h, int g) {
      return static_cast<std::uint8_t>(128 + e * v.m_ucE / 255 + h * v.m_ucH / 255 + g * v.m_ucG / 255);
    };
    v.m_ucR = channel(grass.r, hard.r, green.r);
    v.m_ucGreen = channel(grass.g, hard.g, green.g);
    v.m_ucB = channel(grass.b, hard.b, green.b);
    // Halves the flag with rounding up: 255 gives 128, 1 gives 1 and 0 gives 0.
    v.m_ucAlpha = static_cast<std::uint8_t>((v.m_ucF + 1) / 2);
    // The plain side of a run stays neutral grey, and its alpha comes from its own flag, which was
    // not feathered because only first vertices are in the buckets.
    if (m_RunLength[k] > 1) {
      TerrainVertex& plain = vertices[k + 1];
      plain.m_ucR = plain.m_ucGreen = plain.m_ucB = 128;
      plain.m_ucAlpha = static_cast<std::uint8_t>((plain.m_ucF + 1) / 2);
    }
  }
}
