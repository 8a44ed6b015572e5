// The course's boundary walls: kept quads and the moving-sphere test against them.
#include "Game/Course/BoundaryWalls.h"

#include <algorithm>

// Keeps its own heap copy of the wall quads and runs a moving sphere past each of them with one
// shared result.
CBoundaryWalls::~CBoundaryWalls() { Release(); }

void CBoundaryWalls::SetWalls(const WallQuad* quads, int count) {
  // The old walls are freed before the copy, so quads must not point into the array already held.
  Release();
  if (count <= 0) return;
  m_pWalls = new WallQuad[count];
  std::copy(quads, quads + count, m_pWalls);
  m_nCount = count;
}

void CBoundaryWalls::Release() {
  delete[] m_pWalls;
  m_pWalls = nullptr;
  m_nCount = 0;
}

bool CBoundaryWalls::HitTest(const CSphere& sphere, const CSegmentPtrs& move,
                             CCollisionResult& result) const {
  if (m_pWalls == nullptr || m_nCount == 0) return false;
  for (int i = 0; i < m_nCount; ++i) WallQuad_TestSphere(m_pWalls[i], sphere, move, result);
  return result.m_distance != kNoHit;
}
