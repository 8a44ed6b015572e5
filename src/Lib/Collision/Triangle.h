#pragma once
// The two triangle tests behind every collision query: a sphere swept along a segment and a plain
// segment. Each records a hit into the result only when it is strictly nearer than the result's
// current distance.
#include "Lib/Collision/CollisionResult.h"

// Three vertices in the order of the part's index array.
struct CTriangle {
  const Vector4* m_vertex[3];
  // Vertex k (0, 1, 2); any other index gives V0.
  const Vector4& Vertex(int k) const { return (k == 1 || k == 2) ? *m_vertex[k] : *m_vertex[0]; }
};

bool Triangle_TestSphere(const CTriangle& triangle, const CSphere& sphere, const CSegment& segment,
                         CCollisionResult& result);
bool Triangle_TestSegment(const CTriangle& triangle, const CSegment& segment, CCollisionResult& result);
