/*
 * Each number is the position of a node in one allocated array; free nodes are linked in a list,
 * and a node whose prev points to itself is in use.
 */
#include "qmk/Thread/IndexPool.h"

#include <cstdlib>

bool CIndexPool::Create(std::uint32_t n) {
  Destroy();
  // At least one node is allocated, so n = 0 gives a valid empty pool and null can only mean
  // failure.
  m_pSlots = static_cast<CIntrusiveNode*>(std::calloc(n ? n : 1, sizeof(CIntrusiveNode)));
  if (!m_pSlots) return false;
  m_nSize = n;
  for (std::uint32_t i = 0; i < n; ++i) m_FreeList.AddTail(&m_pSlots[i]);
  m_nHighest = 0;
  m_nFree = static_cast<std::uint32_t>(m_FreeList.GetCount());
  return true;
}

void CIndexPool::Destroy() {
  while (m_FreeList.GetFirst()) m_FreeList.Remove(m_FreeList.GetFirst());
  // The list is empty by now and keeps no pointer into the freed array.
  std::free(m_pSlots);
  m_pSlots = nullptr;
  m_nSize = m_nFree = m_nHighest = 0;
}

std::int32_t CIndexPool::Alloc() {
  CIntrusiveNode* node = m_FreeList.GetFirst();
  if (!node) return -1;
  m_FreeList.Remove(node);
  node->next = node->prev = node;  // marks the number as handed out
  m_nFree = static_cast<std::uint32_t>(m_FreeList.GetCount());
  auto index = static_cast<std::uint32_t>(node - m_pSlots);
  if (index > m_nHighest) m_nHighest = index;
  return static_cast<std::int32_t>(index);
}

void CIndexPool::Free(std::uint32_t index) {
  if (index >= m_nSize) return;
  CIntrusiveNode* node = &m_pSlots[index];
  if (node->prev != node) return;  // already free: not put on the list twice
  m_FreeList.AddHead(node);
  m_nFree = static_cast<std::uint32_t>(m_FreeList.GetCount());
}
