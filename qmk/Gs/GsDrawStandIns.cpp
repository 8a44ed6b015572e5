// STAND-INS: see GsDrawStandIns.h.
#include "qmk/Gs/GsDrawStandIns.h"

#include "qmk/qmkDebug.h"

TextureRecord* GsDrawStandIn::m_pRenderTarget;
std::uint32_t GsDrawStandIn::m_nViewportCount;
VSVERTEX2D GsDrawStandIn::m_VB2D[kMaxVertices];
std::int32_t GsDrawStandIn::m_nVertexCount;
D3DPRIMITIVETYPE GsDrawStandIn::m_nPrimitiveType = D3DPT_TRIANGLELIST;
GsDrawStandIn::VertexStandIn GsDrawStandIn::m_Vertex;

namespace gs_standin {
// The entries hold raw pointers rather than vertex data, so a reader that follows them needs the
// caller's arrays still alive.
static std::vector<Call> g_calls;
std::vector<Call> TakeCalls() {
  std::vector<Call> out;
  // Swapping with an empty vector hands over the log and clears it in one step; a second call with
  // no draws between returns nothing.
  out.swap(g_calls);
  return out;
}
// The result is true whatever is logged, and the draw methods pass it on as their success.
static bool Record(const char* name, const void* p, const void* n, const void* t, const void* c, int count,
                   std::uint32_t type, int cull) {
  g_calls.push_back(Call{name, p, n, t, c, count, type, cull});
  return true;
}
}  // namespace gs_standin

bool GsDrawStandIn::SelectRenderTarget(std::uint32_t index, std::uint32_t psm) {
  // The fixed Call layout is reused: the target index sits in count and psm in type.
  gs_standin::Record("SelectRenderTarget", nullptr, nullptr, nullptr, nullptr, static_cast<int>(index), psm, 0);
  m_pRenderTarget = nullptr;
  return true;
}

bool GsDrawStandIn::SetScissor(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
  // Counted but not logged, so TakeCalls shows no scissor changes.
  ++m_nViewportCount;
  (void)x0, (void)x1, (void)y0, (void)y1;
  return true;
}

bool GsDrawStandIn::DrawScreenEffect() {
  return gs_standin::Record("DrawScreenEffect", nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
}

bool GsDrawStandIn::DrawQueue(bool) {
  // Direct3D wants primitives, not vertices: 7 vertices make 2 list triangles but 5 strip or fan
  // triangles.
  const int n = m_nVertexCount;
  int prims = 0;
  switch (m_nPrimitiveType) {
    case D3DPT_POINTLIST: prims = n; break;
    case D3DPT_LINELIST: prims = n / 2; break;
    case D3DPT_LINESTRIP: prims = n - 1; break;
    case D3DPT_TRIANGLELIST: prims = n / 3; break;
    default: prims = n - 2; break;
  }
  m_pD3DD->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  m_pD3DD->SetVertexShader(D3DFVF_VSVERTEX2D);
  // A block number below 0x4000 means a texture is in use. The lock spans the draw, and the result
  // waits in ok so that the section is left before returning.
  if (m_nTexBlock < 0x4000) EnterCriticalSection(&m_csTexture);
  const bool ok = DXCHECK(m_pD3DD->DrawPrimitiveUP(m_nPrimitiveType, prims, m_VB2D, sizeof(VSVERTEX2D)));
  if (m_nTexBlock < 0x4000) LeaveCriticalSection(&m_csTexture);
  return ok;
}

// Works on the newest four slots, with the given corners in the first and last: (10,20) and
// (50,60) become the strip (10,20), (50,20), (10,60), (50,60).
void GsDrawStandIn::ExpandSprite() {
  const int b = m_nVertexCount - 4;
  if (b < 0) return;
  VSVERTEX2D& a = m_VB2D[b];
  VSVERTEX2D& c = m_VB2D[b + 3];
  m_VB2D[b + 1] = c;
  m_VB2D[b + 1].y = a.y;
  m_VB2D[b + 2] = c;
  m_VB2D[b + 2].x = a.x;
  // The second corner sets depth, rhw and colour for the whole sprite; the middle two got them by
  // copying it.
  a.z = c.z;
  a.rhw = c.rhw;
  a.diffuse = c.diffuse;
  if (m_nTexBlock < 0x4000) {
    m_VB2D[b + 1].v = a.v;
    m_VB2D[b + 2].u = a.u;
  } else {
    m_VB2D[b + 1].u = m_VB2D[b + 2].u = 0;
    m_VB2D[b + 1].v = m_VB2D[b + 2].v = 0;
  }
}

#define GS_STANDIN_DRAW(name)                                                                                  \
  bool GsDrawStandIn::name(const VuPosition* p, const VuVector* n, const VuVector* t, const VuVector* c, int count, \
                           std::uint32_t type, int cull) {                                                     \
    return gs_standin::Record(#name, p, n, t, c, count, type, cull);                                           \
  }
GS_STANDIN_DRAW(DrawPoints)
GS_STANDIN_DRAW(DrawLines)
GS_STANDIN_DRAW(DrawLineStrip)
GS_STANDIN_DRAW(DrawTriangles)
GS_STANDIN_DRAW(DrawStrip)
GS_STANDIN_DRAW(DrawSprites)
#undef GS_STANDIN_DRAW

bool GsDrawStandIn::DrawStripAlpha(const VuPosition* p, const VuVector* t, int count, std::uint32_t type, int cull) {
  return gs_standin::Record("DrawStripAlpha", p, nullptr, t, nullptr, count, type, cull);
}

// The matrix pointer is logged in the texcoords slot.
bool GsDrawStandIn::DrawStripProjected(const VuPosition* p, const float* m, int count, std::uint32_t type, int cull) {
  return gs_standin::Record("DrawStripProjected", p, nullptr, m, nullptr, count, type, cull);
}

bool GsDrawStandIn::VertexStandIn::Draw(std::uint32_t hModel, std::uint32_t nType, int cull) {
  return gs_standin::Record("CVertex::Draw", nullptr, nullptr, nullptr, nullptr, static_cast<int>(hModel), nType,
                            cull);
}
