#pragma once
// The hole editor as its overlays and resources see it, over the model-draw harness: the harness's
// camera and 3D layer, and nothing else unless a test overrides it.
#include <cstdint>

#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "ModelDrawEnv.h"

class HoleEditViewStub : public HoleEditOverlayView {
 public:
  explicit HoleEditViewStub(support::ModelDrawEnv& env) : m_Env(env) {}
  const CCamera* ViewCamera() const override { return &m_Env.Camera(); }
  TexRecord* MenuTexture(std::int32_t) const override { return nullptr; }
  CLightNode* LightSet(std::int32_t) const override { return nullptr; }
  CFogNode* Fog(std::int32_t) const override { return nullptr; }
  CPriorityList* FrameList() const override { return nullptr; }
  CSceneNode* Layer3d() const override { return &m_Env.CameraNode(); }
  HoleEditGridOverlay* GridOverlay(std::int32_t) const override { return nullptr; }
  HoleEditCursor* Cursor(std::int32_t) const override { return nullptr; }

 protected:
  support::ModelDrawEnv& m_Env;
};
