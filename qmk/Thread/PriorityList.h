#pragma once
// The list of per-frame objects: nodes in ascending priority (equal priorities in the order of
// insertion), each updated once per frame. The game's one instance is the task list.
#include <cstdint>

class CPriorityNode {
 public:
  CPriorityNode() : m_pPrev(nullptr), m_pNext(nullptr), m_nPriority(0) {}
  // Does not unlink the node: its owner unlinks it first.
  virtual ~CPriorityNode() {}
  virtual void Update() {}

  CPriorityNode* m_pPrev;
  CPriorityNode* m_pNext;
  std::int32_t m_nPriority;
};

class CPriorityList : public CPriorityNode {
 public:
  CPriorityList() { Clear(); }
  ~CPriorityList() override { Clear(); }

  // Nothing for null or for a node already in this list. A negative priority keeps the node's own.
  void Insert(CPriorityNode* node, std::int32_t priority);
  // Works for whichever list holds the node; clears the node's links.
  static void Unlink(CPriorityNode* node);
  // Reads each node's successor before its update, so a node may unlink itself while it runs.
  void CallAll();
  // Back to empty; the former nodes' links are not touched.
  void Clear();

  CPriorityNode* GetFirst() const { return m_pNext; }
  const CPriorityNode* GetEnd() const { return &m_Sentinel; }

 private:
  CPriorityNode m_Sentinel;
};
