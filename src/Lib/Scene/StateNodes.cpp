// The draw operations of the drawing-state nodes.
#include "Lib/Scene/StateNodes.h"

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Scene/PrimitiveNode.h"

// Applies stored drawing state when the scene walk reaches a node, so the setting holds for nodes
// drawn later until something else changes it. The screen rectangle instead draws a sprite and
// puts back the states it changed.
void COffsetNode::Draw() { GsState_SetXYOffset(static_cast<int>(m_nX), static_cast<int>(m_nY)); }

// The values have four fraction bits, hence the 16: x = 0 with a width of 640 gives (0 - 320 +
// 2048) * 16 = 27648.
void COffsetNode::SetPos(int x, int y) {
  m_nX = (static_cast<std::uint32_t>(x) - g_HiG.m_nWidth / 2 + 2048) * 16;
  m_nY = (static_cast<std::uint32_t>(y) - g_HiG.m_nHeight / 2 + 2048) * 16;
}

void CDepthStateNode::Draw() {
  GsState_SetZWrite(m_bWrite != 0);
  GsState_SetZTest(m_nMethod);
}

void CScreenRectNode::Draw() {
  const auto z = static_cast<float>(m_nZ);
  const float first[3] = {-320.0f, -224.0f, z};
  const float second[3] = {320.0f, 224.0f, z};
  CPrimitiveNode sprite;
  sprite.Setup(1, 6);
  sprite.SetXYZ(0, first);
  sprite.SetXYZ(1, second);
  sprite.SetRGBA(0, 0, 0, 0, 0);
  sprite.SetRGBA(1, 255, 0, 0, 0);
  const bool alphaTest = GsState_IsAlphaTest();
  const int method = GsState_GetZTest();
  const bool zwrite = GsState_IsZWrite();
  GsState_SetAlphaTest(false);
  GsState_SetZTest(1);
  GsState_SetZWrite(true);
  sprite.Draw();
  GsState_SetAlphaTest(alphaTest);
  GsState_SetZTest(method);
  GsState_SetZWrite(zwrite);
}

void CAlphaTestNode::Draw() {
  // Bits 14, 15 and 17-18 (destination alpha and depth method) are carried over, so only the alpha
  // test changes.
  const std::uint64_t test = GsState_GetTest();
  GsState_SetTest(m_bEnable, m_nMethod, m_nRef, m_nFail, static_cast<int>(test >> 14 & 1),
                  static_cast<int>(test >> 15 & 1), 1, static_cast<int>(test >> 17 & 3));
}

void CBlendStateNode::Draw() { GsState_SetBlend(m_nBlend); }
