#pragma once
// Stand-in for the small draw node the round makes with its scene, until the camera library lands:
// a vector and a scale of 1.0.
#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

class DrawNodeVec : public CSceneNode {
 public:
  Vector4 m_vVector{0, 0, 0, 1};
  float m_fScale = 1.0f;
};
