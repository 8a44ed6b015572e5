#pragma once
// A vertex-array node of an effect with its blend flag: drawn additively without depth writes, or
// alpha-blended with the alpha test and depth writes; the drawing state is restored afterwards.
#include <cstdint>

#include "Lib/Scene/VertexArrayNode.h"

class CEffectVertexNode : public CVertexArrayNode {
 public:
  void Draw() override;

  std::uint8_t m_bBlend = 1;  // 1 additive, 0 alpha-blended
};

// Draws through the effects' additive state (depth test method 2, blend mode 4, no depth writes).
class EffectAdditiveScope {
 public:
  EffectAdditiveScope();
  ~EffectAdditiveScope();
  EffectAdditiveScope(const EffectAdditiveScope&) = delete;
  EffectAdditiveScope& operator=(const EffectAdditiveScope&) = delete;

 private:
  int m_nZTest;
  int m_nBlend;
  bool m_bZWrite;
};
