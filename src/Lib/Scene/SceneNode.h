#pragma once
// The scene-graph node: a place among siblings ordered by priority (ascending, equal priorities in
// the order of insertion), a parent and a first child, and the draw operation the scene walk calls.
#include <cstdint>

#include "Lib/Scene/DeferredDelete.h"

class CSceneNode : public CDeferredDelete {
 public:
  CSceneNode();
  // Leaves its parent's child list and detaches its children.
  ~CSceneNode() override;

  virtual void Draw() {}
  // The second per-node hook; nothing in the engine uses it.
  virtual void Hook() {}

  void SetPriority(std::int32_t priority) { m_nPriority = priority; }
  std::int32_t GetPriority() const { return m_nPriority; }
  CSceneNode* GetParent() const { return m_pParent; }
  CSceneNode* GetChild() const { return m_pChild; }
  CSceneNode* GetNext() const { return m_pNext; }
  std::int32_t GetChildCount() const { return m_nChildCount; }

  // Ignored for a child that has a parent already or is this node; returns the child count.
  std::int32_t AddChild(CSceneNode* child);
  void RemoveChild(CSceneNode* child);
  void SetParent(CSceneNode* parent);
  void Detach();
  void DetachChildren();

  std::int32_t m_nPriority;
  CSceneNode* m_pNext;
  CSceneNode* m_pParent;
  CSceneNode* m_pChild;
  std::int32_t m_nChildCount;
};
