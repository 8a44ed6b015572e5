// The texture manager: a stock of Direct3D textures in buckets by format and size, slots for
// uploaded console descriptors, and palettes of indexed images.
#include "qmk/qmkTexture/Texture.h"
#include "qmk/qmkBase/qmkSettings.h"

#include <d3dx8tex.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkTexture/GraphicDevice.h"

// The device and its texture format are the graphics class's own fields (it derives from the holder);
// under that class's name the checked calls read, and log, as they always have.
using CGraphic = CGraphicDevice;

// Turns console texture descriptors into Direct3D textures. Upload takes a record from a bucket
// through CreateSlot, converts the image into it and writes the slot number over the address in
// the caller's tex0; CreatePalette does the same for a CLUT. Unload puts the saved address and
// mode back and gives up the slot. Create fills the free lists beforehand, and the counts here,
// shared by all instances, tell Return which records to keep. Around a device reset Lost must run
// before Reset, since Reset overwrites texture pointers without releasing them.
std::uint32_t CTexture::m_nResideCount[CTexture::kBucketCount];
// Nonzero gives managed textures other than P8 a full mip chain. It is looked at when a texture is
// created, so a change leaves existing textures as they are.
std::uint32_t CTexture::s_nMipmap = DefaultSetting("mipmap");

