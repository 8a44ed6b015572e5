/*
 * Sets up, resets and frees the run-time records of a collision component. A flag in each record
 * tells whether its arrays lie in a loaded image or belong to the record, and Release deletes them
 * only in the second case.
 */
#include "Lib/Collision/CollisionPart.h"

#include <cstring>

CCollisionPart::CCollisionPart() {
  m_vertices = nullptr;
  m_uvs = nullptr;
  m_indices = nullptr;
  m_triAttrs = nullptr;
  m_runtime = nullptr;
  m_inImage = 0;
  Zero();
}

CCollisionPart::~CCollisionPart() { Release(); }

// Pointers are dropped here without being freed, so a part that owns arrays must go through
// Release first.
void CCollisionPart::Zero() {
  Vec4Pair_Init(m_local.m_min, m_local.m_max);
  Vec4Pair_Init(m_world.m_min, m_world.m_max);
  m_vertexCount = m_triangleCount = m_indexCount = 0;
  m_one = 0.0f;
  m_hasHeightMap = m_moving = m_collidable = m_inImage = m_reserved100 = m_exclusion = 0;
  m_instance = nullptr;
  m_current = m_previous = nullptr;
  m_reserved116[0] = m_reserved116[1] = 0;
  m_runtime = nullptr;
  m_name = nullptr;
  m_vertices = nullptr;
  m_uvs = nullptr;
  m_indices = nullptr;
  m_triAttrs = nullptr;
  m_blockSize = 0;
  m_octree.Reset();
  m_heightMap.Clear();
}

void CCollisionPart::ResetRecord() {
  Zero();
  m_hasHeightMap = 1;
  m_collidable = 1;
  m_one = 1.0f;
}

void CCollisionPart::Release() {
  if (m_inImage == 0) {
    delete[] m_vertices;
    delete[] m_uvs;
    delete[] m_indices;
  }
  m_vertices = nullptr;
  m_uvs = nullptr;
  m_indices = nullptr;
  m_triAttrs = nullptr;
  m_vertexCount = m_triangleCount = m_indexCount = 0;
  ::operator delete(m_runtime);
  m_runtime = nullptr;
  m_reserved116[0] = m_reserved116[1] = 0;
  m_octree.Reset();
  m_heightMap.Clear();
}

void CCollisionAttr::Clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void CCollisionAttr::Release() {
  // The record has no constructor, so this pointer and flag must have been set or cleared before
  // the call.
  if (m_colourMap != nullptr && m_inImage == 0) delete[] m_colourMap;
  Clear();
}
