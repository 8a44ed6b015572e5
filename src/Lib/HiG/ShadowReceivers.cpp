// The receiver strips of a texture-shadow group and their batches.
#include "Lib/HiG/ShadowReceivers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Clips receiver triangles roughly against the shadow texture, gathers them as flagged strips and
// cuts those into batches. AddVertex rebuilds source triangles from a window of three corners;
// Triangle drops, splits or stores each one. The flag word sits bitwise in the w of a stored
// position, where Shadow_CutBatches later finds the strip starts through this helper. m_Open tells
// whether the next triangle may continue the output strip.
std::uint32_t FlagOf(const Vector4& p) {
  std::uint32_t w;
  std::memcpy(&w, &p.w, 4);
  return w;
}

bool Beyond(const float u[3], const float v[3]) {
  const float ulo = std::min({u[0], u[1], u[2]}), uhi = std::max({u[0], u[1], u[2]});
  const float vlo = std::min({v[0], v[1], v[2]}), vhi = std::max({v[0], v[1], v[2]});
  return ulo < -4.0f || uhi > 4.0f || vlo < -4.0f || vhi > 4.0f;
}

}  // namespace

std::uint32_t Shadow_OutCode(float u, float v) {
  return (u < 0.0f ? 1u : 0u) | (u > 1.0f ? 2u : 0u) | (v < 0.0f ? 4u : 0u) | (v > 1.0f ? 8u : 0u);
}
std::uint32_t Shadow_DepthCode(float depth) {
  return (depth < -5.0f ? 0x10u : 0u) | (depth > 200.0f ? 0x20u : 0u);
}

CShadowReceiverGather::CShadowReceiverGather()
    : m_Count(0), m_Last{}, m_InStrip(0), m_Open(false), m_StripLength(0), m_Min{}, m_Max{} {
  m_Positions.resize(kShadowReceiverVertices);
  m_TexCoords.resize(kShadowReceiverVertices);
  m_Min = Vector4{3.4e38f, 3.4e38f, 3.4e38f, 1.0f};
  m_Max = Vector4{-3.4e38f, -3.4e38f, -3.4e38f, 1.0f};
}

void CShadowReceiverGather::AddVertex(const Vector4& position, float u, float v, float alpha, float depth,
                                      bool restart) {
  // The next triangle no longer continues the stored one, so the output strip must close as well.
  if (restart) m_Open = false;
  m_Last[0] = m_Last[1];
  m_Last[1] = m_Last[2];
  m_Last[2] = Corner{Vector4{position.x, position.y, position.z, 1.0f}, u, v, alpha};
  ++m_InStrip;
  if (restart || m_InStrip < 3) return;
  Triangle(m_Last, depth);
}

void CShadowReceiverGather::Triangle(const Corner* c, float depth) {
  const std::uint32_t dc = Shadow_DepthCode(depth);
  // A bit survives when all three corners lie beyond the same side. With u of -1, 0.5 and 2 the
  // codes 1, 0 and 2 share nothing and the triangle stays. The depth code is common to the
  // corners, so a depth out of range drops the triangle by itself.
  const std::uint32_t shared = (Shadow_OutCode(c[0].u, c[0].v) | dc) & (Shadow_OutCode(c[1].u, c[1].v) | dc) &
                               (Shadow_OutCode(c[2].u, c[2].v) | dc);
  if (shared != 0) {
    // A later triangle shares two corners with this dropped one, and they were not stored.
    m_Open = false;
    return;
  }
  const float u[3] = {c[0].u, c[1].u, c[2].u}, v[3] = {c[0].v, c[1].v, c[2].v};
  if (Beyond(u, v)) {
    m_Open = false;
    Subdivide(c, 0);
    return;
  }
  for (int k = 0; k < 3; ++k) Extend(c[k]);
  // The open strip already ends in c[0] and c[1], so c[2] alone closes the triangle. At 75
  // vertices a new strip starts, which keeps each strip within one batch.
  if (m_Open && m_StripLength < 75) {
    if (!PutOne(c[2])) m_Open = false;
    return;
  }
  m_Open = PutStrip(c);
}

