// Vertex-unit draws: arrays of the micro-program emulation cut into batches by their drawing-kick
// flags, copied into m_VB and drawn through the micro program's vertex shader.
#include <algorithm>

#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkVertex/VuConvert.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

struct VuDrawKind {
  const char* pszName;  // for the log
  int nLookAhead;       // L: a batch ends at an ADC vertex once it holds L vertices
  int nMinimum;         // vertices a batch needs to be drawn
  D3DPRIMITIVETYPE nD3DPT;
  int nVerticesPerPrimitive;  // j / n primitives, or j - (1 - n) for the strip kinds (n <= 0)
  const char* pszDraw;        // call text of the draw
};

constexpr VuDrawKind kPoints = {
    "CGraphic::DrawPoints", 0, 1,
    D3DPT_POINTLIST,        1, "m_pD3DD->DrawPrimitiveUP(D3DPT_POINTLIST, j, m_VB, sizeof(VSVERTEX))"};
constexpr VuDrawKind kLines = {
    "CGraphic::DrawLines", 1, 2,
    D3DPT_LINELIST,        2, "m_pD3DD->DrawPrimitiveUP(D3DPT_LINELIST, j / 2, m_VB, sizeof(VSVERTEX))"};
constexpr VuDrawKind kLineStrip = {
    "CGraphic::DrawLineStrip", 1, 2,
    D3DPT_LINESTRIP,           0, "m_pD3DD->DrawPrimitiveUP(D3DPT_LINESTRIP, j - 1, m_VB, sizeof(VSVERTEX))"};
constexpr VuDrawKind kTriangles = {
    "CGraphic::DrawTriangles",
    2,
    3,
    D3DPT_TRIANGLELIST,
    3,
    "m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLELIST, j / 3, m_VB, sizeof(VSVERTEX))"};
constexpr VuDrawKind kStrip = {
    "CGraphic::DrawStrip",
    2,
    3,
    D3DPT_TRIANGLESTRIP,
    -1,
    "m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, j - 2, m_VB, sizeof(VSVERTEX))"};
const char* const kDrawSprite =
    "m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, j / 2, m_VB, sizeof(VSVERTEX))";

UINT PrimitiveCount(const VuDrawKind& kind, int j) {
  return static_cast<UINT>(kind.nVerticesPerPrimitive > 0 ? j / kind.nVerticesPerPrimitive
                                                          : j - 1 + kind.nVerticesPerPrimitive);
}

bool HasAdc(const VuPosition& p) { return (p.w & kVuAdc) != 0; }

template <typename Fill>
void CopyVertex(VSVERTEX& v, const VuPosition* pPos, int i, const Fill& fill) {
  v.x = pPos[i].x;
  v.y = pPos[i].y;
  v.z = pPos[i].z;
  fill(v, i);
}

bool BeginVuDraw(const char* name, std::uint32_t nType, int cull) {
  // The table holds kShaderCount handles; a larger type would read past it.
  if (nType >= CVertex::kShaderCount) {
    AppLog("%s: nType = %u\n", name, nType);
    return false;
  }
  IDirect3DDevice8* const m_pD3DD = CGraphic::m_pD3DD;
  const CVertex& m_Vertex = CGraphic::m_Vertex;
  if (!DXCHECK(m_pD3DD->SetVertexShader(m_Vertex.m_dwShaderTable[nType]))) return false;
  return cull != 0 || DXCHECK(m_pD3DD->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE));
}

// Culling of a batch from the winding bit of its first vertex.
bool SetVuCull(const VuPosition* xyzw) {
  IDirect3DDevice8* const m_pD3DD = CGraphic::m_pD3DD;
  return DXCHECK(m_pD3DD->SetRenderState(D3DRS_CULLMODE, (xyzw->w & 0x80000000) ? D3DCULL_CW : D3DCULL_CCW));
}

