// Scene-graph nodes: insertion among siblings by priority, removal and detaching.
#include "Lib/Scene/SceneNode.h"

// Keeps each node's children as a singly linked list in ascending priority, linked but not owned.
// AddChild picks the place once, at insertion, so a later SetPriority does not move the node. The
// parent pointer marks membership, and the removing methods clear it together with the next link
// so that the node can be added again.
CSceneNode::CSceneNode()
    : m_nPriority(128), m_pNext(nullptr), m_pParent(nullptr), m_pChild(nullptr), m_nChildCount(0) {}

CSceneNode::~CSceneNode() {
  if (m_pParent) m_pParent->RemoveChild(this);
  DetachChildren();
}

std::int32_t CSceneNode::AddChild(CSceneNode* child) {
  if (child == nullptr || child->m_pParent != nullptr || child == this) return m_nChildCount;
  if (m_pChild == nullptr) {
    child->m_pNext = nullptr;
    m_pChild = child;
  } else if (child->m_nPriority < m_pChild->m_nPriority) {
    child->m_pNext = m_pChild;
    m_pChild = child;
  } else {
    CSceneNode* at = m_pChild;
    if (child->m_nPriority == m_pChild->m_nPriority) {
      // After the run of siblings that share the first child's priority.
      while (at->m_pNext && at->m_pNext->m_nPriority == at->m_nPriority) at = at->m_pNext;
    } else {
      while (at->m_pNext && at->m_pNext->m_nPriority <= child->m_nPriority) at = at->m_pNext;
    }
    child->m_pNext = at->m_pNext;
    at->m_pNext = child;
  }
  child->m_pParent = this;
  return ++m_nChildCount;
}

void CSceneNode::RemoveChild(CSceneNode* child) {
  if (child == nullptr || child->m_pParent != this) return;
  // Walking the links rather than the nodes lets the first child be unlinked like the others.
  for (CSceneNode** link = &m_pChild; *link; link = &(*link)->m_pNext) {
    if (*link == child) {
      *link = child->m_pNext;
      --m_nChildCount;
      break;
    }
  }
  child->m_pParent = nullptr;
  child->m_pNext = nullptr;
}

void CSceneNode::SetParent(CSceneNode* parent) {
  if (parent) parent->AddChild(this);
}

void CSceneNode::Detach() {
  if (m_pParent) m_pParent->RemoveChild(this);
}

void CSceneNode::DetachChildren() {
  for (CSceneNode* child = m_pChild; child;) {
    // Read before the link is cleared, or the rest of the list would be lost.
    CSceneNode* next = child->m_pNext;
    child->m_pParent = nullptr;
    child->m_pNext = nullptr;
    child = next;
  }
  m_pChild = nullptr;
  m_nChildCount = 0;
}
