/*
 * Copies part names and moving flags out of a collision component for lookup by index, and keeps a
 * pointer to that component so that parts and their matrices are reached in place. Until Fill has
 * set the owner, the part lookups return null and the matrix setters do nothing. Names and owner
 * are borrowed pointers, so the component must outlive its use here.
 */
#include "Lib/Collision/PartTable.h"

#include <strings.h>

#include "Lib/Collision/CollisionComponent.h"

void CPartTable::Init() {
  m_count = 0;
  for (const char*& name : m_names) name = nullptr;
  m_owner = nullptr;
}

void CPartTable::Fill(CCollisionComponent* component) {
  if (component == nullptr) return;
  // The count must stay below kCapacity: 255 parts are accepted, while 256 are refused and leave
  // the count at 0.
  if (component->m_partCount >= kCapacity) {
    m_count = 0;
    return;
  }
  m_count = component->m_partCount;
  for (int i = 0; i < m_count; ++i) {
    m_names[i] = component->m_parts[i].m_name;
    m_moving[i] = component->m_parts[i].m_moving ? 1 : 0;
  }
  m_owner = component;
}

CCollisionPart* CPartTable::GetPart(int n) const {
  if (m_owner == nullptr || n < 0 || n >= m_owner->m_partCount) return nullptr;
  return &m_owner->m_parts[n];
}

void CPartTable::SetCurrentMatrix(int n, Matrix4* matrix) {
  if (CCollisionPart* part = GetPart(n)) part->m_current = matrix;
}

Matrix4* CPartTable::GetCurrentMatrix(int n) const {
  const CCollisionPart* part = GetPart(n);
  return part ? part->m_current : nullptr;
}

void CPartTable::SetPreviousMatrix(int n, Matrix4* matrix) {
  if (CCollisionPart* part = GetPart(n)) part->m_previous = matrix;
}

CCollisionPart* CPartTable::FindPart(const char* name) const {
  if (name == nullptr || m_owner == nullptr || m_owner->m_partCount <= 0) return nullptr;
  for (int i = 0; i < m_owner->m_partCount; ++i) {
    const char* partName = m_owner->m_parts[i].m_name;
    if (partName != nullptr && strcasecmp(partName, name) == 0) return &m_owner->m_parts[i];
  }
  return nullptr;
}
