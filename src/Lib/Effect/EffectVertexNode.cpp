// The effects' drawing states around a vertex-array node.
#include "Lib/Effect/EffectVertexNode.h"

#include "Lib/HiG/GsState.h"

namespace {
constexpr int kBlendAlpha = GS_BLEND_ALPHA;
constexpr int kBlendAdd = GS_BLEND_ADD_ALPHA;
constexpr int kZTestGreaterEqual = 2;
}  // namespace

// The depth test, blend mode, alpha test and depth writes are read first and put back after the
// base class has drawn, so whatever is drawn next sees the caller's state.
void CEffectVertexNode::Draw() {
  const int zTest = GsState_GetZTest();
  const int blend = GsState_GetBlend();
  const bool alphaTest = GsState_IsAlphaTest();
  const bool zWrite = GsState_IsZWrite();
  GsState_SetZTest(kZTestGreaterEqual);
  if (m_bBlend) {
    GsState_SetBlend(kBlendAdd);
    GsState_SetAlphaTest(false);
    GsState_SetZWrite(false);
  } else {
    GsState_SetBlend(kBlendAlpha);
    GsState_SetAlphaTest(true);
    GsState_SetZWrite(true);
  }
  CVertexArrayNode::Draw();
  GsState_SetZTest(zTest);
  // A negative saved mode is not passed back to the setter; the blend chosen above then stays in
  // force.
  if (blend >= 0) GsState_SetBlend(blend);
  GsState_SetAlphaTest(alphaTest);
  GsState_SetZWrite(zWrite);
}

// The initialisers read the caller's state before the body changes it. The alpha test is left as
// the caller set it.
EffectAdditiveScope::EffectAdditiveScope()
    : m_nZTest(GsState_GetZTest()), m_nBlend(GsState_GetBlend()), m_bZWrite(GsState_IsZWrite()) {
  GsState_SetZTest(kZTestGreaterEqual);
  GsState_SetBlend(kBlendAdd);
  GsState_SetZWrite(false);
}

EffectAdditiveScope::~EffectAdditiveScope() {
  GsState_SetZTest(m_nZTest);
  if (m_nBlend >= 0) GsState_SetBlend(m_nBlend);
  GsState_SetZWrite(m_bZWrite);
}
