/*
 * Takes 24-bit video frames from the filter graph and writes them, upright and if needed thinned
 * out, into a texture owned by the texture manager. SetMediaType fixes the frame size, creates the
 * texture and publishes its pointer and format; DoRenderSample relies on all of these for each
 * later frame. A copied frame is announced through g_hMovieEvent, and CGraphic::m_csTexture is
 * held while the texture is written.
 */
#include "qmk/qmkMovie/TextureRenderer.h"

#include <cstdlib>

#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkBase/qmkDebug.h"

IDirect3DTexture8* g_pMovieTexture = nullptr;
D3DFORMAT g_nMovieFormat = D3DFMT_UNKNOWN;
HANDLE g_hMovieEvent = nullptr;

namespace {

const CLSID CLSID_TextureRenderer = {
    0x71771540, 0x2017, 0x11CF, {0xAE, 0x26, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

// The slot of the texture manager that TEX0 names once the texture is made.
std::uint32_t Slot(const GsTexDesc& tex) { return static_cast<std::uint32_t>(*tex.pTex0 & 0x3FFF); }

}  // namespace

// The descriptor points at a heap-allocated TEX0 word that this object owns; the destructor frees
// it after Unload, which still receives the descriptor.
CTextureRenderer::CTextureRenderer(LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseVideoRenderer(CLSID_TextureRenderer, nullptr, pUnk, phr),
      m_Tex{nullptr, 0, 0, nullptr, new std::uint64_t(0)} {
  if (phr) *phr = S_OK;
}

CTextureRenderer::~CTextureRenderer() {
  CGraphic::m_Texture.Unload(&m_Tex);
  delete m_Tex.pTex0;
}

HRESULT CTextureRenderer::CheckMediaType(const CMediaType* pmt) {
  if (!(*pmt->FormatType() == FORMAT_VideoInfo)) return E_INVALIDARG;
  if (!(*pmt->Type() == MEDIATYPE_Video)) return E_FAIL;
  // DoRenderSample steps through the source three bytes per pixel, so no other subtype can be let
  // through.
  if (!(*pmt->Subtype() == MEDIASUBTYPE_RGB24)) return E_FAIL;
  return S_OK;
}

HRESULT CTextureRenderer::SetMediaType(const CMediaType* pmt) {
  const auto* pviBmp = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format());
  m_nVideoWidth = pviBmp->bmiHeader.biWidth;
  m_nVideoHeight = std::abs(pviBmp->bmiHeader.biHeight);
  // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: a width of 322 needs 966 bytes,
  // and (323 * 3) & ~3 gives 968.
  m_nVideoPitch = ((m_nVideoWidth + 1) * 3) & ~3;
  m_Tex.nWidth = static_cast<std::int16_t>(m_nVideoWidth);
  m_Tex.nHeight = static_cast<std::int16_t>(m_nVideoHeight);

  if (!CGraphic::m_Texture.Upload(&m_Tex, kUploadNoConvert)) {
    AppLog("Could not create the D3DX texture!  hr=0x%x\n", static_cast<unsigned>(D3DERR_INVALIDCALL));
    return D3DERR_INVALIDCALL;
  }
  // The pointer is borrowed from the texture manager's slot without a reference of its own, so it
  // must not be used after Unload.
  g_pMovieTexture = CGraphic::m_Texture.GetTexInfo(Slot(m_Tex))->pD3DT;
  D3DSURFACE_DESC ddsd;
  HRESULT hr = g_pMovieTexture->GetLevelDesc(0, &ddsd);
  if (FAILED(hr)) {
    AppLog("Could not get level Description of D3DX texture! hr = 0x%x\n", static_cast<unsigned>(hr));
    CGraphic::m_Texture.Unload(&m_Tex);
    return hr;
  }
  g_nMovieFormat = ddsd.Format;
  // The copy loop has one branch for each of these two layouts and tells them apart by
  // g_nMovieFormat alone.
  if (g_nMovieFormat != D3DFMT_A8R8G8B8 && g_nMovieFormat != D3DFMT_A1R5G5B5) {
    AppLog("Texture is format we can't handle! Format = 0x%x\n", static_cast<unsigned>(g_nMovieFormat));
    CGraphic::m_Texture.Unload(&m_Tex);
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  return S_OK;
}

void CTextureRenderer::OnReceiveFirstSample(IMediaSample*) {}

// Streaming thread: point-samples the bottom-up 24-bit frame into the locked texture.
HRESULT CTextureRenderer::DoRenderSample(IMediaSample* pSample) {
  BYTE* pBmpBuffer = nullptr;
  pSample->GetPointer(&pBmpBuffer);
  EnterCriticalSection(&CGraphic::m_csTexture);
  const TexInfo* info = CGraphic::m_Texture.GetTexInfo(Slot(m_Tex));
  // The texture may be smaller than the frame by these divisors. With a width of 640 and nDivX 2,
  // 320 pixels are written and the source advances 6 bytes for each.
  const int nDivX = info->nDivX, nDivY = info->nDivY;
  const int w = m_nVideoWidth / nDivX;
  const int h = m_nVideoHeight / nDivY;
  D3DLOCKED_RECT d3dlr;
  if (!DXCHECK(g_pMovieTexture->LockRect(0, &d3dlr, 0, 0))) {
    LeaveCriticalSection(&CGraphic::m_csTexture);
    return E_FAIL;
  }
  // The picture's top row is stored last, so reading starts there and moves backwards while the
  // texture is filled downwards.
  const BYTE* pSrcRow = pBmpBuffer + static_cast<std::ptrdiff_t>(m_nVideoHeight - 1) * m_nVideoPitch;
  const std::ptrdiff_t srcStep = static_cast<std::ptrdiff_t>(nDivY) * m_nVideoPitch;
  auto* pDstRow = static_cast<BYTE*>(d3dlr.pBits);
  for (int y = 0; y < h; ++y, pSrcRow -= srcStep, pDstRow += d3dlr.Pitch) {
    const BYTE* src = pSrcRow;
    if (g_nMovieFormat == D3DFMT_A8R8G8B8) {
      BYTE* dst = pDstRow;
      for (int x = 0; x < w; ++x, src += 3 * nDivX, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 0xFF;
      }
    } else {
      auto* dst = reinterpret_cast<std::uint16_t*>(pDstRow);
      // Source bytes run blue, green, red; the top five bits of each are kept below a set alpha
      // bit. Blue 0xFF, green 0x80, red 0x40 give 0x8000 | 0x2000 | 0x200 | 0x1F = 0xA21F.
      for (int x = 0; x < w; ++x, src += 3 * nDivX)
        dst[x] =
            static_cast<std::uint16_t>(0x8000 | (src[2] & 0xF8) << 7 | (src[1] & 0xF8) << 2 | src[0] >> 3);
    }
  }
  if (!DXCHECK(g_pMovieTexture->UnlockRect(0))) {
    LeaveCriticalSection(&CGraphic::m_csTexture);
    return E_FAIL;
  }
  SetEvent(g_hMovieEvent);
  LeaveCriticalSection(&CGraphic::m_csTexture);
  return S_OK;
}
