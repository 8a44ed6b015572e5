/*
 * Prepares the result record for a query and answers which triangles the query has to pass over.
 */
#include "Lib/Collision/CollisionResult.h"

// Every prepared result points at these same two arrays, so a query on one overwrites the leaves
// and candidates left by another.
COctreeNode* g_CollisionLeaves[kLeafCapacity];
CCollisionPart* g_CollisionCandidates[kCandidateCapacity];

void CCollisionResult::Init() {
  m_distance = kNoHit;
  m_attribute = 0;
  m_hasColour = 0;
  m_part = nullptr;
  m_triangle = kNoTriangle;
  m_leafCount = 0;
  m_candidateCount = 0;
}

bool CCollisionResult::IsIgnored(const CCollisionPart* part, std::uint32_t slot) const {
  // Both lists end at their first empty entry, so anything stored after a gap is not seen.
  for (int e = 0; e < kIgnoreEntries && m_ignoreParts[e] != nullptr; ++e) {
    if (m_ignoreParts[e] != part) continue;
    for (int i = 0; i < kIgnoreSlots && m_ignoreTriangles[e][i] != kNoTriangle; ++i) {
      if (m_ignoreTriangles[e][i] == slot) return true;
    }
  }
  return false;
}

void CollisionHits_Clear(CCollisionResult& result) {
  for (int e = 0; e < kIgnoreEntries; ++e) {
    result.m_ignoreParts[e] = nullptr;
    for (int i = 0; i < kIgnoreSlots; ++i) result.m_ignoreTriangles[e][i] = kNoTriangle;
  }
}

void CollisionResult_Prepare(CCollisionResult& result) {
  result.Init();
  result.m_leaves = g_CollisionLeaves;
  result.m_candidates = g_CollisionCandidates;
  result.m_name = "default";
  CollisionHits_Clear(result);
}
