// The block texture table: Direct3D textures and palettes found by the graphics-memory block their
// image was sent to, and the binding of a texture and its palette to stage 0.
#include <d3dx8tex.h>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/Graphic/Graphic.h"

namespace {
// Keeps one TextureRecord per memory block, holding a texture and a palette number independently.
// UploadTexture and UploadPalette fill the records, and BindTexture later looks them up by block
// and sets them on the device. Blocks listed here get a texture of a set size, whatever the size
// of the upload.
const CGraphic::FixedTexture kFixedTextures[] = {{0x3F80, 256, 256}};
}  // namespace

const CGraphic::FixedTexture* CGraphic::FindFixedTexture(std::uint32_t block) {
  for (const FixedTexture& f : kFixedTextures)
    if (f.nBlock == block) return &f;
  return nullptr;
}

bool CGraphic::UploadTexture(std::uint32_t nID, const void* pixels, int x, int y, int width, int height,
                             int bits) {
  if (nID >= kBlockCount || !m_pD3DD) return false;
  TextureRecord& rec = m_riTable[nID];
  const FixedTexture* fixed = FindFixedTexture(nID);
  // A fixed texture is created once and then only written into: a first 64 by 64 upload to block
  // 0x3F80 still asks for 256 by 256, and later ones land at their x, y.
  if (!(fixed && rec.pD3DT)) {
    UINT w1 = fixed ? fixed->w : static_cast<UINT>(width);
    UINT h1 = fixed ? fixed->h : static_cast<UINT>(height);
    D3DFORMAT nD3DFT = m_nTextureFormat;
    // Adjusts size and format to what the device supports, for example width 100 to 128 where
    // powers of two are required. The record stores the adjusted size, so the reuse test below
    // compares like with like.
    D3DXCheckTextureRequirements(m_pD3DD, &w1, &h1, nullptr, 0, &nD3DFT, D3DPOOL_MANAGED);
    bool reuse = false;
    if (!fixed && rec.pD3DT) {
      if (w1 == rec.w && h1 == rec.h) {
        reuse = true;
      } else {
        rec.pD3DT->Release();
        rec.pD3DT = nullptr;
      }
    }
    if (!reuse) {
      if (!DXCHECK(m_pD3DD->CreateTexture(w1, h1, 1, 0L, nD3DFT, D3DPOOL_MANAGED, &m_riTable[nID].pD3DT))) {
        // A null pointer makes the next upload try the creation again.
        rec.pD3DT = nullptr;
        return false;
      }
      rec.w = w1;
      rec.h = h1;
      rec.nD3DF = nD3DFT;
      rec.nDivX = 1;
      rec.nDivY = 1;
    }
  }
  return CTexture::ConvertRect(rec.pD3DT, rec.nD3DF, rec.nDivX, rec.nDivY, pixels, x, y, width, height, bits,
                               nullptr);
}

bool CGraphic::UploadPalette(std::uint32_t nID, const void* entries, int count) {
  if (m_nTextureFormat != D3DFMT_P8 || nID >= kBlockCount || !m_pD3DD) return false;
  TextureRecord& rec = m_riTable[nID];
  // A block keeps its palette number once it has one, so later uploads replace the entries without
  // drawing on the pool again.
  if (rec.nD3DP >= kNoPalette) {
    std::int32_t n = m_Texture.D3DPalPool().Alloc();
    if (n < 0) {
      AppLog("CGraphic::UploadPalette: no free palette number\n");
      return false;
    }
    rec.nD3DP = static_cast<std::uint32_t>(n);
  }
  PALETTEENTRY* ppe = CTexture::ConvertClut(entries, count > 256 ? 256 : count, 32, nullptr);
  return DXCHECK(CGraphic::m_pD3DD->SetPaletteEntries(m_riTable[nID].nD3DP, ppe));
}

bool CGraphic::BindTexture(std::uint32_t tbp, std::uint32_t psm, std::uint32_t cbp, std::uint32_t cpsm) {
  if (tbp >= kBlockCount || cbp >= kBlockCount || !m_pD3DD) return false;
  // With psm 15, tbp is a key into the texture manager instead of an index into m_riTable; cpsm 15
  // does the same for cbp.
  if (psm == 15) {
    TexInfo* info = m_Texture.GetTexInfo(tbp);
    if (!info) {
      m_pTex = nullptr;
      return false;
    }
    m_pTex = info->Record();
  } else {
    m_pTex = &m_riTable[tbp];
  }
  if (!m_pTex->pD3DT) return false;
  if (!DXCHECK(m_pD3DD->SetTexture(0, m_pTex->pD3DT))) return false;
  if (m_pTex->nD3DF == D3DFMT_P8) {
    if (cpsm == 15) {
      PalInfo* pal = m_Texture.GetPalInfo(cbp);
      if (!pal) return false;
      m_pPal = &pal->nD3DP;
    } else {
      m_pPal = &m_riTable[cbp].nD3DP;
    }
    // A block that never received a palette still holds a number of kNoPalette or above.
    if (*m_pPal >= kNoPalette) return false;
    if (!DXCHECK_TEXT(m_pD3DD->SetCurrentTexturePalette(*m_pPal),
                      "m_pD3DD->SetCurrentTexturePalette(m_pPal->nD3DP)"))
      return false;
  }
  // Reached only when every step worked, so after a failed bind these still name the last
  // successful one, although m_pTex may already have changed.
  m_nTexBlock = tbp;
  m_nPalBlock = cbp;
  return true;
}
