#pragma once
// The versus introduction's stormy background: speed lines rushing at the camera, two cloud layers
// drifting at their own speeds and twenty lightning bolts flashing up and fading.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "qmk/console/VuMath.h"

class CVsThunder;
struct TexRecord;

struct VsStreak {
  std::int32_t delay;  // frames until it starts
  std::int32_t life;   // frames left while it runs
  Vector4 velocity;
  Vector4 position;
};

class CVsBack : public CSceneNode {
 public:
  static constexpr int kStreaks = 20;
  static constexpr int kBolts = 20;

  // Builds the node tree under `layer`; the bolts face the view point.
  CVsBack(CSceneNode* layer, const Vector4& view);
  ~CVsBack() override;

  // One frame of the streaks, the clouds and the bolts.
  void Update();
  // Takes its nodes out of the scene.
  void DetachNodes();

  // A cloud layer's scroll offset after one more frame.
  static float NextCloudOffset(int layer, float offset);

  CBlendStateNode m_BlendA;
  CBlendStateNode m_BlendB;
  CDepthStateNode m_Depth[2];
  CVertexArrayNode m_Lines;
  CVertexArrayNode m_Clouds;
  TexRecord* m_apTexture[4] = {};
  VsStreak m_aStreak[kStreaks] = {};
  float m_afCloud[2] = {};
  CVsThunder* m_apBolt[kBolts] = {};

 private:
  void StepStreak(int i);
  void PlaceClouds();
  void NewBoltEnds(CVsThunder& bolt);
};
