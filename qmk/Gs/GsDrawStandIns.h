#pragma once
// STAND-INS for the graphics class's 2D queue, render-target selection, viewport, screen effect,
// vertex-unit draws and model drawing, which later work brings into CGraphic and CVertex with these
// names and signatures. The queue draw is real (one DrawPrimitiveUP); the others draw nothing and
// record their calls. Delete this file and its source when CGraphic has them: GsGraphic.h then
// names CGraphic itself.
#include <d3d8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qmk/Graphic/Graphic.h"

struct VSVERTEX2D {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
static_assert(sizeof(VSVERTEX2D) == 28);
constexpr DWORD D3DFVF_VSVERTEX2D = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int kMaxVertices = 1820;

struct VuPosition {
  float x, y, z;
  std::uint32_t w;
};
struct VuVector {
  float x, y, z, w;
};

class GsDrawStandIn : public CGraphic {
 public:
  static constexpr std::uint32_t kPsmTextureSlot = 15;
  static bool SelectRenderTarget(std::uint32_t index, std::uint32_t psm);
  static bool SetScissor(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1);
  static bool DrawScreenEffect();
  static TextureRecord* m_pRenderTarget;
  static std::uint32_t m_nViewportCount;

  static bool DrawQueue(bool bClearDepth);
  static void ExpandSprite();
  static VSVERTEX2D m_VB2D[kMaxVertices];
  static std::int32_t m_nVertexCount;
  static D3DPRIMITIVETYPE m_nPrimitiveType;

  static bool DrawPoints(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                         const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawLines(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                        const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawLineStrip(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                            const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawTriangles(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                            const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawStrip(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                        const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawSprites(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                          const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawStripAlpha(const VuPosition* pPos, const VuVector* pTexCoord, int nCount, std::uint32_t nType,
                             int cull);
  static bool DrawStripProjected(const VuPosition* pPos, const float* matrix, int nCount, std::uint32_t nType,
                                 int cull);

  struct VertexStandIn {
    bool Draw(std::uint32_t hModel, std::uint32_t nType, int cull);
  };
  static VertexStandIn m_Vertex;
};
using GsGraphic = GsDrawStandIn;

namespace gs_standin {
// One recorded call: its name and arguments.
struct Call {
  std::string name;
  const void* positions;
  const void* normals;
  const void* texcoords;
  const void* colours;
  int count;
  std::uint32_t type;
  int cull;
};
std::vector<Call> TakeCalls();
}  // namespace gs_standin
