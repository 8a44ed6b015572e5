#pragma once
// A number centred on the screen position of a point of the hole (the route lengths).
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "qmk/console/VuMath.h"

class HoleEditLabelOverlay : public CSceneNode {
 public:
  // Copies at most 255 characters of text.
  void Set(const char* text, const Vector4& point, std::int32_t offsetY);
  void Draw() override;

  char m_szText[256] = {};
  Vector4 m_vPos{0, 0, 0, 1};
  std::int32_t m_nOffsetY = 0;

 private:
  CPrimitiveNode m_Text;
};