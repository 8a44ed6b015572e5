/*
 * The list object itself is the head and m_Sentinel the end, so a linked node has a neighbour on
 * both sides and neither insertion nor unlinking needs a case for an empty list.
 */
#include "qmk/Thread/PriorityList.h"

void CPriorityList::Clear() {
  m_pPrev = nullptr;
  m_pNext = &m_Sentinel;
  m_nPriority = 0;
  m_Sentinel.m_pPrev = this;
  m_Sentinel.m_pNext = nullptr;
  m_Sentinel.m_nPriority = 0;
}

void CPriorityList::Insert(CPriorityNode* node, std::int32_t priority) {
  if (!node) return;
  for (CPriorityNode* p = m_pNext; p != &m_Sentinel; p = p->m_pNext) {
    if (p == node) return;
  }
  const std::int32_t effective = priority < 0 ? node->m_nPriority : priority;
  // Stops at the first higher priority: a new 2 in 1, 2, 3 goes between 2 and 3.
  CPriorityNode* at = m_pNext;
  while (at != &m_Sentinel && at->m_nPriority <= effective) at = at->m_pNext;
  node->m_pNext = at;
  node->m_pPrev = at->m_pPrev;
  at->m_pPrev->m_pNext = node;
  at->m_pPrev = node;
  node->m_nPriority = effective;
}

void CPriorityList::Unlink(CPriorityNode* node) {
  if (!node) return;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
  node->m_pPrev = nullptr;
  node->m_pNext = nullptr;
}

void CPriorityList::CallAll() {
  CPriorityNode* node = m_pNext;
  while (node && node != &m_Sentinel) {
    CPriorityNode* next = node->m_pNext;
    node->Update();
    node = next;
  }
}
