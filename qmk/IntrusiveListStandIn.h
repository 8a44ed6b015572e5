#pragma once
// STAND-IN for the shell's intrusive list: the same shape (first two words of a node are its
// links; the list never allocates). Replace the include with "qmk/IntrusiveList.h" when it lands.
#include <cstdint>

struct CIntrusiveNode {
  CIntrusiveNode* next;
  CIntrusiveNode* prev;
};

class CIntrusiveList {
 public:
  CIntrusiveList() : m_pFirst(nullptr), m_pLast(nullptr), m_nCount(0) {}
  virtual ~CIntrusiveList() {}

  void AddTail(CIntrusiveNode* node) {
    node->next = nullptr;
    node->prev = m_pLast;
    if (m_pLast) m_pLast->next = node; else m_pFirst = node;
    m_pLast = node;
    ++m_nCount;
  }
  std::int32_t AddHead(CIntrusiveNode* node) {
    node->prev = nullptr;
    node->next = m_pFirst;
    if (m_pFirst) m_pFirst->prev = node; else m_pLast = node;
    m_pFirst = node;
    return ++m_nCount;
  }
  std::int32_t Remove(CIntrusiveNode* node) {
    if (node->prev) node->prev->next = node->next; else m_pFirst = node->next;
    if (node->next) node->next->prev = node->prev; else m_pLast = node->prev;
    return --m_nCount;
  }
  CIntrusiveNode* GetFirst() const { return m_pFirst; }
  CIntrusiveNode* GetLast() const { return m_pLast; }
  std::int32_t GetCount() const { return m_nCount; }

 private:
  CIntrusiveNode* m_pFirst;
  CIntrusiveNode* m_pLast;
  std::int32_t m_nCount;
};
