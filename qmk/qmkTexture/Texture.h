#pragma once
// The texture manager: console texture descriptors become Direct3D textures (and palettes) once,
// taken from a stock of textures kept in buckets by format and size; and the conversions of
// console images and CLUTs into Direct3D texels and palette entries.
#include <d3d8.h>

#include <cstddef>
#include <cstdint>

#include "qmk/Thread/IndexPool.h"
#include "qmk/Thread/IntrusiveList.h"
#include "qmk/qmkTexture/TextureRecord.h"

// The console texture descriptor, owned by the caller.
struct GsTexDesc {
  void* pImage;
  std::int16_t nWidth;
  std::int16_t nHeight;
  void* pClut;
  std::uint64_t* pTex0;
};

// A texture of the manager: list links, then the fields of a TextureRecord.
struct TexInfo : CIntrusiveNode {
  IDirect3DTexture8* pD3DT;
  std::uint32_t w;
  std::uint32_t h;
  D3DFORMAT nD3DF;
  std::uint16_t nDivX;
  std::uint16_t nDivY;
  std::uint32_t nIndex;  // where a TextureRecord has its palette number
  std::uint32_t nFlags;
  std::uint8_t nPSM;
  std::uint16_t nTBP;

  TextureRecord* Record() { return reinterpret_cast<TextureRecord*>(&pD3DT); }
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TexInfo, nD3DF) - offsetof(TexInfo, pD3DT) == offsetof(TextureRecord, nD3DF));
static_assert(offsetof(TexInfo, nIndex) - offsetof(TexInfo, pD3DT) == offsetof(TextureRecord, nD3DP));
#pragma GCC diagnostic pop

struct PalInfo {
  std::uint32_t nD3DP;  // 0x4000: no Direct3D palette
  std::int16_t nCount;
  PALETTEENTRY* pEntries;
  std::uint8_t nCPSM;
  std::uint16_t nCBP;
};

// Upload modes.
constexpr std::uint32_t kUploadNoConvert = 1;
constexpr std::uint32_t kUploadMipmap = 2;
constexpr std::uint32_t kUploadRenderTarget = 4;

// Bits per texel of a console storage mode (low 6 bits); 0 for no console mode.
int GetPsmBits(std::uint32_t psm);

class CTexture {
 public:
  static constexpr int kBucketCount = 1210;
  static constexpr std::uint32_t kSlotCount = 16384;

  CTexture();
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;
  virtual ~CTexture();

  static bool ReadOption();
  bool Create();
  void Lost();
  bool Reset();
  void Term();
  bool Upload(GsTexDesc* desc, std::uint32_t mode);
  void Unload(GsTexDesc* desc);
  bool ReadBack(std::uint32_t slot, void* buffer);

  TexInfo* GetTexInfo(std::uint32_t slot) const { return slot < kSlotCount ? m_TexTable[slot] : nullptr; }
  PalInfo* GetPalInfo(std::uint32_t slot) const { return slot < kSlotCount ? m_PalTable[slot] : nullptr; }
  // The pools are made at their first use, not when the program starts.
  CIndexPool& D3DPalPool() {
    EnsurePools();
    return m_D3DPalPool;
  }
  CIndexPool& TexPool() {
    EnsurePools();
    return m_TexPool;
  }
  CIndexPool& PalPool() {
    EnsurePools();
    return m_PalPool;
  }
  const CIntrusiveList& FreeList(int bucket) const { return m_Bucket[bucket][0]; }
  const CIntrusiveList& UsedList(int bucket) const { return m_Bucket[bucket][1]; }
  static std::uint32_t ResideCount(int bucket) { return m_nResideCount[bucket]; }
  static int BucketOf(D3DFORMAT format, bool renderTarget, std::uint32_t h, std::uint32_t w);
  static std::uint32_t s_nMipmap;  // the "mipmap" setting

  // Conversions of console images and CLUTs.
  static PALETTEENTRY* ConvertClut(const void* clut, int count, int bits, PALETTEENTRY* out);
  static bool ConvertRect(IDirect3DTexture8* texture, D3DFORMAT format, std::uint16_t nDivX,
                          std::uint16_t nDivY, const void* image, int x, int y, int w, int h, int bits,
                          const PALETTEENTRY* palette);
  static bool ConvertLevel(TextureRecord* record, UINT level, const void* image, int x, int y, int w, int h,
                           int bits, const PALETTEENTRY* palette);
  static PALETTEENTRY* SharedPalette();

 private:
  bool CreateSlot(GsTexDesc* desc, std::uint32_t mode);
  bool CreatePalette(GsTexDesc* desc, std::uint32_t mode);
  void ReleaseSlot(std::uint32_t slot);
  void ReleasePalette(std::uint32_t slot);
  bool RestorePalette(std::uint32_t slot);
  TexInfo* Acquire(std::uint32_t w, std::uint32_t h, D3DFORMAT format, std::uint32_t mode);
  void Return(TexInfo* record);
  TexInfo* CreateD3DTexture(std::uint32_t w, std::uint32_t h, D3DFORMAT format, std::uint32_t mode,
                            TexInfo* record);
  static void DeleteRecord(TexInfo* record, bool keep);
  void EnsurePools();

  CIntrusiveList m_Bucket[kBucketCount][2];
  TexInfo* m_TexTable[kSlotCount];
  PalInfo* m_PalTable[kSlotCount];
  CIndexPool m_TexPool;
  CIndexPool m_PalPool;
  CIndexPool m_D3DPalPool;
  static std::uint32_t m_nResideCount[kBucketCount];
};
