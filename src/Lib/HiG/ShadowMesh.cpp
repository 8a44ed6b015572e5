// The triangle list of a shadow data image, from a model's strips.
#include "Lib/HiG/ShadowMesh.h"

#include "qmk/qmkBase/DebugPrint.h"

// Collects triangles from strip vertices into the caller's arrays. AddVertex slides a window of
// three positions, and once the window is full it welds the corners and stores a triangle of
// 16-bit indices. BeginShape must come before each shape's vertices, as it moves the start of the
// weld search.
CShadowMesh::CShadowMesh(Vector4* vertices, ObbTriangle* triangles)
    : m_Vertices(vertices),
      m_Triangles(triangles),
      m_VertexCount(0),
      m_TriangleCount(0),
      m_ShapeStart(0),
      m_Last{},
      m_InStrip(0),
      m_Parity(0) {}

void CShadowMesh::BeginShape() {
  m_ShapeStart = m_VertexCount;
  m_InStrip = 0;
  m_Parity = 0;
}

std::uint16_t CShadowMesh::Weld(const Vector4& p) {
  for (int i = m_ShapeStart; i < m_VertexCount; ++i) {
    const Vector4& q = m_Vertices[i];
    // Welding needs exact equality in all four components, so nearly equal corners stay separate.
    if (q.x == p.x && q.y == p.y && q.z == p.z && q.w == p.w) return static_cast<std::uint16_t>(i);
  }
  m_Vertices[m_VertexCount] = p;
  return static_cast<std::uint16_t>(m_VertexCount++);
}

bool CShadowMesh::AddVertex(const Vector4& position, bool restart) {
  if (Full()) return false;
  if (restart) m_Parity = 0;
  m_Last[0] = m_Last[1];
  m_Last[1] = m_Last[2];
  m_Last[2] = position;
  ++m_InStrip;
  if (restart || m_InStrip < 3) return true;
  // Near the vertex limit the triangle is dropped but the walk goes on.
  if (m_VertexCount >= kShadowMeshVertexLimit) return true;
  const std::uint16_t a = Weld(m_Last[0]), b = Weld(m_Last[1]), c = Weld(m_Last[2]);
  ObbTriangle& t = m_Triangles[m_TriangleCount++];
  t.reserved = 1;
  // Strip triangles alternate in winding, so odd ones are stored reversed to face the same way.
  if (m_Parity == 0) {
    t.v[0] = a, t.v[1] = b, t.v[2] = c;
  } else {
    t.v[0] = c, t.v[1] = b, t.v[2] = a;
  }
  t.link = 0;
  m_Parity ^= 1;
  if (Full()) {
    DebugPrintf("!!!polygon over<%d>\n", m_TriangleCount);
    return false;
  }
  return true;
}
