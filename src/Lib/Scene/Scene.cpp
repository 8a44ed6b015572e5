// The scene root and its depth-first walk.
#include "Lib/Scene/Scene.h"

#include "qmk/qmkBase/qmkDebug.h"

// Draws a node tree depth first from the root member, a node before its children, with the stack
// keeping the parents to return to.
CScene::CScene() { m_Root.SetPriority(-99999); }

CScene* CScene::GetInstance() {
  static CScene scene;
  return &scene;
}

void CScene::Render() {
  CSceneNode* stack[kStackSize];
  int depth = 0;
  CSceneNode* node = &m_Root;
  for (;;) {
    node->Draw();
    if (node->GetChild()) {
      if (depth >= kStackSize) {
        DebugPrintf("CScene::Render() スタックオーバー\n");
        return;
      }
      stack[depth++] = node;
      node = node->GetChild();
      continue;
    }
    // Climbs until a node has a next sibling; an empty stack here ends the walk.
    while (node->GetNext() == nullptr) {
      if (depth == 0) return;
      node = stack[--depth];
    }
    node = node->GetNext();
  }
}
