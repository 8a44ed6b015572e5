/*
 * Takes the texture manager through upload, reuse, device loss and release on the fixture's
 * device. Upload writes a slot number and a marker format of 15 into the descriptor's TEX0, and
 * does the same to the CLUT fields when the image gets a palette; Unload follows those marks and
 * puts the old values back. The tests therefore find textures and palettes through the TEX0 they
 * passed in. Pool counts, bucket lists and log lines show what was taken, kept or refused. The
 * texture format and size limits are statics of CGraphic, set by the fixture and changed by some
 * tests before they upload.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GfxDevice.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkTexture/Texture.h"

namespace {

// Packs the fields the readers below extract: tbp from bit 0, tbw from 14, psm from 20, cbp from
// 37 and cpsm from 51. The fixed bits at 26 and 61 belong to none of them, so an upload or release
// that disturbs neighbouring bits shows in a whole-word comparison.
constexpr std::uint64_t Tex0(std::uint32_t tbp, std::uint32_t tbw, std::uint32_t psm, std::uint32_t cbp = 0,
                             std::uint32_t cpsm = 0) {
  return tbp | (std::uint64_t{tbw} << 14) | (std::uint64_t{psm} << 20) | (std::uint64_t{0x2A} << 26) |
         (std::uint64_t{cbp} << 37) | (std::uint64_t{cpsm} << 51) | (std::uint64_t{1} << 61);
}
// Reads 15 while the descriptor is uploaded, otherwise the image's own format.
std::uint32_t PsmOf(std::uint64_t t) { return (t >> 20) & 0x3F; }
// The meaning depends on the mark: a texture slot after Upload, the original base before it and
// after Unload.
std::uint32_t TbpOf(std::uint64_t t) { return t & 0x3FFF; }
// Here 15 marks a palette held by the manager; an upload that converts through the CLUT leaves the
// field alone.
std::uint32_t CpsmOf(std::uint64_t t) { return (t >> 51) & 0xF; }
std::uint32_t CbpOf(std::uint64_t t) { return (t >> 37) & 0x3FFF; }

class TextureManager : public GfxDevice {
 protected:
  // The base fixture comes first because it supplies the device that the static pointer takes.
  // Changes to the format made later in a test still count, as uploads follow the current value.
  void SetUp() override {
    GfxDevice::SetUp();
    CGraphic::m_pD3DD = device;
    CGraphic::m_nTextureFormat = D3DFMT_A8R8G8B8;
    CGraphic::m_nMaxTextureWidth = CGraphic::m_nMaxTextureHeight = 256;
    CTexture::s_nMipmap = 1;
    tm = std::make_unique<CTexture>();
  }
  // The manager releases its textures while the device pointer is still set. Only then is the
  // pointer cleared and the base fixture taken down.
  void TearDown() override {
    tm->Term();
    tm.reset();
    CGraphic::m_pD3DD = nullptr;
    GfxDevice::TearDown();
  }
  // The descriptor points at the image, the CLUT and the TEX0 word, so these must outlive it. A
  // new value assigned to the caller's tex0 is seen through the same descriptor.
  GsTexDesc Desc(std::vector<std::uint8_t>& image, int w, int h, std::uint64_t* tex0, void* clut = nullptr) {
    return GsTexDesc{image.data(), static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), clut, tex0};
  }
  std::unique_ptr<CTexture> tm;
};

TEST_F(TextureManager, UploadMarksOnceAndReleaseRestoresTex0BitForBit) {
  std::vector<std::uint8_t> img(16 * 16 * 4, 0x40);
  const std::uint64_t plain = Tex0(0x123, 1, 0x00, 0x345, 0);
  std::uint64_t tex0 = plain;
  GsTexDesc d = Desc(img, 16, 16, &tex0);
  ASSERT_TRUE(tm->Upload(&d, 0));
  EXPECT_EQ(PsmOf(tex0), 15u);
  std::uint32_t slot = TbpOf(tex0);
  ASSERT_NE(tm->GetTexInfo(slot), nullptr);
  EXPECT_EQ(tm->GetTexInfo(slot)->nTBP, 0x123);
  // Outside the format and base fields no bit may differ, including the CLUT fields, since this
  // image has no CLUT.
  EXPECT_EQ(tex0 & ~((std::uint64_t{0x3F} << 20) | 0x3FFF), plain & ~((std::uint64_t{0x3F} << 20) | 0x3FFF));
  // A marked descriptor is recognised: the second upload takes no further slot, so the pool is
  // down by one and a single Unload brings it back to full.
  ASSERT_TRUE(tm->Upload(&d, 0));
  EXPECT_EQ(tm->TexPool().GetFreeCount(), CTexture::kSlotCount - 1);
  TextureRecord* r = tm->GetTexInfo(slot)->Record();
  // All bytes are 0x40, but only alpha is scaled, to 0x80.
  EXPECT_EQ(Word(Read(r->pD3DT, 0, 4), 0), 0x80404040u);
  tm->Unload(&d);
  EXPECT_EQ(tex0, plain);
  EXPECT_EQ(tm->TexPool().GetFreeCount(), CTexture::kSlotCount);
  tm->Unload(&d);  // plain descriptor: nothing
  EXPECT_EQ(tex0, plain);
}

// With a limit of 256, a side is divided until it fits, and the texture is then a power of two.
// Width 300 is halved to 150 and gets a 256 texture, so the recorded width is 256 * 2 = 512.
// Height 16 fits and keeps divisor 1.
TEST_F(TextureManager, LargeImagesGetWidthClassesUntilReleased) {
  struct Row {
    int w, h;
    std::uint32_t tw, th;
    std::uint16_t dx, dy;
    std::uint32_t lw, lh;
  };
  Row rows[] = {{512, 512, 256, 256, 2, 2, 512, 512}, {300, 16, 256, 16, 2, 1, 512, 16}};
  for (const Row& row : rows) {
    std::vector<std::uint8_t> img(row.w * row.h * 4, 0);
    std::uint64_t tex0 = Tex0(0, 0, 0x00);
    GsTexDesc d = Desc(img, row.w, row.h, &tex0);
    ASSERT_TRUE(tm->Upload(&d, 0));
    TexInfo* info = tm->GetTexInfo(TbpOf(tex0));
    D3DSURFACE_DESC sd;
    info->pD3DT->GetLevelDesc(0, &sd);
    EXPECT_EQ(sd.Width, row.tw);
    EXPECT_EQ(sd.Height, row.th);
    EXPECT_EQ(info->nDivX, row.dx);
    EXPECT_EQ(info->nDivY, row.dy);
    EXPECT_EQ(info->w, row.lw);
    EXPECT_EQ(info->h, row.lh);
    tm->Unload(&d);
  }
}

// Create fills the free lists with textures up to the bucket's reside count. Upload moves one to
// the used list and Unload returns it.
TEST_F(TextureManager, StockBucketsAreReusedMostRecentFirst) {
  ASSERT_TRUE(tm->Create());
  int bucket = CTexture::BucketOf(D3DFMT_A8R8G8B8, false, 64, 64);
  EXPECT_EQ(tm->FreeList(bucket).GetCount(), 96 + 3);
  EXPECT_EQ(CTexture::ResideCount(bucket), 99u);
  int rt = CTexture::BucketOf(D3DFMT_A4R4G4B4, true, 128, 128);
  EXPECT_EQ(tm->FreeList(rt).GetCount(), 1);
  std::vector<std::uint8_t> img(64 * 64 * 4, 0);
  std::uint64_t a = Tex0(0, 0, 0), b = Tex0(0, 0, 0);
  GsTexDesc da = Desc(img, 64, 64, &a), db = Desc(img, 64, 64, &b);
  ASSERT_TRUE(tm->Upload(&da, 0));
  IDirect3DTexture8* first = tm->GetTexInfo(TbpOf(a))->pD3DT;
  EXPECT_EQ(tm->UsedList(bucket).GetCount(), 1);
  tm->Unload(&da);
  ASSERT_TRUE(tm->Upload(&db, 0));
  // With 99 textures in the bucket, getting the same pointer back shows that the last one released
  // is the first one taken.
  EXPECT_EQ(tm->GetTexInfo(TbpOf(b))->pD3DT, first);
  tm->Unload(&db);
}

TEST_F(TextureManager, StockOfTheDefaultSettingsAndItsWarmPalettes) {
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  // Drops earlier log lines, so the check after Create sees its lines alone.
  TakeLog();
  ASSERT_TRUE(tm->Create());
  EXPECT_TRUE(TakeLog().empty());
  int managed = 0, targets = 0, p8 = 0;
  // Buckets come in groups of 121 per format: group 1 is P8, and those from 5 * 121 = 605 upwards
  // are render targets. Create must fill each bucket to exactly its reside count.
  for (int b = 0; b < CTexture::kBucketCount; ++b) {
    EXPECT_EQ(static_cast<std::uint32_t>(tm->FreeList(b).GetCount()), CTexture::ResideCount(b)) << b;
    (b >= 5 * 121 ? targets : managed) += tm->FreeList(b).GetCount();
    if (b / 121 == 1) p8 += tm->FreeList(b).GetCount();
  }
  EXPECT_EQ(managed, 599);
  EXPECT_EQ(targets, 2);
  EXPECT_EQ(d3d8seam::DefaultPoolCount(device), 2);
  // Every P8 texture of the stock has its palette number, filled with 0xFF, before the game runs.
  EXPECT_EQ(p8, 580);
  PALETTEENTRY pe[256];
  // The 580 P8 textures use palette numbers 0 to 579, so 579 is the last one filled and also stays
  // the current palette.
  ASSERT_EQ(device->GetPaletteEntries(579, pe), D3D_OK);
  EXPECT_EQ(pe[0].peRed, 0xFF);
  EXPECT_EQ(pe[255].peFlags, 0xFF);
  UINT current = 0;
  device->GetCurrentTexturePalette(&current);
  EXPECT_EQ(current, 579u);
}

// A refused format makes Create choose another and still succeed. The log is compared as a whole
// list, so the number and order of lines count too. The render-target line carries no error
// prefix, unlike the two for plain textures.
TEST_F(TextureManager, StockFormatsTheDeviceAdjustsAreLogged) {
  struct Row {
    DWORD usage;
    std::vector<D3DFORMAT> refused;
    std::vector<std::string> lines;
  } rows[] = {{D3DUSAGE_RENDERTARGET,
               {D3DFMT_A4R4G4B4},
               {"CTexture::Create: tu = 1, nD3DF = D3DFMT_A4R4G4B4 -> D3DFMT_A8R8G8B8\n"}},
              {0,
               {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4},
               {"[ERROR] CTexture::Create: tu = 0, nD3DF = D3DFMT_A8R8G8B8 -> D3DFMT_A1R5G5B5\n",
                "[ERROR] CTexture::Create: tu = 0, nD3DF = D3DFMT_A8R8G8B8 -> D3DFMT_A1R5G5B5\n"}}};
  for (const Row& row : rows) {
    for (D3DFORMAT f : row.refused)
      d3d8seam::SetFormatAnswer(row.usage, D3DRTYPE_TEXTURE, f, D3DERR_NOTAVAILABLE);
    TakeLog();
    ASSERT_TRUE(tm->Create());
    EXPECT_EQ(TakeLog(), row.lines);
    // The stock has to go before the next row, which builds its own under other answers from the
    // adapter.
    tm->Term();
    d3d8seam::ResetAdapter();
  }
}

// A palette needs a slot and, with P8 textures, a Direct3D number as well. Each row empties one of
// the two pools beforehand and expects that pool's message.
TEST_F(TextureManager, PalettePoolsRunningOutFailTheUploadWithALogLine) {
  std::vector<std::uint8_t> img(8 * 8, 0);
  std::vector<std::uint8_t> clut(256 * 4, 0);
  struct Row {
    D3DFORMAT format;
    bool numbers;
    const char* line;
  } rows[] = {{D3DFMT_A8R8G8B8, false, "CTexture::CreatePalette: no free palette slot\n"},
              {D3DFMT_P8, true, "CTexture::CreatePalette: no free palette number\n"}};
  for (const Row& row : rows) {
    CGraphic::m_nTextureFormat = row.format;
    // A reference to the manager's own pool, so the numbers taken here are really gone for Upload.
    CIndexPool& pool = row.numbers ? tm->D3DPalPool() : tm->PalPool();
    for (std::uint32_t i = 0; i < CTexture::kSlotCount; ++i) ASSERT_GE(pool.Alloc(), 0);
    const std::uint64_t plain = Tex0(0x10, 1, 0x13, 0x40, 0);
    std::uint64_t tex0 = plain;
    GsTexDesc d = Desc(img, 8, 8, &tex0, clut.data());
    TakeLog();
    EXPECT_FALSE(tm->Upload(&d, 1));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{row.line});
    EXPECT_EQ(CpsmOf(tex0), 0u);
    // When the numbers run out, the palette slot taken before must be handed back, so that pool is
    // full again. In the other row the test itself holds all the slots, hence 0.
    EXPECT_EQ(tm->PalPool().GetFreeCount(), row.numbers ? CTexture::kSlotCount : 0u);
    // Releasing after a failed upload must be harmless and leave TEX0 exactly as it began.
    tm->Unload(&d);
    EXPECT_EQ(tex0, plain);
    for (std::uint32_t i = 0; i < CTexture::kSlotCount; ++i) pool.Free(i);
  }
}

// The released 4x4 texture is on neither list afterwards, so a size outside the stock does not
// pile up free textures.
TEST_F(TextureManager, TexturesBeyondTheResideCountAreDestroyedOnRelease) {
  std::vector<std::uint8_t> img(4 * 4 * 4, 0);
  std::uint64_t t = Tex0(0, 0, 0);
  GsTexDesc d = Desc(img, 4, 4, &t);
  ASSERT_TRUE(tm->Upload(&d, 0));
  int bucket = CTexture::BucketOf(D3DFMT_A8R8G8B8, false, 4, 4);
  tm->Unload(&d);
  EXPECT_EQ(tm->FreeList(bucket).GetCount(), 0);
  EXPECT_EQ(tm->UsedList(bucket).GetCount(), 0);
}

TEST_F(TextureManager, FourBitImageWithP8KeepsIndicesAndGetsADirect3DPalette) {
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  // Two pixels share a byte; 0x21 gives indices 1 and 2 by turns, low nibble first.
  std::vector<std::uint8_t> img(8 * 8 / 2, 0x21);
  std::vector<std::uint8_t> clut(16 * 4, 0);
  clut[1 * 4] = 0xAA;
  clut[1 * 4 + 3] = 0x80;
  std::uint64_t tex0 = Tex0(0x10, 1, 0x14, 0x200, 0);
  GsTexDesc d = Desc(img, 8, 8, &tex0, clut.data());
  ASSERT_TRUE(tm->Upload(&d, 0));
  EXPECT_EQ(CpsmOf(tex0), 15u);
  PalInfo* pal = tm->GetPalInfo(CbpOf(tex0));
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->nCount, 16);
  // Any number below kNoPalette is a real Direct3D palette, which the device can be asked for.
  EXPECT_LT(pal->nD3DP, kNoPalette);
  EXPECT_EQ(pal->nCBP, 0x200);
  PALETTEENTRY pe[256];
  ASSERT_EQ(device->GetPaletteEntries(pal->nD3DP, pe), D3D_OK);
  EXPECT_EQ(pe[1].peRed, 0xAA);
  EXPECT_EQ(pe[1].peFlags, 255);
  TexInfo* info = tm->GetTexInfo(TbpOf(tex0));
  EXPECT_EQ(info->nD3DF, D3DFMT_P8);
  auto v = Read(info->pD3DT, 0, 1);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  // The slot must be read before Unload, which puts the original 0x200 back in this field.
  std::uint32_t palSlot = CbpOf(tex0);
  tm->Unload(&d);
  EXPECT_EQ(tex0, Tex0(0x10, 1, 0x14, 0x200, 0));
  EXPECT_EQ(tm->GetPalInfo(palSlot), nullptr);
  EXPECT_EQ(tm->D3DPalPool().GetFreeCount(), CTexture::kSlotCount);
}

// Pixels are turned into colours during the upload, so modes 0 and 2 need no palette afterwards
// and leave the CLUT fields unmarked. Both nibbles of 0x11 name entry 1: blue 0xCC, with alpha
// 0x80 scaled to 0xFF.
TEST_F(TextureManager, FourBitImageWithA8R8G8B8IsConvertedAndGetsNoPalette) {
  std::vector<std::uint8_t> img(8 * 8 / 2, 0x11);
  std::vector<std::uint8_t> clut(16 * 4, 0);
  clut[1 * 4 + 2] = 0xCC;
  clut[1 * 4 + 3] = 0x80;
  for (std::uint32_t mode : {0u, 2u}) {
    std::uint64_t tex0 = Tex0(0x10, 0, 0x14, 0x200, 0);
    GsTexDesc d = Desc(img, 8, 8, &tex0, clut.data());
    ASSERT_TRUE(tm->Upload(&d, mode));
    EXPECT_EQ(CpsmOf(tex0), 0u);
    TexInfo* info = tm->GetTexInfo(TbpOf(tex0));
    EXPECT_EQ(Word(Read(info->pD3DT, 0, 4), 0), 0xFF0000CCu);
    tm->Unload(&d);
  }
}

// Mode 5 keeps the CLUT as a palette slot even though the texture format is not P8. No Direct3D
// number is spent on it, so kNoPalette must be handled by whoever selects palettes.
TEST_F(TextureManager, RenderTargetModeWithClutKeepsAPaletteWithoutDirect3DNumber) {
  std::vector<std::uint8_t> img(128 * 128, 0);
  std::vector<std::uint8_t> clut(256 * 4, 0);
  std::uint64_t tex0 = Tex0(0, 2, 0x13, 0x40, 0);
  GsTexDesc d = Desc(img, 128, 128, &tex0, clut.data());
  ASSERT_TRUE(tm->Upload(&d, 5));
  PalInfo* pal = tm->GetPalInfo(CbpOf(tex0));
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->nD3DP, kNoPalette);
  EXPECT_EQ(pal->nCount, 256);
  tm->Unload(&d);
}

TEST_F(TextureManager, MipmappedUploadWithTbwZeroConvertsLevelZeroOnly) {
  std::vector<std::uint8_t> img(8 * 8 * 4, 0x80);
  // The zero case runs first, so its level 1 cannot hold texels left by the other case.
  for (std::uint32_t tbw : {0u, 1u}) {
    std::uint64_t tex0 = Tex0(0, tbw, 0x00);
    GsTexDesc d = Desc(img, 8, 8, &tex0);
    ASSERT_TRUE(tm->Upload(&d, 2));
    TexInfo* info = tm->GetTexInfo(TbpOf(tex0));
    ASSERT_GT(info->pD3DT->GetLevelCount(), 1u);
    EXPECT_EQ(Word(Read(info->pD3DT, 0, 4), 0), 0xFF808080u);
    EXPECT_EQ(Word(Read(info->pD3DT, 1, 4), 0), tbw ? 0xFF808080u : 0u) << tbw;
    tm->Unload(&d);
  }
}

// The CLUT is stored interleaved, so index 8 must find the colour stored at 16 and index 16 the
// one stored at 8. Both the conversion to colours and the Direct3D palette have to undo this.
TEST_F(TextureManager, EightBitImagesWithTheirInterleavedClut) {
  std::vector<std::uint8_t> img(8 * 8, 8);
  img[1] = 16;
  std::vector<std::uint8_t> clut(256 * 4, 0);
  clut[16 * 4] = 0x99;  // stored at 16, the console's entry 8
  clut[16 * 4 + 3] = 0x80;
  clut[8 * 4 + 1] = 0x77;  // stored at 8, the console's entry 16
  clut[8 * 4 + 3] = 0x40;
  // Converted through the CLUT, on every mip level of a mip-mapped upload.
  std::uint64_t tex0 = Tex0(0, 1, 0x13, 0x40, 0);
  GsTexDesc d = Desc(img, 8, 8, &tex0, clut.data());
  ASSERT_TRUE(tm->Upload(&d, 2));
  TexInfo* info = tm->GetTexInfo(TbpOf(tex0));
  ASSERT_GT(info->pD3DT->GetLevelCount(), 1u);
  auto level0 = Read(info->pD3DT, 0, 4);
  EXPECT_EQ(Word(level0, 0), 0xFF990000u);
  EXPECT_EQ(Word(level0, 1), 0x80007700u);
  // Level 3 of an 8x8 texture is one texel. Alpha is (63 * 255 + 128) / 64 = 253.02, so 0xFD; red
  // is 153 * 63 / 64 = 150.6, so 0x97; green is 119 / 64 = 1.86, so 2.
  EXPECT_EQ(Word(Read(info->pD3DT, 3, 4), 0),
            0xFD970200u);  // the rounded mean of 63 texels of one and 1 of the other
  tm->Unload(&d);
  // With P8 the indices stay, in a texture of one level, and the palette takes the console order.
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  tex0 = Tex0(0, 1, 0x13, 0x40, 0);
  ASSERT_TRUE(tm->Upload(&d, 2));
  info = tm->GetTexInfo(TbpOf(tex0));
  EXPECT_EQ(info->pD3DT->GetLevelCount(), 1u);
  auto indices = Read(info->pD3DT, 0, 1);
  EXPECT_EQ(indices[0], 8);
  EXPECT_EQ(indices[1], 16);
  PALETTEENTRY pe[256];
  ASSERT_EQ(device->GetPaletteEntries(tm->GetPalInfo(CbpOf(tex0))->nD3DP, pe), D3D_OK);
  EXPECT_EQ(pe[8].peRed, 0x99);
  EXPECT_EQ(pe[16].peGreen, 0x77);
  EXPECT_EQ(pe[16].peFlags, 128);
  tm->Unload(&d);
}

// Direct3D 8 cannot reset a device while default-pool textures exist, so Lost releases both the
// target in use and the spare one. The slot itself survives with a null texture, and Reset fills
// it again; descriptors uploaded earlier stay valid because their slot number does not change.
TEST_F(TextureManager, LostDeviceRecreatesRenderTargetsInTheirSlots) {
  ASSERT_TRUE(tm->Create());
  std::vector<std::uint8_t> img(128 * 128 * 4, 0);
  std::uint64_t tex0 = Tex0(0, 2, 0x00);
  GsTexDesc d = Desc(img, 128, 128, &tex0);
  ASSERT_TRUE(tm->Upload(&d, 5));
  std::uint32_t slot = TbpOf(tex0);
  ASSERT_NE(tm->GetTexInfo(slot)->pD3DT, nullptr);
  // Still two after the upload: the target came from the stock instead of being created.
  EXPECT_EQ(d3d8seam::DefaultPoolCount(device), 2);
  tm->Lost();
  EXPECT_EQ(d3d8seam::DefaultPoolCount(device), 0);
  EXPECT_EQ(tm->GetTexInfo(slot)->pD3DT, nullptr);
  ASSERT_TRUE(tm->Reset());
  EXPECT_EQ(TbpOf(tex0), slot);
  ASSERT_NE(tm->GetTexInfo(slot)->pD3DT, nullptr);
  EXPECT_EQ(d3d8seam::DefaultPoolCount(device), 2);
  tm->Unload(&d);
}

TEST_F(TextureManager, FailedPaletteRestoreIsFatal) {
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  std::vector<std::uint8_t> img(16 * 16, 0);
  std::vector<std::uint8_t> clut(256 * 4, 0);
  std::uint64_t tex0 = Tex0(0, 1, 0x13, 0x40, 0);
  GsTexDesc d = Desc(img, 16, 16, &tex0, clut.data());
  ASSERT_TRUE(tm->Upload(&d, 0));
  // Set after the upload, which writes its palette with the same call. Reset then fails while
  // restoring it and records the error and the call's text in the fatal globals.
  d3d8seam::FailCall("SetPaletteEntries", D3DERR_INVALIDCALL);
  EXPECT_FALSE(tm->Reset());
  EXPECT_EQ(g_hrDxFatal, D3DERR_INVALIDCALL);
  EXPECT_STREQ(g_szDxFatalFunc, "CGraphic::m_pD3DD->SetPaletteEntries(m_PalTable[nID]->nD3DP, pe)");
  EXPECT_TRUE(FAILED(g_hrDxFatal));
  tm->Unload(&d);
}

// ReadBack returns the texture's bytes, not the source image's, so alpha comes back scaled.
TEST_F(TextureManager, ReadBackCopiesThirtyTwoBitSlotsOnly) {
  std::vector<std::uint8_t> img(4 * 4 * 4);
  for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint8_t>(i & 0x7F);
  std::uint64_t tex0 = Tex0(0, 0, 0x00);
  GsTexDesc d = Desc(img, 4, 4, &tex0);
  ASSERT_TRUE(tm->Upload(&d, 0));
  std::vector<std::uint8_t> out(4 * 4 * 4);
  ASSERT_TRUE(tm->ReadBack(TbpOf(tex0), out.data()));
  // Texel 1 was made from bytes 4, 5, 6 and 7. Its alpha is 7 * 255 / 128 = 13.9, which MulDiv
  // rounds to 14.
  EXPECT_EQ(Word(out, 1), (static_cast<std::uint32_t>(MulDiv(7, 255, 128)) << 24) | 0x040506u);
  // The next slot holds nothing, so the answer is false.
  EXPECT_FALSE(tm->ReadBack(TbpOf(tex0) + 1, out.data()));
  tm->Unload(&d);
  std::vector<std::uint8_t> img8(4 * 4, 0);
  std::uint64_t t8 = Tex0(0, 0, 0x13);
  GsTexDesc d8 = Desc(img8, 4, 4, &t8);
  ASSERT_TRUE(tm->Upload(&d8, 0));
  EXPECT_FALSE(tm->ReadBack(TbpOf(t8), out.data()));
  tm->Unload(&d8);
  // A reduced image is read back at its texture's size, one averaged texel per block.
  std::vector<std::uint8_t> wide(512 * 2 * 4, 0x80);
  std::uint64_t tw = Tex0(0, 0, 0x00);
  GsTexDesc dw = Desc(wide, 512, 2, &tw);
  ASSERT_TRUE(tm->Upload(&dw, 0));
  ASSERT_EQ(tm->GetTexInfo(TbpOf(tw))->nDivX, 2);
  // The output buffer must match the reduced texture, 256x2 texels of four bytes, not the 512-wide
  // image. The two checks below read the last texel of each row.
  std::vector<std::uint8_t> back(256 * 2 * 4);
  ASSERT_TRUE(tm->ReadBack(TbpOf(tw), back.data()));
  EXPECT_EQ(Word(back, 255), 0xFF808080u);
  EXPECT_EQ(Word(back, 256 + 255), 0xFF808080u);
  tm->Unload(&dw);
}

// The failure comes before TEX0 is marked, so the descriptor stays plain and needs no Unload. One
// log line must name the cause.
TEST_F(TextureManager, FullSlotPoolFailsTheUploadWithALogLine) {
  std::vector<std::uint8_t> img(2 * 2 * 4, 0);
  for (std::uint32_t i = 0; i < CTexture::kSlotCount; ++i) ASSERT_GE(tm->TexPool().Alloc(), 0);
  std::uint64_t tex0 = Tex0(0, 0, 0x00);
  GsTexDesc d = Desc(img, 2, 2, &tex0);
  TakeLog();
  EXPECT_FALSE(tm->Upload(&d, 0));
  EXPECT_EQ(tex0, Tex0(0, 0, 0x00));
  auto lines = TakeLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "CTexture::CreateSlot: no free texture slot\n");
  // Gives back the numbers the test took itself, before the fixture ends the manager.
  for (std::uint32_t i = 0; i < CTexture::kSlotCount; ++i) tm->TexPool().Free(i);
}

TEST(IndexPool, HandsOutLowestFirstAndReusesFreedNumbers) {
  CIndexPool pool;
  ASSERT_TRUE(pool.Create(4));
  EXPECT_EQ(pool.Alloc(), 0);
  EXPECT_EQ(pool.Alloc(), 1);
  pool.Free(0);
  pool.Free(0);  // twice: still one free entry for it
  // Two of four were taken and one returned, leaving three. Counting the second Free would make it
  // four and let 0 be handed out twice.
  EXPECT_EQ(pool.GetFreeCount(), 3u);
  // The freed 0 goes out before the unused 2, and the highest number stays 1. An empty pool
  // answers -1, which callers must check before using it as a slot.
  EXPECT_EQ(pool.Alloc(), 0);
  EXPECT_EQ(pool.GetHighest(), 1u);
  EXPECT_EQ(pool.Alloc(), 2);
  EXPECT_EQ(pool.Alloc(), 3);
  EXPECT_EQ(pool.Alloc(), -1);
}

}  // namespace
