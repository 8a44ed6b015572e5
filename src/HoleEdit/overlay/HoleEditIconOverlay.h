#pragma once
// One of the editor's menu pictures in a callout above a point (surface or object name).
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "qmk/console/VuMath.h"

class HoleEditIconOverlay : public CSceneNode {
 public:
  void Set(std::int32_t texture, const Vector4& point, std::int32_t offsetY);
  void Draw() override;

  std::int32_t m_nTexture = 0;
  std::int32_t m_nOffsetY = 0;
  Vector4 m_vPos{0, 0, 0, 1};

 private:
  CPrimitiveNode m_Picture;
  CPrimitiveNode m_Leader;
};
