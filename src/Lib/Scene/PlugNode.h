#pragma once
// The plug node: a scene node holding a bare model object (no frame counter, no attachments) that it
// renders when drawn; the round keeps the shadow model object of its course and golfers in one.
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/Scene/SceneNode.h"

class CPlugNode : public CSceneNode {
 public:
  CPlugNode();
  ~CPlugNode() override;

  // Leaves the scene, then waits for deferred deletion.
  void Release() override;
  void Draw() override { m_Model.Render(); }

  CPlugObj* GetModel() { return &m_Model; }

  // Hands the built shadow data image over to the caller, who owns it from then on (MemFree); the
  // generator's output forgets it so that neither it nor the model object frees it. Null when none.
  void* TakeShadowData();

  CPlugShadowObj m_Model;
};