namespace {

// Tbp fills bits 0-13, Psm 20-25, Cbp 37-50 and Cpsm 51-54. Both address fields are 14 bits wide,
// so a slot number below kSlotCount (16384) just fits in place of an address.
constexpr std::uint64_t kPsmShift = 20, kTbpMask = 0x3FFF, kCbpShift = 37, kCpsmShift = 51;
// Put in Psm or Cpsm to say that the address field beside it now holds a slot number. PsmFormat
// and GetPsmBits have no case for 15, so it does not collide with a mode that is converted.
constexpr std::uint32_t kMarked = 15;

std::uint32_t Psm(std::uint64_t t) { return static_cast<std::uint32_t>((t >> kPsmShift) & 0x3F); }
std::uint32_t Tbp(std::uint64_t t) { return static_cast<std::uint32_t>(t & kTbpMask); }
std::uint32_t Tbw(std::uint64_t t) { return static_cast<std::uint32_t>((t >> 14) & 0x3F); }
std::uint32_t Cbp(std::uint64_t t) { return static_cast<std::uint32_t>((t >> kCbpShift) & 0x3FFF); }
std::uint32_t Cpsm(std::uint64_t t) { return static_cast<std::uint32_t>((t >> kCpsmShift) & 0xF); }

// Replaces the two fields and leaves the other bits, such as Tbw and the CLUT fields, as they
// were; values too wide for their field are cut to it.
std::uint64_t WithPsmTbp(std::uint64_t t, std::uint32_t psm, std::uint32_t tbp) {
  t &= ~((std::uint64_t{0x3F} << kPsmShift) | kTbpMask);
  return t | (std::uint64_t{psm & 0x3F} << kPsmShift) | (tbp & kTbpMask);
}
std::uint64_t WithCpsmCbp(std::uint64_t t, std::uint32_t cpsm, std::uint32_t cbp) {
  t &= ~((std::uint64_t{0xF} << kCpsmShift) | (std::uint64_t{0x3FFF} << kCbpShift));
  return t | (std::uint64_t{cpsm & 0xF} << kCpsmShift) | (std::uint64_t{cbp & 0x3FFF} << kCbpShift);
}

// Indexed modes take the device's chosen texture format: with P8 the texels stay indices,
// otherwise they are expanded to colours. The cases match those of GetPsmBits, and a mode added
// here needs its bit count there too.
D3DFORMAT PsmFormat(std::uint32_t psm) {
  switch (psm & 0x3F) {
    case 0x00:
    case 0x01:
      return D3DFMT_A8R8G8B8;
    case 0x02:
    case 0x0A:
      return D3DFMT_A4R4G4B4;
    case 0x13:
    case 0x1B:
    case 0x14:
    case 0x24:
    case 0x2C:
      return CGraphic::m_nTextureFormat;
    default:
      return D3DFMT_UNKNOWN;
  }
}

// Rounds up, so 33 gives 6, and stops at 10: sizes of 1024 and more share the last index, which
// keeps BucketOf within its 11 steps per axis. 0 and 1 both give 0.
int Log2Ceil(std::uint32_t v) {
  int k = 0;
  while (k < 10 && (1u << k) < v) ++k;
  return k;
}

// 300 gives 512, a power of two gives itself, and 0 gives 1. CreateSlot passes 16-bit sizes, so
// the shift ends at 65536 at the latest.
std::uint32_t NextPow2(std::uint32_t v) {
  std::uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

// The stock: count of textures per size, indexed [log2 h][log2 w] for sizes 2 ... 256.
struct StockEntry {
  std::uint32_t w, h, count;
};
const StockEntry kManagedTextureFormat[] = {
    {8, 8, 6},     {32, 8, 1},    {2, 16, 3},    {8, 16, 6},    {16, 16, 15},    {32, 16, 9},
    {64, 16, 10},  {128, 16, 17}, {256, 16, 2},  {16, 32, 2},   {32, 32, 64},    {64, 32, 27},
    {128, 32, 16}, {256, 32, 21}, {8, 64, 1},    {16, 64, 3},   {32, 64, 28},    {64, 64, 96},
    {128, 64, 42}, {256, 64, 11}, {32, 128, 4},  {64, 128, 26}, {128, 128, 120}, {256, 128, 6},
    {32, 256, 2},  {64, 256, 3},  {128, 256, 7}, {256, 256, 32}};
const StockEntry kManagedA8R8G8B8[] = {{32, 8, 1},   {256, 16, 1}, {32, 32, 4},   {64, 32, 1},  {64, 64, 3},
                                       {128, 64, 3}, {64, 128, 1}, {128, 128, 4}, {256, 128, 1}};
// Stocked as a render target in both A4R4G4B4 and A8R8G8B8.
const StockEntry kTargetOne[] = {{128, 128, 1}};

struct StockList {
  const StockEntry* entries;
  std::size_t n;
};

// A size that is not listed counts as 0, and so does an empty list with null entries.
std::uint32_t StockCount(const StockList& list, std::uint32_t w, std::uint32_t h) {
  for (std::size_t i = 0; i < list.n; ++i)
    if (list.entries[i].w == w && list.entries[i].h == h) return list.entries[i].count;
  return 0;
}

}  // namespace

// Ten kinds of 121 buckets make up kBucketCount: five formats (0 for whatever is not named), then
// the same five as render targets. A managed A8R8G8B8 texture 64 wide and 32 high gets 4 * 121 + 5
// * 11 + 6 = 545. Lost and Reset rely on targets starting at 5 * 121, and Reset works the size
// back out of the number.
int CTexture::BucketOf(D3DFORMAT format, bool renderTarget, std::uint32_t h, std::uint32_t w) {
  int kind = format == D3DFMT_P8         ? 1
             : format == D3DFMT_A4R4G4B4 ? 2
             : format == D3DFMT_R8G8B8   ? 3
             : format == D3DFMT_A8R8G8B8 ? 4
                                         : 0;
  if (renderTarget) kind += 5;
  return kind * 121 + Log2Ceil(h) * 11 + Log2Ceil(w);
}

CTexture::CTexture() : m_TexTable{}, m_PalTable{} {}

// Records are deleted through the bucket lists alone, because those in m_TexTable are also in a
// used list; deleting them by the table as well would free them twice. Palettes have no list, so
// their table is walked.
CTexture::~CTexture() {
  for (auto& bucket : m_Bucket)
    for (auto& list : bucket)
      while (auto* node = list.GetFirst()) {
        list.Remove(node);
        DeleteRecord(static_cast<TexInfo*>(node), false);
      }
  for (auto*& p : m_PalTable)
    if (p) {
      delete[] p->pEntries;
      delete p;
      p = nullptr;
    }
}

// Size 0 means a pool has not been made yet; one that exists is left alone, so its allocated
// numbers survive repeated calls.
void CTexture::EnsurePools() {
  if (!m_TexPool.GetSize()) m_TexPool.Create(kSlotCount);
  if (!m_PalPool.GetSize()) m_PalPool.Create(kSlotCount);
  if (!m_D3DPalPool.GetSize()) m_D3DPalPool.Create(kSlotCount);
}

// A missing key, a missing value or one that is not four bytes long leaves the current setting,
// and the result is still true. It has to run before Create to affect the stocked textures.
bool CTexture::ReadOption() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD value = 0, size = sizeof value;
    if (RegQueryValueExA(key, "mipmap", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) ==
            ERROR_SUCCESS &&
        size == sizeof value)
      s_nMipmap = value;
    RegCloseKey(key);
  }
  return true;
}