void CShadowReceiverGather::Subdivide(const Corner* c, int depth) {
  auto mid = [](const Corner& a, const Corner& b) {
    return Corner{Vector4{(a.pos.x + b.pos.x) / 2, (a.pos.y + b.pos.y) / 2, (a.pos.z + b.pos.z) / 2, 1.0f},
                  (a.u + b.u) / 2, (a.v + b.v) / 2, (a.alpha + b.alpha) / 2};
  };
  const Corner m01 = mid(c[0], c[1]), m02 = mid(c[0], c[2]), m12 = mid(c[1], c[2]);
  // Three corner pieces and the middle one; each is stored as a strip of its own.
  const Corner pieces[4][3] = {{c[0], m01, m02}, {m01, c[1], m12}, {m12, c[2], m02}, {m01, m12, m02}};
  for (const auto& p : pieces) {
    const std::uint32_t shared =
        Shadow_OutCode(p[0].u, p[0].v) & Shadow_OutCode(p[1].u, p[1].v) & Shadow_OutCode(p[2].u, p[2].v);
    if (shared != 0) continue;
    const float u[3] = {p[0].u, p[1].u, p[2].u}, v[3] = {p[0].v, p[1].v, p[2].v};
    // Pieces are split again at depths 0 and 1 and stored as they are at depth 2, so one triangle
    // yields at most 4 x 4 x 4 = 64 pieces.
    if (depth < 2 && Beyond(u, v)) {
      Subdivide(p, depth + 1);
    } else if (PutStrip(p)) {
      for (int k = 0; k < 3; ++k) Extend(p[k]);
    }
    // Stops when no further piece fits; the callers up the recursion meet the same test.
    if (m_Count > kShadowReceiverVertices - 3) return;
  }
}

bool CShadowReceiverGather::PutStrip(const Corner* c) {
  if (m_Count > kShadowReceiverVertices - 3) return false;
  // Both leading vertices carry the flag, so the third is the first to close a triangle.
  Store(c[0], kShadowStripStart);
  Store(c[1], kShadowStripStart);
  Store(c[2], 0);
  m_StripLength = 3;
  return true;
}

bool CShadowReceiverGather::PutOne(const Corner& c) {
  if (m_Count >= kShadowReceiverVertices) return false;
  Store(c, 0);
  ++m_StripLength;
  return true;
}

void CShadowReceiverGather::Store(const Corner& c, std::uint32_t flag) {
  Vector4 p = c.pos;
  std::memcpy(&p.w, &flag, 4);
  m_Positions[static_cast<std::size_t>(m_Count)] = p;
  m_TexCoords[static_cast<std::size_t>(m_Count)] = Vector4{c.u, c.v, 1.0f, c.alpha};
  ++m_Count;
}

void CShadowReceiverGather::Extend(const Corner& c) {
  m_Min = {std::min(m_Min.x, c.pos.x), std::min(m_Min.y, c.pos.y), std::min(m_Min.z, c.pos.z), 1.0f};
  m_Max = {std::max(m_Max.x, c.pos.x), std::max(m_Max.y, c.pos.y), std::max(m_Max.z, c.pos.z), 1.0f};
}

void CShadowReceiverGather::Sphere(Vector4* centre, float* radius) const {
  *centre = Vector4{(m_Min.x + m_Max.x) / 2, (m_Min.y + m_Max.y) / 2, (m_Min.z + m_Max.z) / 2, 1.0f};
  // With nothing gathered the bounds still hold their inverted start values, so Count() must be
  // above 0.
  const float dx = m_Max.x - m_Min.x, dy = m_Max.y - m_Min.y, dz = m_Max.z - m_Min.z;
  *radius = std::sqrt(dx * dx + dy * dy + dz * dz) / 2.0f;
}

std::vector<std::pair<int, int>> Shadow_CutBatches(const Vector4* positions, int count) {
  // The strips: each from a flagged vertex to the next, at least three vertices.
  std::vector<std::pair<int, int>> strips;
  for (int i = 0; i < count;) {
    int j = i + 1;
    while (j < count && FlagOf(positions[j]) == 0) ++j;
    // The second vertex of a strip carries the flag too.
    if (j == i + 1 && j < count) {
      ++j;
      while (j < count && FlagOf(positions[j]) == 0) ++j;
    }
    // A run too short for a triangle is left out, and the gap it leaves also ends the current
    // batch.
    if (j - i >= 3) strips.emplace_back(i, j - i);
    i = j;
  }
  std::vector<std::pair<int, int>> batches;
  for (const auto& [start, n] : strips) {
    // Strips join a batch when they follow it directly and fit: lengths 40, 30 and 10 give batches
    // of 70 and 10.
    if (!batches.empty() && batches.back().first + batches.back().second == start &&
        batches.back().second + n <= 75)
      batches.back().second += n;
    else
      batches.emplace_back(start, n);
  }
  return batches;
}

int Shadow_CountPacketRows(const Vector4* positions, int count) {
  return 6 * static_cast<int>(Shadow_CutBatches(positions, count).size()) + 1;
}