// The common frame of the list and strip draws.
template <typename Fill>
bool DrawVuBatches(const VuDrawKind& kind, const VuPosition* pPos, int nCount, std::uint32_t nType, int cull,
                   const Fill& fill) {
  if (!BeginVuDraw(kind.pszName, nType, cull)) return false;
  VSVERTEX* const m_VB = CGraphic::m_VB;
  const int L = kind.nLookAhead;
  int i = 0;
  while (i < nCount - L) {
    while (i + L < nCount && HasAdc(pPos[i + L])) ++i;
    if (cull != 0 && !SetVuCull(pPos + i)) return false;
    int j = 0;
    for (; i < nCount; ++i) {
      if (j >= L && HasAdc(pPos[i])) break;
      // m_VB holds kMaxVertices: a longer batch is counted through and not drawn.
      if (j < kMaxVertices) CopyVertex(m_VB[j], pPos, i, fill);
      ++j;
    }
    if (j > kMaxVertices) {
      AppLog("%s: j = %d -> not drawn\n", kind.pszName, j);
      continue;
    }
    if (j >= kind.nMinimum && !DxCheck(CGraphic::m_pD3DD->DrawPrimitiveUP(
                                           kind.nD3DPT, PrimitiveCount(kind, j), m_VB, sizeof(VSVERTEX)),
                                       __FILE__, __LINE__, kind.pszDraw)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CGraphic::DrawPoints(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                          const VuVector* pColor, int nCount, std::uint32_t nType, int cull) {
  return DrawVuBatches(kPoints, pPos, nCount, nType, cull, VuFill{pNormal, pTexCoord, pColor});
}

bool CGraphic::DrawLines(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                         const VuVector* pColor, int nCount, std::uint32_t nType, int cull) {
  return DrawVuBatches(kLines, pPos, nCount, nType, cull, VuFill{pNormal, pTexCoord, pColor});
}

bool CGraphic::DrawLineStrip(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                             const VuVector* pColor, int nCount, std::uint32_t nType, int cull) {
  return DrawVuBatches(kLineStrip, pPos, nCount, nType, cull, VuFill{pNormal, pTexCoord, pColor});
}

bool CGraphic::DrawTriangles(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                             const VuVector* pColor, int nCount, std::uint32_t nType, int cull) {
  return DrawVuBatches(kTriangles, pPos, nCount, nType, cull, VuFill{pNormal, pTexCoord, pColor});
}

bool CGraphic::DrawStrip(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                         const VuVector* pColor, int nCount, std::uint32_t nType, int cull) {
  return DrawVuBatches(kStrip, pPos, nCount, nType, cull, VuFill{pNormal, pTexCoord, pColor});
}

bool CGraphic::DrawStripAlpha(const VuPosition* pPos, const VuVector* pTexCoord, int nCount,
                              std::uint32_t nType, int cull) {
  return DrawVuBatches(kStrip, pPos, nCount, nType, cull, VuAlphaFill{pTexCoord});
}

bool CGraphic::DrawSprites(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                           const VuVector* pColor, int nCount, std::uint32_t nType, int cull) {
  if (!BeginVuDraw("CGraphic::DrawSprites", nType, cull)) return false;
  int i = 0;
  while (i < nCount - 1) {
    while (i + 1 < nCount && HasAdc(pPos[i + 1])) ++i;
    if (i + 1 >= nCount) break;
    if (cull != 0 && !SetVuCull(pPos + i)) return false;
    const int a = i;
    const int b = i + 1;
    i += 2;
    // Slots: corner A, (B.x, A.y), (A.x, B.y), corner B, all at B's depth. The normal is mixed like
    // the position, the coordinates like x and y, the colour is B's; an absent array leaves its
    // fields of the four slots as they were.
    const int sx[4] = {a, b, a, b};  // the vertex each slot takes x (and nx, u) from
    const int sy[4] = {a, a, b, b};  // and y (and ny, v)
    for (int k = 0; k < 4; ++k) {
      VSVERTEX& v = m_VB[k];
      v.x = pPos[sx[k]].x;
      v.y = pPos[sy[k]].y;
      v.z = pPos[b].z;
      if (pNormal) {
        v.nx = pNormal[sx[k]].x;
        v.ny = pNormal[sy[k]].y;
        v.nz = pNormal[b].z;
      }
      if (pColor) v.diffuse = VuColorToDiffuse(pColor[b]);
      if (pTexCoord) {
        v.u = pTexCoord[sx[k]].x;
        v.v = pTexCoord[sy[k]].y;
      }
    }
    const int j = 4;
    if (!DxCheck(m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, j / 2, m_VB, sizeof(VSVERTEX)), __FILE__,
                 __LINE__, kDrawSprite)) {
      return false;
    }
  }
  return true;
}

bool CGraphic::DrawStripProjected(const VuPosition* pPos, const float* matrix, int nCount,
                                  std::uint32_t nType, int cull) {
  // The whole input goes into m_VB at once.
  if (nCount > kMaxVertices) {
    AppLog("CGraphic::DrawStripProjected: nCount = %d -> not drawn\n", nCount);
    return false;
  }
  if (!BeginVuDraw("CGraphic::DrawStripProjected", nType, cull)) return false;
  const float(*m)[4] = reinterpret_cast<const float(*)[4]>(matrix);
  int p = 0;
  std::uint32_t outcode = 0;
  int i = 0;
  while (i < nCount) {
    int j = std::min(i, 2);
    const VuPosition* xyzw = pPos + i;
    for (; i < nCount; ++i, ++xyzw) {
      VSVERTEX& v = m_VB[p];
      const float x = xyzw->x, y = xyzw->y, z = xyzw->z;
      v.x = x;
      v.y = y;
      v.z = z;
      v.diffuse = VuAlphaToDiffuse(static_cast<std::int32_t>(xyzw->w & 0x7FFF));
      float u = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
      float t = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
      outcode <<= 6;
      if (u > 0.5f) {
        outcode |= 1;
      } else if (u < -0.5f) {
        outcode |= 2;
      }
      if (t > 0.5f) {
        outcode |= 4;
      } else if (t < -0.5f) {
        outcode |= 8;
      }
      v.u = u + 0.5f;
      v.v = t + 0.5f;
      // The triangle of this vertex and the two before it lies wholly past one edge of the texture.
      const bool outside = (outcode & 0x1041) == 0x1041 || (outcode & 0x2082) == 0x2082 ||
                           (outcode & 0x4104) == 0x4104 || (outcode & 0x8208) == 0x8208;
      if ((xyzw->w & kVuAdc) || outside) {
        ++i;
        break;
      }
      ++j;
      ++p;
    }
    if (j >= 3) {
      if (cull != 0 &&
          !DXCHECK_TEXT(m_pD3DD->SetRenderState(D3DRS_CULLMODE,
                                                ((xyzw - j)->w & 0x80000000) ? D3DCULL_CW : D3DCULL_CCW),
                        "m_pD3DD->SetRenderState(D3DRS_CULLMODE, ((xyzw - j)->w & 0x80000000) ? D3DCULL_CW : "
                        "D3DCULL_CCW)")) {
        return false;
      }
      VSVERTEX* pv = m_VB + p;
      if (!DXCHECK(m_pD3DD->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, j - 2, pv - j, sizeof(VSVERTEX))))
        return false;
    }
    ++p;
  }
  return true;
}