// With a record given, only its pD3DT is replaced and the old pointer is not released, so the
// caller must have dropped it first. Without one, a new record is made that is in no list yet.
TexInfo* CTexture::CreateD3DTexture(std::uint32_t w, std::uint32_t h, D3DFORMAT nD3DF, std::uint32_t mode,
                                    TexInfo* record) {
  IDirect3DTexture8* pD3DT = nullptr;
  bool ok;
  // Targets go to the default pool with a single level. A level count of 0 in the last case asks
  // Direct3D for the whole mip chain.
  if (mode & kUploadRenderTarget)
    ok = DXCHECK(
        CGraphic::m_pD3DD->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, nD3DF, D3DPOOL_DEFAULT, &pD3DT));
  else if (s_nMipmap == 0 || nD3DF == D3DFMT_P8)
    ok = DXCHECK(CGraphic::m_pD3DD->CreateTexture(w, h, 1, 0L, nD3DF, D3DPOOL_MANAGED, &pD3DT));
  else
    ok = DXCHECK(CGraphic::m_pD3DD->CreateTexture(w, h, 0, 0L, nD3DF, D3DPOOL_MANAGED, &pD3DT));
  if (!ok) return nullptr;
  if (record) {
    record->pD3DT = pD3DT;
    return record;
  }
  auto* info = new TexInfo{};
  info->pD3DT = pD3DT;
  info->w = w;
  info->h = h;
  info->nD3DF = nD3DF;
  return info;
}

// With keep set, the record stays in its list with a null texture, which is how Lost leaves it for
// Reset to refill.
void CTexture::DeleteRecord(TexInfo* record, bool keep) {
  if (record->pD3DT) record->pD3DT->Release();
  record->pD3DT = nullptr;
  if (!keep) delete record;
}

// Reuses a free texture of the bucket before creating one. The texels are whatever the last user
// left, and the record ends up in the used list, where Return expects it.
TexInfo* CTexture::Acquire(std::uint32_t w, std::uint32_t h, D3DFORMAT format, std::uint32_t mode) {
  int b = BucketOf(format, mode & kUploadRenderTarget, h, w);
  TexInfo* record;
  if (auto* node = m_Bucket[b][0].GetFirst()) {
    record = static_cast<TexInfo*>(node);
    m_Bucket[b][0].Remove(node);
  } else {
    record = CreateD3DTexture(w, h, format, mode, nullptr);
    if (!record) return nullptr;
    // The free list is empty here, so all stocked records of the bucket are in use and the count
    // is at least m_nResideCount. With a stock of 6 the seventh record gets index 6, and Return
    // deletes it instead of keeping it.
    record->nIndex = static_cast<std::uint32_t>(m_Bucket[b][1].GetCount());
  }
  m_Bucket[b][1].AddTail(record);
  record->nDivX = 1;
  record->nDivY = 1;
  record->nFlags = mode;
  return record;
}

