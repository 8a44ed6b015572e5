// Fuzz target: console images and CLUTs converted into Direct3D texels and palette entries, for every
// texture format and image depth: directly into a rectangle of a texture and into its levels, and
// through the texture manager's upload of a console texture descriptor. Images and CLUTs are exactly
// as large as their size and depth say (as every caller hands them), so any read past them is found.
#include <d3d8.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkTexture/Texture.h"

namespace {

IDirect3DDevice8* g_device = nullptr;
CTexture* g_manager = nullptr;

constexpr D3DFORMAT kFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_P8, D3DFMT_R5G6B5};
constexpr std::uint32_t kPsms[] = {0x00, 0x01, 0x02, 0x0A, 0x13, 0x1B, 0x14, 0x24, 0x2C, 0x30};
constexpr std::uint32_t kCpsms[] = {0x00, 0x02, 0x0A, 0x01};

struct Header {
  std::uint8_t format, psm, divX, divY;
  std::uint16_t w, h;
  std::int16_t x, y;
  std::uint8_t texW, texH, levels, ops;
  std::uint16_t clutCount;
  std::uint8_t cpsm, pad;
};
static_assert(sizeof(Header) == 20);

constexpr std::uint8_t kOpRect = 1, kOpLevels = 2, kOpUpload = 4, kOpMipmap = 8, kOpNoConvert = 16;

std::uint64_t Tex0(std::uint32_t psm, std::uint32_t cpsm, std::uint32_t tbw) {
  return 0x100 | (std::uint64_t{tbw} << 14) | (std::uint64_t{psm} << 20) | (std::uint64_t{0x2A} << 26) |
         (std::uint64_t{0x200} << 37) | (std::uint64_t{cpsm} << 51) | (std::uint64_t{1} << 61);
}

// The rest of the input, cut or padded with zeros to exactly n bytes.
std::vector<std::uint8_t> Take(const std::uint8_t*& data, std::size_t& size, std::size_t n) {
  std::vector<std::uint8_t> out(n);
  const std::size_t k = std::min(n, size);
  if (k) std::memcpy(out.data(), data, k);
  data += k;
  size -= k;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchHome();
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 64;
  pp.BackBufferHeight = 32;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  if (!d3d || d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44, &pp,
                                &g_device) != D3D_OK)
    std::abort();
  CGraphic::m_pD3DD = g_device;
  CGraphic::m_nMaxTextureWidth = CGraphic::m_nMaxTextureHeight = 256;
  CTexture::s_nMipmap = 1;
  g_manager = new CTexture;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(Header)) return 0;
  Header hd;
  std::memcpy(&hd, data, sizeof hd);
  data += sizeof hd;
  size -= sizeof hd;

  const D3DFORMAT format = kFormats[hd.format % 4];
  const std::uint32_t psm = kPsms[hd.psm % 10];
  const int bits = GetPsmBits(psm) ? GetPsmBits(psm) : (hd.psm & 1 ? 7 : 0);
  const int w = hd.w % 520, h = hd.h % 520;
  const int count = std::min<int>(hd.clutCount, 256);
  std::vector<std::uint8_t> clut = Take(data, size, std::size_t(count) * 4);
  std::vector<std::uint8_t> image = Take(data, size, (std::size_t(w) * h * std::max(bits, 1) + 7) / 8);

  // Every CLUT depth, into a table of its own and into the shared one.
  std::vector<PALETTEENTRY> palette(256);
  const int clutBits = GetPsmBits(kCpsms[hd.cpsm % 4]);
  CTexture::ConvertClut(count ? clut.data() : nullptr, count, clutBits, palette.data());
  CTexture::ConvertClut(count ? clut.data() : nullptr, count, 32, nullptr);

  if (hd.ops & (kOpRect | kOpLevels)) {
    const UINT tw = 1u << (hd.texW % 9), th = 1u << (hd.texH % 9);
    IDirect3DTexture8* texture = nullptr;
    if (g_device->CreateTexture(tw, th, hd.levels % 4, 0, format, D3DPOOL_MANAGED, &texture) == D3D_OK) {
      const std::uint16_t dx = std::uint16_t(1u << (hd.divX % 4)), dy = std::uint16_t(1u << (hd.divY % 4));
      const PALETTEENTRY* entries = hd.pad & 1 ? nullptr : palette.data();
      if (hd.ops & kOpRect)
        CTexture::ConvertRect(texture, format, hd.divX % 5 == 4 ? 0 : dx, dy, image.data(), hd.x, hd.y, w, h,
                              bits, entries);
      if (hd.ops & kOpLevels) {
        TextureRecord record{texture, tw * dx, th * dy, format, dx, dy, kNoPalette};
        for (UINT level = 0; level < texture->GetLevelCount(); ++level)
          CTexture::ConvertLevel(&record, level, image.data(), hd.x, hd.y, w, h, bits, entries);
      }
      texture->Release();
    }
  }

  if ((hd.ops & kOpUpload) && format != D3DFMT_R5G6B5) {
    CGraphic::m_nTextureFormat = format;
    std::uint64_t tex0 = Tex0(psm, kCpsms[hd.cpsm % 4], hd.pad >> 4);
    // The manager's CLUT holds the entries its depth asks for: 16 or 256.
    std::vector<std::uint8_t> table = clut;
    table.resize(256 * 4);
    GsTexDesc desc{image.data(), std::int16_t(w), std::int16_t(h), count ? table.data() : nullptr, &tex0};
    std::uint32_t mode = 0;
    if (hd.ops & kOpMipmap) mode |= kUploadMipmap;
    if (hd.ops & kOpNoConvert) mode |= kUploadNoConvert;
    if (bits == 0 || bits == 7) desc.pImage = nullptr;
    g_manager->Upload(&desc, mode);
    g_manager->Unload(&desc);
  }
  return 0;
}
