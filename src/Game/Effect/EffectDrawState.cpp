// Setting and restoring the effects' drawing state.
#include "Game/Effect/EffectDrawState.h"

#include "Lib/Memory/GsMemoryMgr.h"

EffectDrawState::EffectDrawState(int zTest, int blend, bool alphaTest, bool simpleAddress)
    : m_nZTest(GsState_GetZTest()),
      m_nBlend(GsState_GetBlend()),
      m_bZWrite(GsState_IsZWrite()),
      m_bAlphaTest(GsState_IsAlphaTest()),
      m_bSimple(g_GsMemoryMgr.IsSimpleAddressCalc()),
      m_bSetSimple(simpleAddress) {
  // Textures made resident in simple address mode get their own blocks at once.
  if (m_bSetSimple) g_GsMemoryMgr.SetSimpleAddressCalc(true);
  GsState_SetAlphaTest(alphaTest);
  GsState_SetZTest(zTest);
  GsState_SetZWrite(false);
  GsState_SetBlend(blend);
}

EffectDrawState::~EffectDrawState() {
  GsState_SetZTest(m_nZTest);
  if (m_nBlend >= 0) GsState_SetBlend(m_nBlend);
  GsState_SetZWrite(m_bZWrite);
  GsState_SetAlphaTest(m_bAlphaTest);
  if (m_bSetSimple) g_GsMemoryMgr.SetSimpleAddressCalc(m_bSimple);
}