void CTexture::Return(TexInfo* record) {
  // CreateSlot may have scaled w and h up to the image's size. They must shrink back before
  // BucketOf, or the record would be sought in the wrong bucket: 512 with nDivX 2 becomes 256
  // again.
  record->w /= record->nDivX;
  record->h /= record->nDivY;
  record->nDivX = record->nDivY = 1;
  int b = BucketOf(record->nD3DF, record->nFlags & kUploadRenderTarget, record->h, record->w);
  m_Bucket[b][1].Remove(record);
  if (record->nIndex >= m_nResideCount[b])
    DeleteRecord(record, false);
  else
    m_Bucket[b][0].AddHead(record);
}

// Pass 0 stocks managed textures, pass 1 render targets. The first failed creation ends it with
// false, and what was made until then stays in the free lists for Term or the destructor.
bool CTexture::Create() {
  EnsurePools();
  const D3DFORMAT formats[4] = {CGraphic::m_nTextureFormat, D3DFMT_A4R4G4B4, D3DFMT_R8G8B8, D3DFMT_A8R8G8B8};
  const StockList stock[2][4] = {{{kManagedTextureFormat, std::size(kManagedTextureFormat)},
                                  {nullptr, 0},
                                  {nullptr, 0},
                                  {kManagedA8R8G8B8, std::size(kManagedA8R8G8B8)}},
                                 {{nullptr, 0}, {kTargetOne, 1}, {nullptr, 0}, {kTargetOne, 1}}};
  for (int pass = 0; pass < 2; ++pass) {
    DWORD usage = pass ? D3DUSAGE_RENDERTARGET : 0;
    D3DPOOL pool = pass ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    std::uint32_t mode = pass ? kUploadRenderTarget : 0;
    for (int fi = 0; fi < 4; ++fi) {
      D3DFORMAT requested = formats[fi];
      D3DFORMAT adjusted = requested;
      for (std::uint32_t height = 2; height <= 256; height *= 2)
        for (std::uint32_t width = 2; width <= 256; width *= 2) {
          std::uint32_t count = StockCount(stock[pass][fi], width, height);
          if (count == 0 || count == 0xFFFFFFFF) continue;
          UINT w = std::min(width, CGraphic::m_nMaxTextureWidth),
               h = std::min(height, CGraphic::m_nMaxTextureHeight);
          // The device may change size and format, and the bucket is chosen from the changed
          // values. CreateSlot makes the same check, so an upload of this size looks in the same
          // bucket.
          D3DFORMAT f = requested;
          D3DXCheckTextureRequirements(CGraphic::m_pD3DD, &w, &h, nullptr, usage, &f, pool);
          adjusted = f;
          int b = BucketOf(f, pass == 1, h, w);
          for (std::uint32_t i = 0; i < count; ++i) {
            TexInfo* record = CreateD3DTexture(w, h, f, mode, nullptr);
            if (!record) return false;
            // Numbered by position in the free list, so the indices run on when several requested
            // sizes end up in one bucket. The count below is added to for the same reason.
            record->nIndex = static_cast<std::uint32_t>(m_Bucket[b][0].GetCount());
            record->nFlags = mode;
            record->nDivX = record->nDivY = 1;
            m_Bucket[b][0].AddTail(record);
          }
          m_nResideCount[b] += count;
        }
      if (adjusted != requested) {
        bool known = adjusted == D3DFMT_R8G8B8 || adjusted == D3DFMT_A8R8G8B8 ||
                     adjusted == D3DFMT_A4R4G4B4 || adjusted == D3DFMT_P8;
        const char* from = CGraphic::GetFormatName(requested);
        const char* to = CGraphic::GetFormatName(adjusted);
        AppLog("%sCTexture::Create: tu = %d, nD3DF = %s -> %s\n", known ? "" : "[ERROR] ", pass, from, to);
      }
    }
  }
  // Gives each stocked P8 texture a palette number filled with 0xFF. The numbers are not taken
  // from m_D3DPalPool; CreatePalette sets the entries anew for a number it draws.
  if (CGraphic::m_nTextureFormat == D3DFMT_P8) {
    PALETTEENTRY pe[256];
    std::memset(pe, 0xFF, sizeof pe);
    UINT nPalCount = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (std::uint32_t height = 2; height <= 256; height *= 2)
        for (std::uint32_t width = 2; width <= 256; width *= 2) {
          int b = BucketOf(D3DFMT_P8, pass == 1, height, width);
          for (std::uint32_t i = 0; i < m_nResideCount[b]; ++i) {
            if (!DXCHECK(CGraphic::m_pD3DD->SetPaletteEntries(nPalCount, pe))) return false;
            if (!DXCHECK(CGraphic::m_pD3DD->SetCurrentTexturePalette(nPalCount))) return false;
            ++nPalCount;
          }
        }
  }
  return true;
}

