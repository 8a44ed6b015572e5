#pragma once
// The light node: a set of lights (ambient and nine light records, of which the first three reach
// the renderer) that its draw loads into the micro program's lighting rows when it is not the set
// loaded already.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

struct CLightRecord {
  Vector4 colour;
  Vector4 direction;
  Vector4 vector;  // kept for the callers; the renderer does not read it
  std::uint32_t word[2];
};

class CLightNode : public CSceneNode {
 public:
  static constexpr int kLights = 9;
  // Lights 0-2 are loaded; the others are kept for the callers.
  static constexpr int kLoadedLights = 3;

  CLightNode();
  // Forgets being the current light set.
  ~CLightNode() override;

  void Reset();
  // The draw slot: loads the lights unless this is the current light set.
  void Draw() override { MakeCurrent(); }
  void MakeCurrent();

  // The next MakeCurrent of any light node loads its lights again: after the light values changed,
  // after drawing with other lights, and after every packet kick.
  static void ForgetCurrent();
  static CLightNode* GetCurrent();

  std::uint8_t m_bFlag[3];
  Vector4 m_vAmbient;
  CLightRecord m_Light[kLights];
};
