#pragma once
// The fog node: sends its fog colour and the micro fog range when it becomes the current fog.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"

class CFogNode : public CSceneNode {
 public:
  CFogNode();
  // Forgets the current fog node when it is this one.
  ~CFogNode() override;
  void Draw() override;

  // The current fog node, or the default one.
  static CFogNode* GetCurrent();
  static void ResetCurrentForTest();

  std::uint8_t m_r, m_g, m_b, m_pad;
  float m_fNear;
  float m_fFar;
};