// Texture and CLUT are handled separately, and a part already marked is skipped, so a second call
// on the same descriptor uploads nothing new. If the palette fails, the texture stays uploaded and
// marked, and Unload can still give it back.
bool CTexture::Upload(GsTexDesc* desc, std::uint32_t mode) {
  if (!desc || !desc->pTex0) return false;
  EnsurePools();
  std::uint64_t& tex0 = *desc->pTex0;
  if (Psm(tex0) != kMarked) {
    std::uint32_t psm = Psm(tex0);
    if (!CreateSlot(desc, mode)) return false;
    // CreateSlot has already put the slot number in Tbp but left Psm alone. The saved mode must be
    // in the record before CreatePalette runs, which reads it from there once tex0 is marked.
    m_TexTable[Tbp(tex0)]->nPSM = static_cast<std::uint8_t>(psm);
    tex0 = WithPsmTbp(tex0, kMarked, Tbp(tex0));
  }
  // In other cases CreateSlot has already worked the CLUT's colours into the texels, and no
  // palette is kept.
  if (Cpsm(tex0) != kMarked && desc->pClut &&
      (CGraphic::m_nTextureFormat == D3DFMT_P8 || (mode & kUploadNoConvert))) {
    std::uint32_t cpsm = Cpsm(tex0);
    if (!CreatePalette(desc, mode)) return false;
    m_PalTable[Cbp(tex0)]->nCPSM = static_cast<std::uint8_t>(cpsm);
    tex0 = WithCpsmCbp(tex0, kMarked, Cbp(tex0));
  }
  return true;
}

