// Render targets, the viewport from the GS scissor with the black borders, and the screen effect:
// frames drawn off screen into one of two textures and copied to the back buffer.
#include <algorithm>
#include <cmath>

#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// The game's 640 x 224 field is shown line-doubled, 16 lines below the top of 640 x 480.
constexpr std::uint32_t kPictureTop = 16;

}  // namespace

// A false return can leave some objects created, so Init and Reset follow it with
// ReleaseRenderTargets. Everything made here is in the default pool and has to be remade after a
// device reset.
bool CGraphic::CreateRenderTargets() {
  const std::uint32_t W = m_Option.nScrWidth;
  const std::uint32_t H = m_Option.nScrHeight;
  if (!DXCHECK(m_pD3DD->CreateVertexBuffer(sizeof(VSVERTEX2D) * 4, D3DUSAGE_WRITEONLY, D3DFVF_VSVERTEX2D,
                                           D3DPOOL_DEFAULT, &m_pD3DVBRT))) {
    return false;
  }
  // Texel centres on pixel centres: the copy is one to one.
  const float r = static_cast<float>(W) - 0.5f;
  const float b = static_cast<float>(H) - 0.5f;
  // The corners run in triangle strip order. At 640 x 480 they span -0.5 to 639.5 and -0.5 to
  // 479.5.
  const VSVERTEX2D quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                              {r, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                              {-0.5f, b, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                              {r, b, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
  VSVERTEX2D* pv = nullptr;
  if (!DXCHECK(m_pD3DVBRT->Lock(0, sizeof(VSVERTEX2D) * 4, (LPBYTE*)&pv, 0))) return false;
  std::copy(std::begin(quad), std::end(quad), pv);
  if (!DXCHECK(m_pD3DVBRT->Unlock())) return false;
  // The first two records of the block texture table hold the targets, in the back buffer's format
  // and at the configured screen size.
  for (int i = 0; i < 2; ++i) {
    m_riTable[i].w = W;
    m_riTable[i].h = H;
    m_riTable[i].nD3DF = m_D3DPP.BackBufferFormat;
    if (!DXCHECK(m_pD3DD->CreateTexture(m_riTable[i].w, m_riTable[i].h, 1, D3DUSAGE_RENDERTARGET,
                                        m_riTable[i].nD3DF, D3DPOOL_DEFAULT, &m_riTable[i].pD3DT))) {
      return false;
    }
  }
  return true;
}

// Copes with a partly built set, since each pointer is tested and then cleared. It must run before
// the device is reset.
void CGraphic::ReleaseRenderTargets() {
  for (int i = 0; i < 2; ++i) {
    if (m_riTable[i].pD3DT) {
      m_riTable[i].pD3DT->Release();
      m_riTable[i].pD3DT = nullptr;
    }
  }
  if (m_pD3DVBRT) {
    m_pD3DVBRT->Release();
    m_pD3DVBRT = nullptr;
  }
}

// Null selects the back buffer. A record without a texture fails and leaves the current target in
// place.
bool CGraphic::SetRenderTarget(TextureRecord* pTex) {
  IDirect3DSurface8* pD3DST = nullptr;
  IDirect3DSurface8* pD3DSZ = nullptr;
  if (!pTex) {
    if (!DXCHECK(m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pD3DST))) return false;
  } else if (!pTex->pD3DT) {
    // A target released with a lost device and not made again: there is no surface to draw into.
    return false;
  } else if (!DXCHECK(pTex->pD3DT->GetSurfaceLevel(0, &pD3DST))) {
    return false;
  }
  // The device's automatic depth buffer serves every target.
  bool ok =
      DXCHECK(m_pD3DD->GetDepthStencilSurface(&pD3DSZ)) && DXCHECK(m_pD3DD->SetRenderTarget(pD3DST, pD3DSZ));
  // The Get calls each added a reference and the device holds its own, so these are dropped on
  // success and failure alike. A reference kept on the back buffer would make a later device reset
  // fail.
  pD3DST->Release();
  if (pD3DSZ) pD3DSZ->Release();
  return ok;
}

// For kPsmTextureSlot the index names a texture slot, and an unknown slot selects the back buffer.
// For other formats the index is ignored and m_pRenderTarget stays null even when the effect
// target is chosen, so SetScissor maps from the 640 x 224 field.
bool CGraphic::SelectRenderTarget(std::uint32_t index, std::uint32_t psm) {
  if (psm == kPsmTextureSlot) {
    TexInfo* info = m_Texture.GetTexInfo(index);
    m_pRenderTarget = info ? info->Record() : nullptr;
    return SetRenderTarget(m_pRenderTarget);
  }
  m_pRenderTarget = nullptr;
  return SetRenderTarget(m_Option.nScreenEffect != 0 ? &m_riTable[RTT_CURRENT] : nullptr);
}

bool CGraphic::SetScissor(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
  std::uint32_t right = x1 + 1;
  std::uint32_t b = y1 + 1;
  // Texture targets use the bounds as pixels, without doubling or offset. The start must not lie
  // past the clamped end, because the sizes are unsigned differences.
  if (m_pRenderTarget) {
    right = std::min(right, m_pRenderTarget->w);
    b = std::min(b, m_pRenderTarget->h);
    m_D3DVP.X = x0;
    m_D3DVP.Y = y0;
    m_D3DVP.Width = right - x0;
    m_D3DVP.Height = b - y0;
  } else {
    const std::uint32_t top = 2 * y0 + kPictureTop;
    const std::uint32_t bottom = std::min(2 * b + kPictureTop, 480u);
    right = std::min(right, 640u);
    if (!m_bScreenScaled) {
      m_D3DVP.X = x0;
      m_D3DVP.Y = top;
      m_D3DVP.Width = right - x0;
      m_D3DVP.Height = bottom - top;
    } else {
      const std::uint32_t W = m_Option.nScrWidth;
      const std::uint32_t H = m_Option.nScrHeight;
      // The start is rounded up and the size below rounded down, so the right edge stays on
      // screen. At width 800, x0 = 1 gives 1.25, so X is 2; the remaining 639 columns give 798,
      // ending at 800.
      m_D3DVP.X = static_cast<DWORD>(static_cast<float>(x0) * static_cast<float>(W) * 0.0015625f + 0.9999f);
      m_D3DVP.Y =
          static_cast<DWORD>(static_cast<float>(top) * static_cast<float>(H) * 0.0020833334f + 0.9999f);
      m_D3DVP.Width = (right - x0) * W / 640;
      m_D3DVP.Height = (bottom - top) * H / 480;
    }
    // The first screen scissor while the count is 0 blackens the borders. This has to come before
    // SetViewport, because Clear is clipped to the current viewport.
    if (m_nViewportCount++ == 0) ClearBorders();
  }
  return DXCHECK(m_pD3DD->SetViewport(&m_D3DVP));
}

bool CGraphic::ClearBorders() {
  D3DRECT* const d3drc = m_rcBorder;
  if (!m_bBorderComputed) {
    const LONG W = static_cast<LONG>(m_Option.nScrWidth);
    const LONG H = static_cast<LONG>(m_Option.nScrHeight);
    const LONG T = static_cast<LONG>(static_cast<float>(H) * 0.033333335f + 0.9999f);
    const LONG B = 464 * H / 480;
    d3drc[0] = {0, 0, W, T};
    d3drc[1] = {W, 0, W, B};
    d3drc[2] = {0, B, W, H};
    d3drc[3] = {0, 16 * H / 480, 0, H};
    m_bBorderComputed = true;
  }
  return DXCHECK_TEXT(m_pD3DD->Clear(4, d3drc, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0),
                      "m_pD3DD->Clear(4, d3drc, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0,0,0), 1.0f, 0)");
}

bool CGraphic::DrawScreenEffect() {
  // The chain stops at its first failure. The target is switched to the back buffer before
  // drawing, as the texture being read cannot also be drawn into. The states set here are not
  // restored.
  const bool drawn = DXCHECK(m_pD3DD->SetTexture(0, m_riTable[RTT_CURRENT].pD3DT)) &&
                     DXCHECK(m_pD3DD->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE)) &&
                     DXCHECK(m_pD3DD->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE)) &&
                     DXCHECK(m_pD3DD->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT)) &&
                     DXCHECK(m_pD3DD->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT)) &&
                     DXCHECK(m_pD3DD->SetRenderState(D3DRS_FOGENABLE, FALSE)) &&
                     DXCHECK(m_pD3DD->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)) &&
                     DXCHECK(m_pD3DD->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE)) &&
                     DXCHECK(m_pD3DD->SetRenderState(D3DRS_ZENABLE, FALSE)) &&
                     DXCHECK(m_pD3DD->SetRenderState(D3DRS_ZWRITEENABLE, FALSE)) &&
                     DXCHECK(m_pD3DD->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)) &&
                     SetRenderTarget(nullptr) && DXCHECK(m_pD3DD->SetVertexShader(D3DFVF_VSVERTEX2D)) &&
                     DXCHECK(m_pD3DD->SetStreamSource(0, m_pD3DVBRT, sizeof(VSVERTEX2D))) &&
                     DXCHECK(m_pD3DD->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
  // After a failure the textures are not swapped, so the next frame is drawn into the same one.
  if (!drawn) return false;
  // The picture just shown is kept in record 1; the older texture is drawn into next.
  std::swap(m_riTable[0].pD3DT, m_riTable[1].pD3DT);
  return true;
}
