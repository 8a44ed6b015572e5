#pragma once
// One line strip through points of the hole in one colour: the object tool's box round an object
// and the route from the tee over the targets to the pin.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

class CVertexArrayNode;

class HoleEditStripOverlay : public CSceneNode {
 public:
  static constexpr std::int32_t kMaxPoints = 20;

  HoleEditStripOverlay();
  ~HoleEditStripOverlay() override;
  HoleEditStripOverlay(const HoleEditStripOverlay&) = delete;
  HoleEditStripOverlay& operator=(const HoleEditStripOverlay&) = delete;

  // The first count points (2 to kMaxPoints; fewer draw nothing) and the colour of every vertex.
  void Set(const Vector4* points, std::int32_t count, const std::uint8_t rgba[4]);
  void Draw() override;

  Vector4 m_vPoint[kMaxPoints] = {};
  std::int32_t m_nCount = 0;
  std::uint8_t m_ucColor[4] = {255, 255, 255, 128};

 private:
  // Two banks, so a draw never rewrites what the previous draw sent.
  CVertexArrayNode* m_pLines[2] = {};
  std::int32_t m_nBank = 0;
};