bool CTexture::CreateSlot(GsTexDesc* desc, std::uint32_t mode) {
  std::uint64_t& tex0 = *desc->pTex0;
  std::uint32_t psm = Psm(tex0);
  if (psm == kMarked && m_TexTable[Tbp(tex0)]) psm = m_TexTable[Tbp(tex0)]->nPSM;
  UINT w = std::min<std::uint32_t>(static_cast<std::uint16_t>(desc->nWidth), CGraphic::m_nMaxTextureWidth);
  UINT h = std::min<std::uint32_t>(static_cast<std::uint16_t>(desc->nHeight), CGraphic::m_nMaxTextureHeight);
  D3DFORMAT format = PsmFormat(psm);
  bool target = mode & kUploadRenderTarget;
  D3DXCheckTextureRequirements(CGraphic::m_pD3DD, &w, &h, nullptr, target ? D3DUSAGE_RENDERTARGET : 0,
                               &format, target ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED);
  // Checked before anything is taken, so the Alloc further down has a free number to give.
  if (m_TexPool.GetFreeCount() == 0) {
    AppLog("CTexture::CreateSlot: no free texture slot\n");
    return false;
  }
  TexInfo* record = Acquire(w, h, format, mode);
  if (!record) return false;
  std::uint32_t width = static_cast<std::uint16_t>(desc->nWidth),
                height = static_cast<std::uint16_t>(desc->nHeight);
  // An image larger than the texture is shrunk by whole blocks. For 300 texels on a 256-wide
  // texture, NextPow2 gives 512, nDivX becomes 2 and w becomes the logical 512; each texture texel
  // then averages two image texels across.
  if (width > record->w) {
    record->nDivX = static_cast<std::uint16_t>(NextPow2(width) / record->w);
    record->w *= record->nDivX;
  }
  if (height > record->h) {
    record->nDivY = static_cast<std::uint16_t>(NextPow2(height) / record->h);
    record->h *= record->nDivY;
  }
  if (!(mode & kUploadNoConvert)) {
    int b = GetPsmBits(psm);
    const PALETTEENTRY* palette = nullptr;
    // Colour formats need the CLUT expanded before the texels are. It goes to the shared palette,
    // which the next such conversion overwrites, so it is used up at once below.
    if (CGraphic::m_nTextureFormat != D3DFMT_P8 && desc->pClut && (b == 4 || b == 8)) {
      std::uint32_t cpsm = Cpsm(tex0);
      // If the CLUT was uploaded earlier, Cpsm holds the mark, and the real mode has to come from
      // its PalInfo.
      if (cpsm == kMarked && m_PalTable[Cbp(tex0)]) cpsm = m_PalTable[Cbp(tex0)]->nCPSM;
      palette = ConvertClut(desc->pClut, 1 << b, GetPsmBits(cpsm), SharedPalette());
    }
    bool ok = true;
    // ConvertLevel doubles the block size for each level and also fills the texels beyond the
    // image; ConvertRect writes level 0 inside the image rectangle alone.
    if (mode & kUploadMipmap) {
      UINT levels = 1;
      if (CGraphic::m_nTextureFormat == D3DFMT_P8 || Tbw(tex0) != 0) levels = record->pD3DT->GetLevelCount();
      for (UINT level = 0; ok && level < levels; ++level)
        ok = ConvertLevel(record->Record(), level, desc->pImage, 0, 0, width, height, b, palette);
    } else {
      ok = ConvertRect(record->pD3DT, record->nD3DF, record->nDivX, record->nDivY, desc->pImage, 0, 0, width,
                       height, b, palette);
    }
    if (!ok) {
      // No slot has been taken and tex0 is unchanged, so handing back the record undoes
      // everything.
      Return(record);
      return false;
    }
  }
  std::int32_t slot = m_TexPool.Alloc();
  m_TexTable[slot] = record;
  // The original address must be saved before the next line overwrites it; Unload restores it from
  // here.
  record->nTBP = static_cast<std::uint16_t>(Tbp(tex0));
  tex0 = WithPsmTbp(tex0, Psm(tex0), static_cast<std::uint32_t>(slot));
  return true;
}

// Works on Cpsm before Upload marks it, and leaves the marking to Upload.
bool CTexture::CreatePalette(GsTexDesc* desc, std::uint32_t mode) {
  std::uint64_t& tex0 = *desc->pTex0;
  std::uint32_t psm = Psm(tex0) == kMarked && m_TexTable[Tbp(tex0)] ? m_TexTable[Tbp(tex0)]->nPSM : Psm(tex0);
  int b = GetPsmBits(psm);
  // The entry count follows the image's depth, not the CLUT's: 16 for 4 bits, otherwise 256.
  std::int16_t count = static_cast<std::int16_t>(b == 4 ? 16 : 256);
  int clutBits = GetPsmBits(Cpsm(tex0));
  if (m_PalPool.GetFreeCount() == 0) {
    AppLog("CTexture::CreatePalette: no free palette slot\n");
    return false;
  }
  PalInfo* pPal;
  if (CGraphic::m_nTextureFormat == D3DFMT_P8) {
    if (m_D3DPalPool.GetFreeCount() == 0) {
      AppLog("CTexture::CreatePalette: no free palette number\n");
      return false;
    }
    pPal = new PalInfo{};
    pPal->nD3DP = static_cast<std::uint32_t>(m_D3DPalPool.Alloc());
    pPal->nCount = count;
    pPal->pEntries = new PALETTEENTRY[count];
    // Converted into the shared array because SetPaletteEntries reads 256 entries, while pEntries
    // may have room for just 16. The copy kept in pEntries is what RestorePalette sends after a
    // reset.
    PALETTEENTRY* ppe = ConvertClut(desc->pClut, count, clutBits, nullptr);
    if (!DXCHECK(CGraphic::m_pD3DD->SetPaletteEntries(pPal->nD3DP, ppe))) {
      m_D3DPalPool.Free(pPal->nD3DP);
      delete[] pPal->pEntries;
      delete pPal;
      return false;
    }
    std::memcpy(pPal->pEntries, ppe, count * sizeof(PALETTEENTRY));
  } else {
    if (!(mode & kUploadNoConvert)) return false;
    pPal = new PalInfo{};
    pPal->nD3DP = kNoPalette;
    pPal->nCount = count;
    // Zeroed because ConvertClut writes nothing when the CLUT is not 32-bit.
    pPal->pEntries = new PALETTEENTRY[count]{};
    ConvertClut(desc->pClut, count, clutBits, pPal->pEntries);
  }
  std::int32_t slot = m_PalPool.Alloc();
  m_PalTable[slot] = pPal;
  pPal->nCBP = static_cast<std::uint16_t>(Cbp(tex0));
  tex0 = WithCpsmCbp(tex0, Cpsm(tex0), static_cast<std::uint32_t>(slot));
  return true;
}

