#pragma once
// An actor of the story: a model placed on the stage by position and rotation, or at one of the
// stage's named positions, playing the animations the script queues.
#include <cstdint>

#include "Lib/Scene/ModelNode.h"

class CScenarioModel : public CModelNodeEx {
 public:
  CScenarioModel();
  ~CScenarioModel() override;

  // p = -1 clears the stored position and rotation; otherwise copies stage position p.
  void SetPositionIndex(int p);
  // The matrix from scale, rotation (Z, then Y, then X) and translation.
  void RebuildTransform();

  std::int32_t m_nPosIndex = -1;
  Vector4 m_vPos{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vRot{0.0f, 0.0f, 0.0f, 1.0f};
  std::int32_t m_nLoopCount = 0;
  std::int32_t m_nAnimId = -1;
};
