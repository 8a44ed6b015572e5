/*
 * Checks the textures and palettes that CGraphic keeps per block number, and its screen snapshots.
 * An upload creates or reuses the texture in m_riTable, a palette upload takes a number from the
 * shared pool, and a bind joins the two and remembers both block numbers. All of this state is
 * static, so the fixture resets the table and the remembered blocks before each test. The palette
 * pool is not reset, so a test that takes numbers has to give them back. Failures are provoked
 * through the device seam and read from the log, the beeps and g_szDxFunc.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "GfxDevice.h"
#include "ScratchFolder.h"
#include "qmk/Graphic/Graphic.h"

namespace {

class BlockTexture : public GfxDevice {
 protected:
  // The base set-up runs first because it provides the device. The format set here is 32-bit;
  // palette tests switch to D3DFMT_P8 themselves.
  void SetUp() override {
    GfxDevice::SetUp();
    CGraphic::m_pD3DD = device;
    CGraphic::m_nTextureFormat = D3DFMT_A8R8G8B8;
    for (auto& r : CGraphic::m_riTable) r = TextureRecord{nullptr, 0, 0, D3DFMT_UNKNOWN, 0, 0, kNoPalette};
    CGraphic::m_nTexBlock = CGraphic::m_nPalBlock = kNoBlock;
    TakeBeeps();
  }
  // The textures belong to the device, so they are released before the base class takes it down.
  void TearDown() override {
    for (auto& r : CGraphic::m_riTable)
      if (r.pD3DT) r.pD3DT->Release(), r.pD3DT = nullptr;
    CGraphic::m_pD3DD = nullptr;
    GfxDevice::TearDown();
  }
  // The block must already have a texture; its pointer is not checked.
  static D3DSURFACE_DESC Desc(std::uint32_t block) {
    D3DSURFACE_DESC d{};
    CGraphic::m_riTable[block].pD3DT->GetLevelDesc(0, &d);
    return d;
  }
};

// Sides are rounded up to powers of two, so 100 x 60 gives 128 x 64. Uploading the same size again
// keeps the texture object, while 64 x 64 ends with a texture 64 wide.
TEST_F(BlockTexture, ImageSizesDecideWhetherTheTextureIsKept) {
  std::vector<std::uint8_t> img(100 * 60 * 4, 0x80);
  ASSERT_TRUE(CGraphic::UploadTexture(0x0500, img.data(), 0, 0, 100, 60, 32));
  IDirect3DTexture8* first = CGraphic::m_riTable[0x0500].pD3DT;
  EXPECT_EQ(Desc(0x0500).Width, 128u);
  EXPECT_EQ(Desc(0x0500).Height, 64u);
  // Texel 99 is the last image pixel of the first row; its source alpha of 0x80 arrives as 0xFF.
  EXPECT_EQ(Word(Read(first, 0, 4), 99), 0xFF808080u);
  ASSERT_TRUE(CGraphic::UploadTexture(0x0500, img.data(), 0, 0, 100, 60, 32));
  EXPECT_EQ(CGraphic::m_riTable[0x0500].pD3DT, first);
  ASSERT_TRUE(CGraphic::UploadTexture(0x0500, img.data(), 0, 0, 64, 64, 32));
  EXPECT_EQ(Desc(0x0500).Width, 64u);
  EXPECT_EQ(Desc(0x0500).Height, 64u);
}

TEST_F(BlockTexture, FixedBlockGetsOne256TextureWhateverTheImage) {
  std::vector<std::uint8_t> img(64 * 32 * 4, 0);
  ASSERT_TRUE(CGraphic::UploadTexture(0x3F80, img.data(), 0, 0, 64, 32, 32));
  IDirect3DTexture8* first = CGraphic::m_riTable[0x3F80].pD3DT;
  EXPECT_EQ(Desc(0x3F80).Width, 256u);
  EXPECT_EQ(Desc(0x3F80).Height, 256u);
  // An upload at an offset writes into the existing texture and does not replace it.
  ASSERT_TRUE(CGraphic::UploadTexture(0x3F80, img.data(), 16, 16, 32, 16, 32));
  EXPECT_EQ(CGraphic::m_riTable[0x3F80].pD3DT, first);
  EXPECT_EQ(CGraphic::FindFixedTexture(0x3F81), nullptr);
  // An image wider than the fixed texture is clipped to it; one that starts past it writes nothing.
  std::vector<std::uint8_t> wide(300 * 20 * 4, 0x80);
  ASSERT_TRUE(CGraphic::UploadTexture(0x3F80, wide.data(), 0, 0, 300, 20, 32));
  EXPECT_EQ(CGraphic::m_riTable[0x3F80].pD3DT, first);
  auto texels = Read(first, 0, 4);
  // Texel 255 ends the first row, 256 * 19 starts the last image row, and 256 * 20 starts the row
  // below, which must stay untouched.
  EXPECT_EQ(Word(texels, 255), 0xFF808080u);
  EXPECT_EQ(Word(texels, 256 * 19), 0xFF808080u);
  EXPECT_EQ(Word(texels, 256 * 20), 0u);
  // Starting at x = 300 is outside the 256 texels yet still counts as success.
  EXPECT_TRUE(CGraphic::UploadTexture(0x3F80, wide.data(), 300, 0, 10, 10, 32));
  EXPECT_EQ(Read(first, 0, 4), texels);
}

TEST_F(BlockTexture, FailedCreateIsLoggedWithItsCallText) {
  std::vector<std::uint8_t> img(16 * 16 * 4, 0);
  d3d8seam::FailCall("CreateTexture", E_OUTOFMEMORY);
  EXPECT_FALSE(CGraphic::UploadTexture(0x10, img.data(), 0, 0, 16, 16, 32));
  // The logged text is the source of the call, argument names included, so renaming a variable in
  // that call changes this string.
  EXPECT_STREQ(g_szDxFunc,
               "m_pD3DD->CreateTexture(w1, h1, 1, 0L, nD3DFT, D3DPOOL_MANAGED, &m_riTable[nID].pD3DT)");
}

TEST_F(BlockTexture, PaletteUploadNeedsP8) {
  std::vector<std::uint8_t> clut(256 * 4, 0x80);
  std::uint32_t freeBefore = CGraphic::m_Texture.D3DPalPool().GetFreeCount();
  // The format is still the 32-bit one, so the upload must be refused without using up a palette
  // number.
  EXPECT_FALSE(CGraphic::UploadPalette(0x20, clut.data(), 256));
  EXPECT_EQ(CGraphic::m_Texture.D3DPalPool().GetFreeCount(), freeBefore);
  EXPECT_EQ(CGraphic::m_riTable[0x20].nD3DP, kNoPalette);
}

TEST_F(BlockTexture, PaletteUploadWithoutAFreeNumberFailsWithALogLine) {
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  CIndexPool& pool = CGraphic::m_Texture.D3DPalPool();
  // Empties the pool so that the next upload finds no number.
  std::vector<std::int32_t> taken;
  while (pool.GetFreeCount() > 0) taken.push_back(pool.Alloc());
  std::vector<std::uint8_t> clut(16 * 4, 0x40);
  TakeLog();
  EXPECT_FALSE(CGraphic::UploadPalette(0x60, clut.data(), 16));
  EXPECT_EQ(CGraphic::m_riTable[0x60].nD3DP, kNoPalette);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CGraphic::UploadPalette: no free palette number\n"});
  // Returned in reverse order, so the number taken first goes back last; the upload that follows
  // is expected to get 0.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) pool.Free(static_cast<std::uint32_t>(*it));
  EXPECT_TRUE(CGraphic::UploadPalette(0x60, clut.data(), 16));
  EXPECT_EQ(CGraphic::m_riTable[0x60].nD3DP, 0u);
  // The pool outlives the test, so the number is returned by hand.
  pool.Free(0);
}

TEST_F(BlockTexture, P8BindingNeedsItsPalette) {
  CGraphic::m_nTextureFormat = D3DFMT_P8;
  std::vector<std::uint8_t> img(8 * 8, 3);
  ASSERT_TRUE(CGraphic::UploadTexture(0x40, img.data(), 0, 0, 8, 8, 8));
  // Marker values that show whether the failed bind changes the remembered blocks.
  CGraphic::m_nTexBlock = 0x1111;
  CGraphic::m_nPalBlock = 0x2222;
  EXPECT_FALSE(CGraphic::BindTexture(0x40, 0x13, 0x50, 0));
  EXPECT_EQ(CGraphic::m_nTexBlock, 0x1111u);
  EXPECT_EQ(CGraphic::m_nPalBlock, 0x2222u);
  // The bind fails for want of a palette, yet the texture is already set on stage 0; only the
  // remembered numbers stay as they were.
  IDirect3DBaseTexture8* bound = nullptr;
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, CGraphic::m_riTable[0x40].pD3DT);
  // GetTexture adds a reference, which has to be given back.
  if (bound) bound->Release();

  std::vector<std::uint8_t> clut(16 * 4, 0x40);
  ASSERT_TRUE(CGraphic::UploadPalette(0x50, clut.data(), 16));
  std::uint32_t number = CGraphic::m_riTable[0x50].nD3DP;
  ASSERT_LT(number, kNoPalette);
  // A second upload to the same block reuses its palette number instead of taking another.
  ASSERT_TRUE(CGraphic::UploadPalette(0x50, clut.data(), 16));
  EXPECT_EQ(CGraphic::m_riTable[0x50].nD3DP, number);
  EXPECT_TRUE(CGraphic::BindTexture(0x40, 0x13, 0x50, 0));
  EXPECT_EQ(CGraphic::m_nTexBlock, 0x40u);
  EXPECT_EQ(CGraphic::m_nPalBlock, 0x50u);
  UINT current = 0;
  device->GetCurrentTexturePalette(&current);
  EXPECT_EQ(current, number);
  CGraphic::m_Texture.D3DPalPool().Free(number);
}

TEST_F(BlockTexture, ManagerSlotsBindThroughMode15) {
  // Starts from a non-null pointer to show that a failed bind clears it.
  CGraphic::m_pTex = &CGraphic::m_riTable[0];
  EXPECT_FALSE(CGraphic::BindTexture(77, 15, 0, 0));
  EXPECT_EQ(CGraphic::m_pTex, nullptr);
  std::vector<std::uint8_t> img(4 * 4 * 4, 0);
  std::uint64_t tex0 = 0;
  GsTexDesc d{img.data(), 4, 4, nullptr, &tex0};
  ASSERT_TRUE(CGraphic::m_Texture.Upload(&d, 0));
  // Upload fills tex0, whose low 14 bits are the slot number that mode 15 expects in place of a
  // table block.
  EXPECT_TRUE(CGraphic::BindTexture(tex0 & 0x3FFF, 15, 0, 0));
  EXPECT_EQ(CGraphic::m_pTex->pD3DT, CGraphic::m_Texture.GetTexInfo(tex0 & 0x3FFF)->pD3DT);
  CGraphic::m_Texture.Unload(&d);
}

TEST_F(BlockTexture, SnapshotWritesABmpThatAnotherReaderOpens) {
  support::ScratchFolder dir;
  auto data = dir.UseAsDataHome();
  win32::TestClock clock;
  // The third field is the weekday, so this is the 7th of March at 09:05:02, and the file name
  // begins with 060307090502.
  clock.SetLocalTime(SYSTEMTIME{2006, 3, 2, 7, 9, 5, 2, 500});
  // A back buffer of 64 x 32 with a few known pixels.
  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(bb->LockRect(&lr, nullptr, 0), D3D_OK);
  // The pixel at (1, 0) has three different colour bytes, so a swapped channel or a shifted column
  // shows. The blue bottom row reveals an image stored upside down. Pitch is in bytes, hence the
  // division by 4.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      static_cast<std::uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] =
          (x == 1 && y == 0) ? 0xFF112233u : (y == 31 ? 0xFF0000FFu : 0xFF000000u);
  bb->UnlockRect();
  bb->Release();
  ASSERT_TRUE(CGraphic::Snapshot());
  EXPECT_EQ(TakeBeeps(), std::vector<UINT>{0});
  auto file = data / "QUELLMARK/Pelmo21t/06030709050230.bmp";
  ASSERT_TRUE(std::filesystem::exists(file));
  // 54 bytes of headers, then 32 rows of 64 * 3 = 192 bytes, which need no padding.
  EXPECT_EQ(std::filesystem::file_size(file), 54u + 32 * 192);
  SDL_Surface* s = SDL_LoadBMP(file.string().c_str());
  ASSERT_NE(s, nullptr) << SDL_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 64);
  EXPECT_EQ(rgb->h, 32);
  // Masks off the alpha byte, which the 24-bit file does not carry.
  auto px = [&](int x, int y) {
    return static_cast<std::uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF;
  };
  EXPECT_EQ(px(1, 0), 0x112233u);
  EXPECT_EQ(px(0, 0), 0u);
  EXPECT_EQ(px(5, 31), 0x0000FFu);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
}

TEST_F(BlockTexture, FailedSnapshots) {
  support::ScratchFolder dir;
  auto data = dir.UseAsDataHome();
  // No back buffer: the DXLOG block only, no beep.
  d3d8seam::FailCall("GetBackBuffer", D3DERR_INVALIDCALL);
  EXPECT_FALSE(CGraphic::Snapshot());
  EXPECT_STREQ(g_szDxFunc, "m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pD3DS)");
  EXPECT_TRUE(TakeBeeps().empty());
  // A 16-bit back buffer is not written: the error beep.
  IDirect3DDevice8* shallow = MakeDevice(16, 8, D3DFMT_R5G6B5);
  ASSERT_NE(shallow, nullptr);
  CGraphic::m_pD3DD = shallow;
  EXPECT_FALSE(CGraphic::Snapshot());
  EXPECT_EQ(TakeBeeps(), std::vector<UINT>{MB_ICONHAND});
  // With an error code, a data folder that was never created gives an empty walk instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data, ec))
    EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
  // Put back before the release, so the static pointer never refers to a released device.
  CGraphic::m_pD3DD = device;
  shallow->Release();
}

TEST_F(BlockTexture, SaveSurfaceStrideAndFormats) {
  support::ScratchFolder dir;
  struct Row {
    UINT w;
    D3DFORMAT f;
    bool ok;
    std::uintmax_t size;
  };
  // BMP rows are padded to a multiple of four bytes. 640 pixels take 1920 bytes, so the file has
  // 54 + 480 * 1920 = 921654; 641 pixels take 1923, padded to 1924.
  Row rows[] = {{640, D3DFMT_X8R8G8B8, true, 921654},
                {641, D3DFMT_X8R8G8B8, true, 54 + 480 * 1924},
                {640, D3DFMT_R5G6B5, false, 0}};
  for (const Row& row : rows) {
    IDirect3DSurface8* s = nullptr;
    ASSERT_EQ(device->CreateImageSurface(row.w, 480, row.f, &s), D3D_OK);
    auto path = (dir / "shot.bmp").string();
    // Every row uses the same path, so an older file would hide a save that wrote nothing.
    std::filesystem::remove(path);
    TakeLog();
    EXPECT_EQ(CGraphic::SaveSurface(path.c_str(), s), row.ok);
    s->Release();
    if (row.ok) {
      EXPECT_EQ(std::filesystem::file_size(path), row.size);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_EQ(TakeLog(), std::vector<std::string>{"CGraphic::SaveSurface: Format = D3DFMT_R5G6B5\n"});
    }
  }
}

}  // namespace
