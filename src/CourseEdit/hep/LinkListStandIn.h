#pragma once
// Stand-in for the engine's doubly linked list (CLinkList with CLinkNode) until the engine library
// provides it; same operations and fields. Kept in its own namespace so that it can never be mixed up
// with the real class at link time.
#include <cstdint>

namespace hep_stand_in {

class CLinkNode {
public:
  CLinkNode() = default;
  CLinkNode(const CLinkNode&) = delete;
  CLinkNode& operator=(const CLinkNode&) = delete;
  virtual ~CLinkNode() = default;

  CLinkNode* m_pNext = nullptr;
  CLinkNode* m_pPrev = nullptr;
};

class CLinkList {
public:
  CLinkList() = default;
  CLinkList(const CLinkList&) = delete;
  CLinkList& operator=(const CLinkList&) = delete;
  virtual ~CLinkList() = default;

  void Init() { m_pHead = m_pTail = nullptr; m_nCount = 0; }

  // Null `after` inserts at the head.
  bool InsertAfter(CLinkNode* after, CLinkNode* node) {
    if (after) {
      node->m_pNext = after->m_pNext;
      node->m_pPrev = after;
      if (after->m_pNext) after->m_pNext->m_pPrev = node;
      after->m_pNext = node;
    } else {
      node->m_pPrev = nullptr;
      node->m_pNext = m_pHead;
      if (m_pHead) m_pHead->m_pPrev = node;
      m_pHead = node;
    }
    if (!m_pHead) m_pHead = node;
    if (!m_pTail) m_pTail = node;
    else if (m_pTail->m_pNext) m_pTail = m_pTail->m_pNext;
    ++m_nCount;
    return true;
  }

  bool Remove(CLinkNode* node) {
    if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
    if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
    if (m_pHead == node) m_pHead = node->m_pNext;
    if (m_pTail == node) m_pTail = node->m_pPrev;
    node->m_pNext = node->m_pPrev = nullptr;
    --m_nCount;
    return true;
  }

  void Clear() {
    while (m_pHead) Remove(m_pHead);
    Init();
  }

  void DeleteAll() {
    for (CLinkNode* node = m_pHead; node;) {
      CLinkNode* next = node->m_pNext;
      delete node;
      node = next;
    }
    Init();
  }

  CLinkNode* m_pHead = nullptr;
  CLinkNode* m_pTail = nullptr;
  int32_t m_nCount = 0;
};

}  // namespace hep_stand_in

using hep_stand_in::CLinkList;
using hep_stand_in::CLinkNode;
