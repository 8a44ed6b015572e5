#pragma once
// The fog node: sends its fog colour and the micro fog range when it becomes the current fog.
#include <cstdint>

#include "Lib/HiG/HiGView.h"
#include "Lib/Scene/SceneNode.h"

// Its draw makes it the current fog of the model layer as well.
class CFogNode : public CSceneNode, public HiGViewFog {
 public:
  CFogNode();
  // Forgets the current fog node (and the model layer's current fog) when it is this one.
  ~CFogNode() override;
  void Draw() override;

  float FogNear() const override { return m_fNear; }
  float FogFar() const override { return m_fFar; }

  // The current fog node, or the default one.
  static CFogNode* GetCurrent();
  static void ResetCurrentForTest();

  std::uint8_t m_r, m_g, m_b, m_pad;
  float m_fNear;
  float m_fFar;
};
