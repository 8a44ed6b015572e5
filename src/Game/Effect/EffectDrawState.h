#pragma once
// The drawing state an effect sets around its nodes (depth test method, blend mode, depth writes, the
// alpha test and optionally the texture memory's simple address mode), put back when the scope ends.
#include <cstdint>

#include "Lib/HiG/GsState.h"

// Depth test methods the effects use.
enum : int { EFFECT_ZTEST_ALWAYS = 1, EFFECT_ZTEST_GEQUAL = 2 };

class EffectDrawState {
 public:
  EffectDrawState(int zTest, int blend, bool alphaTest, bool simpleAddress = false);
  ~EffectDrawState();
  EffectDrawState(const EffectDrawState&) = delete;
  EffectDrawState& operator=(const EffectDrawState&) = delete;

 private:
  int m_nZTest;
  int m_nBlend;
  bool m_bZWrite;
  bool m_bAlphaTest;
  bool m_bSimple;
  bool m_bSetSimple;
};
