#pragma once
// A list of caller-owned records whose first two words are the links. The list never allocates or
// frees a node; it holds the emulated console threads and lists of the sound module.
#include <cstdint>

struct CIntrusiveNode {
  CIntrusiveNode* next;
  CIntrusiveNode* prev;
};

class CIntrusiveList {
 public:
  CIntrusiveList() : m_pFirst(nullptr), m_pLast(nullptr), m_nCount(0) {}
  // Nodes are not touched.
  virtual ~CIntrusiveList() {}

  void AddTail(CIntrusiveNode* node);
  std::int32_t AddHead(CIntrusiveNode* node);
  // Links the neighbours past the node; the node's own links stay as they were.
  std::int32_t Remove(CIntrusiveNode* node);

  CIntrusiveNode* GetFirst() const { return m_pFirst; }
  CIntrusiveNode* GetLast() const { return m_pLast; }
  std::int32_t GetCount() const { return m_nCount; }

 private:
  CIntrusiveNode* m_pFirst;
  CIntrusiveNode* m_pLast;
  std::int32_t m_nCount;
};
