/*
 * Links and unlinks nodes at constant cost, keeping both end pointers and the count in step.
 */
#include "qmk/Thread/IntrusiveList.h"

void CIntrusiveList::AddTail(CIntrusiveNode* node) {
  node->next = nullptr;
  node->prev = m_pLast;
  if (m_pLast) {
    m_pLast->next = node;
  } else {
    m_pFirst = node;
  }
  m_pLast = node;
  ++m_nCount;
}

std::int32_t CIntrusiveList::AddHead(CIntrusiveNode* node) {
  node->next = m_pFirst;
  node->prev = nullptr;
  if (m_pFirst) {
    m_pFirst->prev = node;
  } else {
    m_pLast = node;
  }
  m_pFirst = node;
  return ++m_nCount;
}

std::int32_t CIntrusiveList::Remove(CIntrusiveNode* node) {
  // A missing neighbour means the node is that end of the list, so the end pointer moves instead.
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    m_pFirst = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    m_pLast = node->prev;
  }
  return --m_nCount;
}
