#pragma once
// Stand-in until the platform layer's intrusive list lands: a list of caller-owned records that
// carry their own two links; it never allocates or frees a node.
#include <cstdint>

struct CIntrusiveNode {
  CIntrusiveNode* m_pNext = nullptr;
  CIntrusiveNode* m_pPrev = nullptr;
};

class CIntrusiveList {
 public:
  virtual ~CIntrusiveList() {}

  void AddTail(CIntrusiveNode* node) {
    node->m_pNext = nullptr;
    node->m_pPrev = m_pLast;
    if (m_pLast)
      m_pLast->m_pNext = node;
    else
      m_pFirst = node;
    m_pLast = node;
    ++m_nCount;
  }
  std::int32_t Remove(CIntrusiveNode* node) {
    if (node->m_pPrev)
      node->m_pPrev->m_pNext = node->m_pNext;
    else
      m_pFirst = node->m_pNext;
    if (node->m_pNext)
      node->m_pNext->m_pPrev = node->m_pPrev;
    else
      m_pLast = node->m_pPrev;
    return --m_nCount;
  }

  CIntrusiveNode* m_pFirst = nullptr;
  CIntrusiveNode* m_pLast = nullptr;
  std::int32_t m_nCount = 0;
};
