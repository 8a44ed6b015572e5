#pragma once
// The base of every round effect: a scene node that shows by being attached under its parent node
// (the round's 3D world pass) and that the effect manager steps only while it is visible.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"

class CEFBaseCore : public CSceneNode {
 public:
  CEFBaseCore() = default;
  ~CEFBaseCore() override = default;

  virtual void Step() {}
  virtual const char* GetName() const { return "CEFBaseCore"; }
  virtual void Start() {}
  virtual void Stop() {}

  // Stores the flag and attaches the effect under its parent node (true) or detaches it (false).
  void SetVisible(bool visible);
  bool IsVisible() const { return m_bVisible != 0; }

  CSceneNode* m_pParentNode = nullptr;
  std::uint8_t m_bVisible = 0;
  std::int32_t m_nTypeId = -1;
};
