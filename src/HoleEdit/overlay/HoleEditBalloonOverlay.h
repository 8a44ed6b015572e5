#pragma once
// A number in a callout above a point (the height read-out).
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "qmk/console/VuMath.h"

class HoleEditBalloonOverlay : public CSceneNode {
 public:
  void Set(const char* text, const Vector4& point);
  void Draw() override;

  char m_szText[256] = {};
  Vector4 m_vPos{0, 0, 0, 1};

 private:
  CPrimitiveNode m_Text;
  CPrimitiveNode m_Leader;
};
