// The 2D queue: pre-transformed vertices queued by the GS register interpreter, drawn in one call.
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkVertex/VuConvert.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// The queue holds kMaxVertices: a count outside it would read or write past the array.
bool QueueCountValid(const char* name, std::int32_t n, std::int32_t minimum) {
  // Both ends are inclusive, so a completely full queue is valid. DrawQueue accepts 0, while
  // ExpandSprite needs at least 4.
  if (n >= minimum && n <= kMaxVertices) return true;
  AppLog("%s: m_nVertexCount = %d\n", name, static_cast<int>(n));
  return false;
}

}  // namespace

// The slot is counted before the caller fills it and still holds its old contents, so the caller
// has to write each field it needs.
VSVERTEX2D& CGraphic::QueueVertex() {
  static VSVERTEX2D scratch;
  if (m_nVertexCount < 0 || m_nVertexCount >= kMaxVertices) return scratch;
  return m_VB2D[m_nVertexCount++];
}

// All or nothing: if n slots do not fit, the count stays as it was.
void CGraphic::QueueSkip(int n) {
  if (n > 0 && m_nVertexCount >= 0 && m_nVertexCount + n <= kMaxVertices) m_nVertexCount += n;
}

int CGraphic::QueuedVertexCount() { return m_nVertexCount; }

// The index is checked against the capacity, not the count, so a slot past the queued ones returns
// whatever was last stored there.
const VSVERTEX2D& CGraphic::QueuedVertex(int i) {
  static const VSVERTEX2D none{};
  return i >= 0 && i < kMaxVertices ? m_VB2D[i] : none;
}

// The kept vertices may lie in the queue itself. Copying upward reads each before it is
// overwritten: keeping the last two of five moves slots 3 and 4 to 0 and 1.
void CGraphic::ClearQueue(const VSVERTEX2D* kept, int nKept) {
  m_nVertexCount = 0;
  for (int i = 0; kept && i < nKept && i < kMaxVertices; ++i) m_VB2D[m_nVertexCount++] = kept[i];
}

void CGraphic::SetPrimitive(D3DPRIMITIVETYPE type) { m_nPrimitiveType = type; }

D3DPRIMITIVETYPE CGraphic::GetPrimitive() { return m_nPrimitiveType; }

bool CGraphic::DrawQueue(bool bClearDepth) {
  const std::int32_t n = m_nVertexCount;
  if (!QueueCountValid("CGraphic::DrawQueue", n, 0)) return false;
  std::int32_t nPrimitiveCount = 0;
  // Lists drop an incomplete last primitive and strips share vertices: six vertices make two
  // listed triangles but four in a strip.
  switch (m_nPrimitiveType) {
    case D3DPT_POINTLIST:
      nPrimitiveCount = n;
      break;
    case D3DPT_LINELIST:
      nPrimitiveCount = n / 2;
      break;
    case D3DPT_LINESTRIP:
      nPrimitiveCount = n - 1;
      break;
    case D3DPT_TRIANGLELIST:
      nPrimitiveCount = n / 3;
      break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      nPrimitiveCount = n - 2;
      break;
    default:
      break;
  }
  if (!DXCHECK(m_pD3DD->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE))) return false;
  if (!DXCHECK(m_pD3DD->SetVertexShader(D3DFVF_VSVERTEX2D))) return false;
  // Too few vertices for one primitive: nothing to draw (a negative count would read past the queue).
  if (nPrimitiveCount <= 0) return true;
  // Expects one sprite as laid out by ExpandSprite, with slots 0 and 3 as opposite corners. It is
  // drawn without writing depth, then depth inside its rectangle is cleared to the far value 1.0.
  if (bClearDepth) {
    const D3DRECT d3drc = {TruncateToInt32(m_VB2D[0].x), TruncateToInt32(m_VB2D[0].y),
                           TruncateToInt32(m_VB2D[3].x), TruncateToInt32(m_VB2D[3].y)};
    if (!DXCHECK(m_pD3DD->SetRenderState(D3DRS_ZWRITEENABLE, FALSE))) return false;
    if (!DXCHECK(m_pD3DD->DrawPrimitiveUP(m_nPrimitiveType, nPrimitiveCount, m_VB2D, sizeof(VSVERTEX2D))))
      return false;
    if (!DXCHECK(m_pD3DD->SetRenderState(D3DRS_ZWRITEENABLE, TRUE))) return false;
    return DXCHECK(m_pD3DD->Clear(1, &d3drc, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
  }
  if (m_nTexBlock < kNoBlock) {
    // The movie renderer writes its texture from another thread under the same lock.
    EnterCriticalSection(&m_csTexture);
    // The result is held so that the lock is released whether or not the draw succeeds.
    const bool drawn =
        DXCHECK(m_pD3DD->DrawPrimitiveUP(m_nPrimitiveType, nPrimitiveCount, m_VB2D, sizeof(VSVERTEX2D)));
    LeaveCriticalSection(&m_csTexture);
    return drawn;
  }
  return DXCHECK(m_pD3DD->DrawPrimitiveUP(m_nPrimitiveType, nPrimitiveCount, m_VB2D, sizeof(VSVERTEX2D)));
}

// Turns the last four slots, with only the first and last filled, into a strip. Corners (10, 20)
// and (50, 60) add (50, 20) and (10, 60). Depth, rhw and colour come from the second corner for
// all four.
void CGraphic::ExpandSprite() {
  if (!QueueCountValid("CGraphic::ExpandSprite", m_nVertexCount, 4)) return;
  VSVERTEX2D* const v = m_VB2D + (m_nVertexCount - 4);
  const VSVERTEX2D& a = v[0];
  const VSVERTEX2D& b = v[3];
  v[1] = {b.x, a.y, b.z, b.rhw, b.diffuse, v[1].u, v[1].v};
  v[2] = {a.x, b.y, b.z, b.rhw, b.diffuse, v[2].u, v[2].v};
  v[0].z = b.z;
  v[0].rhw = b.rhw;
  v[0].diffuse = b.diffuse;
  if (m_nTexBlock < kNoBlock) {
    v[1].u = b.u;
    v[1].v = a.v;
    v[2].u = a.u;
    v[2].v = b.v;
  }
}
