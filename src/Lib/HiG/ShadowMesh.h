#pragma once
// The triangle list a shadow data image is built from: the strips of a model's shapes read vertex by
// vertex, corners welded within each shape, into scratch arrays of 12,000 vertices and 25,000
// triangles that are never written past.
#include <cstdint>

#include "Lib/HiG/ObbGen.h"
#include "qmk/console/VuMath.h"

constexpr int kShadowMeshVertices = 12000;
constexpr int kShadowMeshTriangles = 25000;
// A triangle is closed only while fewer vertices than this are stored (room for its three corners).
constexpr int kShadowMeshVertexLimit = 11997;

class CShadowMesh {
 public:
  // The arrays belong to the caller (kShadowMeshVertices and kShadowMeshTriangles entries).
  CShadowMesh(Vector4* vertices, ObbTriangle* triangles);

  // A new shape: corners are welded only to the vertices stored since.
  void BeginShape();
  // A new vertex group: its first triangle reaches back to no earlier vertex.
  void NewStrip() {
    m_InStrip = 0;
    m_Parity = 0;
  }
  // One vertex of a strip; a restart vertex closes no triangle. False once the walk must stop (the
  // 25,000th triangle was stored; its message has been printed).
  bool AddVertex(const Vector4& position, bool restart);

  int VertexCount() const { return m_VertexCount; }
  int TriangleCount() const { return m_TriangleCount; }
  bool Full() const { return m_TriangleCount >= kShadowMeshTriangles; }

 private:
  std::uint16_t Weld(const Vector4& p);

  Vector4* m_Vertices;
  ObbTriangle* m_Triangles;
  int m_VertexCount;
  int m_TriangleCount;
  int m_ShapeStart;
  Vector4 m_Last[3];
  int m_InStrip;
  int m_Parity;
};
