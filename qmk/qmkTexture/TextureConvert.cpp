// Console images and CLUTs into Direct3D texels and palette entries, written straight into the
// locked texture.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkTexture/Texture.h"

namespace {

PALETTEENTRY g_SharedPalette[256];

struct Rgba {
  int r, g, b, a;
};

int ScaleAlpha(int a) { return a < 0x80 ? MulDiv(a, 255, 128) : 255; }

bool IsColourFormat(D3DFORMAT f) { return f == D3DFMT_A8R8G8B8 || f == D3DFMT_A4R4G4B4; }

// Index of texel t (linear position in the image) of a 4- or 8-bit image.
int IndexAt(const std::uint8_t* image, int bits, int t) {
  if (bits == 8) return image[t];
  std::uint8_t b = image[t >> 1];
  return (t & 1) ? (b >> 4) : (b & 0x0F);
}

// The colour of one image texel, alpha already 0-255.
Rgba ColourAt(const std::uint8_t* image, int bits, int t, const PALETTEENTRY* palette) {
  switch (bits) {
    case 32: {
      const std::uint8_t* p = image + t * 4;
      return {p[0], p[1], p[2], ScaleAlpha(p[3])};
    }
    case 24: {
      const std::uint8_t* p = image + t * 3;
      return {p[0], p[1], p[2], 255};
    }
    case 16: {
      // 5-5-5 colour with the top bit as the alpha switch.
      unsigned v = image[t * 2] | (image[t * 2 + 1] << 8);
      auto five = [](unsigned c) { return static_cast<int>((c << 3) | (c >> 2)); };
      return {five(v & 31), five((v >> 5) & 31), five((v >> 10) & 31), (v & 0x8000) ? 255 : 0};
    }
    default: {
      const PALETTEENTRY& e = palette[IndexAt(image, bits, t)];
      return {e.peRed, e.peGreen, e.peBlue, e.peFlags};
    }
  }
}

void PutColour(std::uint8_t* dst, D3DFORMAT format, const Rgba& c) {
  if (format == D3DFMT_A8R8G8B8) {
    dst[0] = static_cast<std::uint8_t>(c.b);
    dst[1] = static_cast<std::uint8_t>(c.g);
    dst[2] = static_cast<std::uint8_t>(c.r);
    dst[3] = static_cast<std::uint8_t>(c.a);
  } else {
    dst[0] = static_cast<std::uint8_t>((c.g & 0xF0) | (c.b >> 4));
    dst[1] = static_cast<std::uint8_t>((c.a & 0xF0) | (c.r >> 4));
  }
}

int TexelBytes(D3DFORMAT f) { return f == D3DFMT_A8R8G8B8 ? 4 : f == D3DFMT_A4R4G4B4 ? 2 : 1; }

// What a (format, image bits) pair writes: nothing for the combinations that are not converted.
bool Converts(D3DFORMAT format, int bits) {
  if (format == D3DFMT_P8) return bits == 4 || bits == 8;
  if (!IsColourFormat(format)) return false;
  return bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Writes the texel of the image block at (c, r), dx x dy texels, clipped to the w x h image.
void WriteTexel(std::uint8_t* dst, D3DFORMAT format, const std::uint8_t* image, int w, int h, int c, int r,
                int dx, int dy, int bits, const PALETTEENTRY* palette) {
  if (format == D3DFMT_P8) {
    *dst = static_cast<std::uint8_t>(IndexAt(image, bits, r * w + c));
    return;
  }
  if (dx * dy <= 1) {
    PutColour(dst, format, ColourAt(image, bits, r * w + c, palette));
    return;
  }
  int x1 = std::min(c + dx, w), y1 = std::min(r + dy, h);
  int sr = 0, sg = 0, sb = 0, sa = 0, n = 0;
  for (int yy = r; yy < y1; ++yy)
    for (int xx = c; xx < x1; ++xx) {
      Rgba v = ColourAt(image, bits, yy * w + xx, palette);
      sr += v.r, sg += v.g, sb += v.b, sa += v.a, ++n;
    }
  PutColour(dst, format, {MulDiv(sr, 1, n), MulDiv(sg, 1, n), MulDiv(sb, 1, n), MulDiv(sa, 1, n)});
}

void WritePadding(std::uint8_t* dst, D3DFORMAT format, int bits, const PALETTEENTRY* palette) {
  if (format == D3DFMT_P8) {
    *dst = 0;
  } else if (bits == 4 || bits == 8) {
    const PALETTEENTRY& e = palette[0];
    PutColour(dst, format, {e.peRed, e.peGreen, e.peBlue, e.peFlags});
  } else {
    std::memset(dst, 0, TexelBytes(format));
  }
}

}  // namespace

PALETTEENTRY* CTexture::SharedPalette() { return g_SharedPalette; }

PALETTEENTRY* CTexture::ConvertClut(const void* clut, int count, int bits, PALETTEENTRY* out) {
  if (!out) out = g_SharedPalette;
  if (bits != 32 || !clut) return out;
  const auto* src = static_cast<const std::uint8_t*>(clut);
  for (int i = 0; i < count; ++i) {
    int s = i;
    if (count >= 256) {
      // The console stores each group of 32 entries with its second and third runs of 8 swapped.
      int g = (i / 8) % 4;
      if (g == 1)
        s = i + 8;
      else if (g == 2)
        s = i - 8;
    }
    const std::uint8_t* e = src + s * 4;
    out[i].peRed = e[0];
    out[i].peGreen = e[1];
    out[i].peBlue = e[2];
    out[i].peFlags = static_cast<BYTE>(ScaleAlpha(e[3]));
  }
  return out;
}

bool CTexture::ConvertRect(IDirect3DTexture8* pD3DT, D3DFORMAT format, std::uint16_t nDivX,
                           std::uint16_t nDivY, const void* image, int x, int y, int w, int h, int bits,
                           const PALETTEENTRY* palette) {
  if (!pD3DT) return false;
  int dx = nDivX ? nDivX : 1, dy = nDivY ? nDivY : 1;
  RECT rc{x / dx, y / dy, (x + w) / dx, (y + h) / dy};
  // The fixed-size blocks take images of any size: what reaches past the texture is clipped away.
  D3DSURFACE_DESC desc;
  if (!DXCHECK(pD3DT->GetLevelDesc(0, &desc))) return false;
  rc.right = std::min<LONG>(rc.right, static_cast<LONG>(desc.Width));
  rc.bottom = std::min<LONG>(rc.bottom, static_cast<LONG>(desc.Height));
  if (rc.left >= rc.right || rc.top >= rc.bottom) return true;
  D3DLOCKED_RECT lr;
  if (!DXCHECK(pD3DT->LockRect(0, &lr, &rc, 0L))) return false;
  if (!palette) palette = g_SharedPalette;
  if (Converts(format, bits) && image) {
    const auto* src = static_cast<const std::uint8_t*>(image);
    int bytes = TexelBytes(format);
    // A block at the right or bottom edge that would start past the locked rectangle is dropped.
    int cols = rc.right - rc.left, rows = rc.bottom - rc.top;
    auto* row = static_cast<std::uint8_t*>(lr.pBits);
    for (int r = 0, tr = 0; r < h && tr < rows; r += dy, ++tr, row += lr.Pitch) {
      std::uint8_t* dst = row;
      for (int c = 0, tc = 0; c < w && tc < cols; c += dx, ++tc, dst += bytes)
        WriteTexel(dst, format, src, w, h, c, r, dx, dy, bits, palette);
    }
  }
  return DXCHECK(pD3DT->UnlockRect(0));
}

bool CTexture::ConvertLevel(TextureRecord* pTex, UINT nLevel, const void* image, int /*x*/, int /*y*/, int w,
                            int h, int bits, const PALETTEENTRY* palette) {
  if (!pTex || !pTex->pD3DT) return false;
  std::uint32_t dx = pTex->nDivX ? pTex->nDivX : 1, dy = pTex->nDivY ? pTex->nDivY : 1;
  for (UINT i = 0; i < nLevel && pTex->w > dx; ++i) dx *= 2;
  for (UINT i = 0; i < nLevel && pTex->h > dy; ++i) dy *= 2;
  D3DSURFACE_DESC desc;
  if (!DXCHECK(pTex->pD3DT->GetLevelDesc(nLevel, &desc))) return false;
  D3DLOCKED_RECT lr;
  if (!DXCHECK_TEXT(pTex->pD3DT->LockRect(nLevel, &lr, NULL, 0L),
                    "pTex->pD3DT->LockRect(nLevel, &lr, NULL , 0L)"))
    return false;
  if (!palette) palette = g_SharedPalette;
  D3DFORMAT format = pTex->nD3DF;
  if (Converts(format, bits) && image) {
    const auto* src = static_cast<const std::uint8_t*>(image);
    int bytes = TexelBytes(format);
    // Never past the level itself, whatever the logical size says.
    std::uint32_t cols = desc.Width, rows = desc.Height;
    auto* row = static_cast<std::uint8_t*>(lr.pBits);
    std::uint32_t tr = 0;
    for (std::uint32_t r = 0; r < pTex->h && tr < rows; r += dy, ++tr, row += lr.Pitch) {
      std::uint8_t* dst = row;
      std::uint32_t tc = 0;
      for (std::uint32_t c = 0; c < pTex->w && tc < cols; c += dx, ++tc, dst += bytes) {
        if (r < static_cast<std::uint32_t>(h) && c < static_cast<std::uint32_t>(w))
          WriteTexel(dst, format, src, w, h, static_cast<int>(c), static_cast<int>(r), static_cast<int>(dx),
                     static_cast<int>(dy), bits, palette);
        else
          WritePadding(dst, format, bits, palette);
      }
    }
  }
  return DXCHECK(pTex->pD3DT->UnlockRect(nLevel));
}

int GetPsmBits(std::uint32_t psm) {
  switch (psm & 0x3F) {
    case 0x00:
      return 32;
    case 0x01:
      return 24;
    case 0x02:
    case 0x0A:
      return 16;
    case 0x13:
    case 0x1B:
      return 8;
    case 0x14:
    case 0x24:
    case 0x2C:
      return 4;
    default:
      return 0;
  }
}
