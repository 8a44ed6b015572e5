#pragma once
// The plug node: a scene node holding a bare model object (no frame counter, no attachments) that it
// renders when drawn; the round keeps the shadow model object of its course and golfers in one.
#include "Lib/HiG/PlugObj.h"
#include "Lib/Scene/SceneNode.h"

class CPlugNode : public CSceneNode {
 public:
  CPlugNode();
  ~CPlugNode() override;

  // Leaves the scene, then waits for deferred deletion.
  void Release() override;
  void Draw() override { m_Model.Render(); }

  CPlugObj* GetModel() { return &m_Model; }

  CPlugObj m_Model;
};
