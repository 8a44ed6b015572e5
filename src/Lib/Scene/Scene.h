#pragma once
// The scene root and its per-frame walk: depth first, pre-order, with an explicit stack of 100
// entries; a deeper tree is cut for the frame with "CScene::Render() スタックオーバー\n".
#include "Lib/Scene/SceneNode.h"

class CScene {
 public:
  static constexpr int kStackSize = 100;

  CScene();
  virtual ~CScene() {}
  virtual void Render();

  static CScene* GetInstance();
  std::int32_t Add(CSceneNode* node) { return m_Root.AddChild(node); }
  void Clear() { m_Root.DetachChildren(); }
  CSceneNode* GetRoot() { return &m_Root; }

  CSceneNode m_Root;
};
