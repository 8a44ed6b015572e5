#pragma once
// Test access to the 2D queue's own data, which the platform code reaches only through
// CGraphic's queue calls.
#include "qmk/Graphic/Graphic.h"

struct CGraphicQueueProbe {
  static VSVERTEX2D* Slots() { return CGraphic::m_VB2D; }
  static std::int32_t& Count() { return CGraphic::m_nVertexCount; }
  static D3DPRIMITIVETYPE& Primitive() { return CGraphic::m_nPrimitiveType; }
};
