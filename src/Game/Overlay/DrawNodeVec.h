#pragma once
// A scene node that holds a position and a scale and draws nothing: an anchor for the round.
#include "Lib/Scene/SceneNode.h"

class DrawNodeVec : public CSceneNode {
 public:
  DrawNodeVec() : m_afVector{0.0f, 0.0f, 0.0f}, m_fScale(1.0f) {}
  void Draw() override {}

  float m_afVector[3];
  float m_fScale;
};