// Does nothing for a part that is not marked, so a second call is harmless to the slots.
void CTexture::Unload(GsTexDesc* desc) {
  if (!desc || !desc->pTex0) return;
  std::uint64_t& tex0 = *desc->pTex0;
  if (Psm(tex0) == kMarked && m_TexTable[Tbp(tex0)]) {
    std::uint32_t slot = Tbp(tex0);
    TexInfo* r = m_TexTable[slot];
    // Mode and address are copied back first, since ReleaseSlot may delete the record.
    tex0 = WithPsmTbp(tex0, r->nPSM, r->nTBP);
    ReleaseSlot(slot);
  }
  if (Cpsm(tex0) == kMarked && m_PalTable[Cbp(tex0)]) {
    std::uint32_t slot = Cbp(tex0);
    PalInfo* p = m_PalTable[slot];
    tex0 = WithCpsmCbp(tex0, p->nCPSM, p->nCBP);
    ReleasePalette(slot);
  }
}

// Ignores empty and out-of-range slots, which lets Term call it for each number in turn.
void CTexture::ReleaseSlot(std::uint32_t slot) {
  if (slot >= kSlotCount || !m_TexTable[slot]) return;
  Return(m_TexTable[slot]);
  m_TexTable[slot] = nullptr;
  m_TexPool.Free(slot);
}

void CTexture::ReleasePalette(std::uint32_t slot) {
  if (slot >= kSlotCount || !m_PalTable[slot]) return;
  PalInfo* p = m_PalTable[slot];
  delete[] p->pEntries;
  // kNoPalette stands for entries held in memory alone, with no number to return to the pool.
  if (p->nD3DP < kNoPalette) m_D3DPalPool.Free(p->nD3DP);
  delete p;
  m_PalTable[slot] = nullptr;
  m_PalPool.Free(slot);
}

// Direct3D 8 refuses to reset the device while default-pool textures exist, so those of the target
// buckets are released, free and used alike. Managed textures survive a reset and stay.
void CTexture::Lost() {
  for (int b = 5 * 121; b < kBucketCount; ++b)
    for (auto& list : m_Bucket[b])
      for (auto* n = list.GetFirst(); n; n = n->next) DeleteRecord(static_cast<TexInfo*>(n), true);
}

bool CTexture::Reset() {
  for (int b = 5 * 121; b < kBucketCount; ++b) {
    // The size comes from the bucket because a used record's w and h may be scaled by nDivX and
    // nDivY. Bucket 931 gives 931 % 11 = 7 and 84 % 11 = 7, so 128 x 128. The textures come back
    // without their former contents.
    std::uint32_t wk = static_cast<std::uint32_t>(b % 11), hk = static_cast<std::uint32_t>((b / 11) % 11);
    for (auto& list : m_Bucket[b])
      for (auto* n = list.GetFirst(); n; n = n->next) {
        auto* r = static_cast<TexInfo*>(n);
        if (!CreateD3DTexture(1u << wk, 1u << hk, r->nD3DF, r->nFlags, r)) return false;
      }
  }
  if (CGraphic::m_nTextureFormat == D3DFMT_P8) {
    // Counting the slots in use lets the walk stop at the last one instead of going through all
    // 16384.
    std::uint32_t used = m_PalPool.GetSize() - m_PalPool.GetFreeCount();
    for (std::uint32_t slot = 0, met = 0; met < used && slot < kSlotCount; ++slot)
      if (m_PalTable[slot]) {
        ++met;
        if (!RestorePalette(slot)) return false;
      }
  }
  return true;
}

