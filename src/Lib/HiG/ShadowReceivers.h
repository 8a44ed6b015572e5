#pragma once
// The receiver strips of a texture-shadow group: receiver triangles under the shadow, gathered as
// strips of positions (x, y, z, flag word) and texture coordinates (u, v, 1.0, alpha), at most 5,000
// vertices; triangles outside the texture or the depth range are dropped, triangles reaching far
// beyond it are split. And the cutting of the strips into batches of the group's packet.
#include <cstdint>
#include <utility>
#include <vector>

#include "qmk/console/VuMath.h"

constexpr int kShadowReceiverVertices = 5000;
constexpr std::uint32_t kShadowStripStart = 0x8000;

class CShadowReceiverGather {
 public:
  CShadowReceiverGather();

  // One source vertex: its position, texture coordinate (u, v), alpha and depth along the light; a
  // restart vertex begins a source strip and closes no triangle.
  void AddVertex(const Vector4& position, float u, float v, float alpha, float depth, bool restart);
  // A new shape or model starts: the open strip closes and no triangle reaches back.
  void NewSource() {
    m_Open = false;
    m_InStrip = 0;
  }

  int Count() const { return m_Count; }
  const Vector4* Positions() const { return m_Positions.data(); }
  const Vector4* TexCoords() const { return m_TexCoords.data(); }
  // Minimum and maximum of the corners of the stored triangles (valid when Count() > 0).
  const Vector4& BoundsMin() const { return m_Min; }
  const Vector4& BoundsMax() const { return m_Max; }
  // Centre and radius (half the diagonal) of the bounds.
  void Sphere(Vector4* centre, float* radius) const;

 private:
  struct Corner {
    Vector4 pos;  // x, y, z
    float u, v, alpha;
  };
  void Triangle(const Corner* c, float depth);
  void Subdivide(const Corner* c, int depth);
  bool PutStrip(const Corner* c);
  bool PutOne(const Corner& c);
  void Extend(const Corner& c);
  void Store(const Corner& c, std::uint32_t flag);

  std::vector<Vector4> m_Positions;
  std::vector<Vector4> m_TexCoords;
  int m_Count;
  Corner m_Last[3];
  int m_InStrip;  // source vertices of the current shape
  bool m_Open;
  int m_StripLength;  // vertices of the open output strip
  Vector4 m_Min, m_Max;
};

// Out-code of a texture coordinate: u < 0 -> 1, u > 1 -> 2, v < 0 -> 4, v > 1 -> 8.
std::uint32_t Shadow_OutCode(float u, float v);
// Depth out-code: depth < -5 -> 0x10, depth > 200 -> 0x20.
std::uint32_t Shadow_DepthCode(float depth);

// The batches of whole strips (each at most 75 vertices): first vertex and count of each.
std::vector<std::pair<int, int>> Shadow_CutBatches(const Vector4* positions, int count);
// Rows of the group's packet: 6 a batch plus 1.
int Shadow_CountPacketRows(const Vector4* positions, int count);