bool CTexture::RestorePalette(std::uint32_t nID) {
  // Padded with zeros to the 256 entries SetPaletteEntries reads, as a 4-bit image's palette holds
  // 16.
  PALETTEENTRY pe[256] = {};
  std::memcpy(pe, m_PalTable[nID]->pEntries,
              std::min<int>(m_PalTable[nID]->nCount, 256) * sizeof(PALETTEENTRY));
  return DXCHECK_FATAL(CGraphic::m_pD3DD->SetPaletteEntries(m_PalTable[nID]->nD3DP, pe));
}

void CTexture::Term() {
  // Slots go first, because Return still needs their records; the lists can be emptied after that.
  // The walk ends as soon as both pools are entirely free, and does not start if they were never
  // made.
  for (std::uint32_t slot = 0; slot < kSlotCount && (m_TexPool.GetFreeCount() < m_TexPool.GetSize() ||
                                                     m_PalPool.GetFreeCount() < m_PalPool.GetSize());
       ++slot) {
    ReleaseSlot(slot);
    ReleasePalette(slot);
  }
  for (auto& bucket : m_Bucket)
    for (auto& list : bucket)
      while (auto* node = list.GetFirst()) {
        list.Remove(node);
        DeleteRecord(static_cast<TexInfo*>(node), false);
      }
  // Cleared so that a later Create does not add to the old counts.
  std::memset(m_nResideCount, 0, sizeof m_nResideCount);
}

// Takes slots uploaded from mode 0 and copies level 0 by way of a temporary managed texture. With
// a null buffer the copy is made but nothing is handed out.
bool CTexture::ReadBack(std::uint32_t slot, void* buffer) {
  TexInfo* pSrc = slot < kSlotCount ? m_TexTable[slot] : nullptr;
  if (!pSrc || pSrc->nPSM != 0) return false;
  // CopyRects does not stretch, so the temporary gets the real texture size, not the logical one:
  // 512 with nDivX 2 asks for 256.
  TexInfo* pDst = Acquire(pSrc->w / pSrc->nDivX, pSrc->h / pSrc->nDivY, pSrc->nD3DF, kUploadNoConvert);
  if (!pDst) return false;
  IDirect3DSurface8* pD3DSS = nullptr;
  IDirect3DSurface8* pD3DSD = nullptr;
  bool ok = DXCHECK(pSrc->pD3DT->GetSurfaceLevel(0, &pD3DSS)) &&
            DXCHECK(pDst->pD3DT->GetSurfaceLevel(0, &pD3DSD)) &&
            DXCHECK(CGraphic::m_pD3DD->CopyRects(pD3DSS, NULL, 0, pD3DSD, NULL));
  if (ok && buffer) {
    D3DLOCKED_RECT lr;
    D3DSURFACE_DESC sd;
    ok = DXCHECK(pD3DSD->GetDesc(&sd)) && DXCHECK(pD3DSD->LockRect(&lr, NULL, D3DLOCK_READONLY));
    if (ok) {
      // Copies whole rows with their pitch, so the buffer must hold Height * Pitch bytes, which
      // can be more than the texels need.
      std::memcpy(buffer, lr.pBits, static_cast<std::size_t>(sd.Height) * lr.Pitch);
      ok = DXCHECK(pD3DSD->UnlockRect());
    }
  }
  // Each surface obtained holds a reference and has to be released on failure too; one never
  // obtained is still null.
  if (pD3DSS) pD3DSS->Release();
  if (pD3DSD) pD3DSD->Release();
  Return(pDst);
  return ok;
}
