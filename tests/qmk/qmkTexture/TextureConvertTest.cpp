/*
 * Feeds small hand-made images and colour tables to the static conversion routines of CTexture and
 * checks the results against worked-out values. The ConvertClut tests need no device and look at
 * the returned palette entries. The rest create a texture on the fixture's device, convert into
 * it, and read a level back as tightly packed bytes, with the texel size given to Read. Alpha is
 * where most of the arithmetic lies: the source's 0x80 becomes 255, while the alpha of a palette
 * passed in is used as it stands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GfxDevice.h"
#include "qmk/qmkTexture/Texture.h"

namespace {

// Entry i carries red i and green 255 - i, so a converted entry tells which source entry it came
// from. Alpha 0x80 must come out as 255.
std::vector<std::uint8_t> Clut(int count) {
  std::vector<std::uint8_t> c(count * 4);
  for (int i = 0; i < count; ++i) {
    c[i * 4] = static_cast<std::uint8_t>(i);
    c[i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
    c[i * 4 + 2] = 7;
    c[i * 4 + 3] = 0x80;
  }
  return c;
}

// Within a block of 32 entries the source holds entries 8-15 and 16-23 swapped. Entry 8 is
// therefore read from 16 and entry 40 from 48, while 0-7 and 24-31 stay in place.
TEST(ConvertClut, UndoesTheInterleavedOrderOf256Entries) {
  auto src = Clut(256);
  PALETTEENTRY out[256];
  ASSERT_EQ(CTexture::ConvertClut(src.data(), 256, 32, out), out);
  struct {
    int entry, source;
  } rows[] = {{0, 0},   {7, 7},   {8, 16},  {15, 23}, {16, 8},   {23, 15},
              {24, 24}, {31, 31}, {40, 48}, {48, 40}, {255, 255}};
  for (auto r : rows) {
    EXPECT_EQ(out[r.entry].peRed, r.source) << r.entry;
    EXPECT_EQ(out[r.entry].peGreen, 255 - r.source) << r.entry;
    EXPECT_EQ(out[r.entry].peFlags, 255) << r.entry;
  }
}

// A table of 16 is not interleaved, so entries 8-15 stay where they are. A null destination
// selects the shared palette, which the next such call may overwrite.
TEST(ConvertClut, SixteenEntriesInOrderAndSharedTableByDefault) {
  auto src = Clut(16);
  // Half alpha on entry 9: 0x40 * 255 / 128 = 127.5, rounded up to 128.
  src[9 * 4 + 3] = 0x40;
  PALETTEENTRY* out = CTexture::ConvertClut(src.data(), 16, 32, nullptr);
  ASSERT_EQ(out, CTexture::SharedPalette());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i].peRed, i);
  EXPECT_EQ(out[9].peFlags, 128);
}

// With 16-bit entries the destination pointer still comes back, so the return value does not tell
// that nothing was converted. The 99 is a marker that a write would replace.
TEST(ConvertClut, OtherEntrySizesWriteNothing) {
  PALETTEENTRY out[16] = {};
  out[3].peRed = 99;
  std::vector<std::uint8_t> src(64, 0x11);
  EXPECT_EQ(CTexture::ConvertClut(src.data(), 16, 16, out), out);
  EXPECT_EQ(out[3].peRed, 99);
}

class Convert : public GfxDevice {};

// Alpha is a * 255 / 128, rounded and capped at 255: 0x7F gives 253.007, hence 253, and 0xFF would
// give 508, hence 255. The colour bytes pass unscaled.
TEST_F(Convert, ThirtyTwoBitAlphaScale) {
  struct {
    std::uint8_t a;
    std::uint8_t out;
  } rows[] = {{0, 0}, {0x40, 128}, {0x7F, 253}, {0x80, 255}, {0xFF, 255}};
  for (auto row : rows) {
    IDirect3DTexture8* t = Texture(1, 1, D3DFMT_A8R8G8B8);
    std::uint8_t img[4] = {10, 20, 30, row.a};
    ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_A8R8G8B8, 1, 1, img, 0, 0, 1, 1, 32, nullptr));
    EXPECT_EQ(Word(Read(t, 0, 4), 0), (static_cast<std::uint32_t>(row.out) << 24) | 0x0A141E) << int(row.a);
  }
}

// Colours are cut to four bits, not rounded: 0x1F, 0x2E and 0x3D give 1, 2 and 3. Alpha is scaled
// first, so 0x40 becomes 128 and leaves nibble 8. The texel 0x8123 lies in memory as 0x23, 0x81.
TEST_F(Convert, ThirtyTwoBitIntoA4R4G4B4KeepsTheHighNibbles) {
  struct {
    std::uint8_t a;
    std::uint8_t high;
  } rows[] = {{0, 0x01}, {0x40, 0x81}, {0x80, 0xF1}};
  for (auto row : rows) {
    IDirect3DTexture8* t = Texture(1, 1, D3DFMT_A4R4G4B4);
    std::uint8_t img[4] = {0x1F, 0x2E, 0x3D, row.a};
    ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_A4R4G4B4, 1, 1, img, 0, 0, 1, 1, 32, nullptr));
    auto v = Read(t, 0, 2);
    EXPECT_EQ(v[0], 0x23) << int(row.a);      // green & 0xF0 | blue >> 4
    EXPECT_EQ(v[1], row.high) << int(row.a);  // scaled alpha & 0xF0 | red >> 4
  }
}

TEST_F(Convert, TwentyFourBitIsOpaqueInBothColourFormats) {
  std::uint8_t img[3] = {0x12, 0x34, 0x56};
  IDirect3DTexture8* t = Texture(1, 1, D3DFMT_A8R8G8B8);
  ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_A8R8G8B8, 1, 1, img, 0, 0, 1, 1, 24, nullptr));
  EXPECT_EQ(Word(Read(t, 0, 4), 0), 0xFF123456u);
  IDirect3DTexture8* t4 = Texture(1, 1, D3DFMT_A4R4G4B4);
  ASSERT_TRUE(CTexture::ConvertRect(t4, D3DFMT_A4R4G4B4, 1, 1, img, 0, 0, 1, 1, 24, nullptr));
  auto v = Read(t4, 0, 2);
  EXPECT_EQ(v[0], 0x35);  // green & 0xF0 | blue >> 4
  EXPECT_EQ(v[1], 0xF1);  // 0xF0 | red >> 4
}

// The low nibble is the left pixel: 0x21 gives index 1, then 2. Palette alpha is not scaled again,
// so 0x80 stays 0x80 in the texel; ConvertClut has done that step for a real table.
TEST_F(Convert, FourBitNibblesThroughPaletteAndAsIndices) {
  std::uint8_t img[1] = {0x21};
  PALETTEENTRY pal[16] = {};
  pal[1] = {0x10, 0x20, 0x30, 0xFF};
  pal[2] = {0x40, 0x50, 0x60, 0x80};
  IDirect3DTexture8* p8 = Texture(2, 1, D3DFMT_P8);
  ASSERT_TRUE(CTexture::ConvertRect(p8, D3DFMT_P8, 1, 1, img, 0, 0, 2, 1, 4, nullptr));
  auto idx = Read(p8, 0, 1);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 2);
  IDirect3DTexture8* argb = Texture(2, 1, D3DFMT_A8R8G8B8);
  ASSERT_TRUE(CTexture::ConvertRect(argb, D3DFMT_A8R8G8B8, 1, 1, img, 0, 0, 2, 1, 4, pal));
  auto v = Read(argb, 0, 4);
  EXPECT_EQ(Word(v, 0), 0xFF102030u);
  EXPECT_EQ(Word(v, 1), 0x80405060u);
  IDirect3DTexture8* a4 = Texture(2, 1, D3DFMT_A4R4G4B4);
  ASSERT_TRUE(CTexture::ConvertRect(a4, D3DFMT_A4R4G4B4, 1, 1, img, 0, 0, 2, 1, 4, pal));
  auto w = Read(a4, 0, 2);
  EXPECT_EQ(w[0], 0x23);
  EXPECT_EQ(w[1], 0xF1);
}

// A P8 target ignores the palette even when one is passed. For a colour target, entry 200 turns
// into 0x04010203, its alpha of 4 unchanged.
TEST_F(Convert, EightBitIntoP8KeepsIndicesAndColourFormatsGoThroughPalette) {
  std::uint8_t img[4] = {0, 5, 200, 255};
  PALETTEENTRY pal[256] = {};
  pal[200] = {1, 2, 3, 4};
  IDirect3DTexture8* p8 = Texture(4, 1, D3DFMT_P8);
  ASSERT_TRUE(CTexture::ConvertRect(p8, D3DFMT_P8, 1, 1, img, 0, 0, 4, 1, 8, pal));
  EXPECT_EQ(Read(p8, 0, 1), std::vector<std::uint8_t>(img, img + 4));
  IDirect3DTexture8* argb = Texture(4, 1, D3DFMT_A8R8G8B8);
  ASSERT_TRUE(CTexture::ConvertRect(argb, D3DFMT_A8R8G8B8, 1, 1, img, 0, 0, 4, 1, 8, pal));
  EXPECT_EQ(Word(Read(argb, 0, 4), 2), 0x04010203u);
}

// Red sits in the low five bits, blue in bits 10-14 and alpha in the top bit. So 0x801F becomes
// 0xFF00 and 0x7C00 becomes 0x000F, both stored low byte first.
TEST_F(Convert, SixteenBitFiveFiveFiveOne) {
  std::uint16_t img[2] = {0x801F, 0x7C00};  // red with alpha set; blue without
  IDirect3DTexture8* t = Texture(2, 1, D3DFMT_A4R4G4B4);
  ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_A4R4G4B4, 1, 1, img, 0, 0, 2, 1, 16, nullptr));
  auto v = Read(t, 0, 2);
  EXPECT_EQ(v[0], 0x00);
  EXPECT_EQ(v[1], 0xFF);
  EXPECT_EQ(v[2], 0x0F);
  EXPECT_EQ(v[3], 0x00);
}

// Direct colours have no index to store. The call still returns true, so a caller cannot learn
// from it that the texture was left as it was.
TEST_F(Convert, DirectColoursIntoP8WriteNothingAndSucceed) {
  IDirect3DTexture8* t = Texture(1, 1, D3DFMT_P8);
  std::uint8_t img[4] = {1, 2, 3, 4};
  auto before = Read(t, 0, 1);
  EXPECT_TRUE(CTexture::ConvertRect(t, D3DFMT_P8, 1, 1, img, 0, 0, 1, 1, 32, nullptr));
  EXPECT_EQ(Read(t, 0, 1), before);
}

// The order of the two steps shows in the result: averaging the raw alphas first gives 96, which
// scales to 191.25 and so 191, not the 192 expected here.
TEST_F(Convert, ReducedImageAveragesBlocksAfterAlphaScale) {
  // 4x4 image into a 2x2 texture with divisors 2: the first block mixes alpha 0x80 and 0x40.
  std::vector<std::uint8_t> img(4 * 4 * 4, 0);
  auto set = [&](int x, int y, std::uint8_t r, std::uint8_t a) {
    img[(y * 4 + x) * 4] = r;
    img[(y * 4 + x) * 4 + 3] = a;
  };
  set(0, 0, 10, 0x80);
  set(1, 0, 11, 0x80);
  set(0, 1, 10, 0x40);
  set(1, 1, 10, 0x40);
  IDirect3DTexture8* t = Texture(2, 2, D3DFMT_A8R8G8B8);
  // The rectangle is given in image pixels, 4x4, and the divisors bring it down to the 2x2 texels
  // of the texture.
  ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_A8R8G8B8, 2, 2, img.data(), 0, 0, 4, 4, 32, nullptr));
  auto v = Read(t, 0, 4);
  // red (10+11+10+10)/4 = 10.25 -> 10; alpha (255+255+128+128)/4 = 191.5 -> 192
  EXPECT_EQ(Word(v, 0), 0xC00A0000u);
  EXPECT_EQ(Word(v, 3), 0u);
}

// Indices cannot be averaged, as the mean of two would name an unrelated colour. The blocks start
// at image positions 0, 2, 8 and 10, and those values are kept.
TEST_F(Convert, P8WithDivisorsSamplesTheTopLeftIndex) {
  std::uint8_t img[16];
  for (int i = 0; i < 16; ++i) img[i] = static_cast<std::uint8_t>(i);
  IDirect3DTexture8* t = Texture(2, 2, D3DFMT_P8);
  ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_P8, 2, 2, img, 0, 0, 4, 4, 8, nullptr));
  EXPECT_EQ(Read(t, 0, 1), (std::vector<std::uint8_t>{0, 2, 8, 10}));
}

// The offset applies to the texture alone: the source is a packed 2x2 image read from its first
// byte. Position (2, 1) in a row of four is texel 6. The zero fill beforehand makes the untouched
// texels known.
TEST_F(Convert, RectangleAtAnOffsetLeavesTheRestAlone) {
  IDirect3DTexture8* t = Texture(4, 4, D3DFMT_P8);
  std::uint8_t zero[16] = {};
  ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_P8, 1, 1, zero, 0, 0, 4, 4, 8, nullptr));
  std::uint8_t img[4] = {1, 2, 3, 4};
  ASSERT_TRUE(CTexture::ConvertRect(t, D3DFMT_P8, 1, 1, img, 2, 1, 2, 2, 8, nullptr));
  EXPECT_EQ(Read(t, 0, 1), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0}));
}

// Both the recorded call and the log line hold the call's source text, so renaming a variable in
// that LockRect call changes what this test must expect.
TEST_F(Convert, FailedLockIsReportedAndFalse) {
  IDirect3DTexture8* t = Texture(1, 1, D3DFMT_A8R8G8B8);
  d3d8seam::FailCall("LockRect", D3DERR_INVALIDCALL);
  std::uint8_t img[4] = {};
  EXPECT_FALSE(CTexture::ConvertRect(t, D3DFMT_A8R8G8B8, 1, 1, img, 0, 0, 1, 1, 32, nullptr));
  EXPECT_STREQ(g_szDxFunc, "pD3DT->LockRect(0, &lr, &rc, 0L)");
  auto lines = TakeLog();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "func = pD3DT->LockRect(0, &lr, &rc, 0L)\n"), 1);
}

TEST_F(Convert, MipLevelOneUsesTwoByTwoBlocks) {
  // 64x32 image, divisors 1: level 1 is 32x16 and each texel averages a 2x2 block.
  std::vector<std::uint8_t> img(64 * 32 * 3);
  // Red depends on the column and on the row's parity, so a block that skips half its pixels
  // shows: for texel (3, 0) the top row alone averages 13, and the left column alone 12.5, which
  // also rounds to 13.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) img[(y * 64 + x) * 3] = static_cast<std::uint8_t>(x * 2 + (y & 1));
  IDirect3DTexture8* t = Texture(64, 32, D3DFMT_A8R8G8B8, 0);
  TextureRecord rec{t, 64, 32, D3DFMT_A8R8G8B8, 1, 1, 0};
  ASSERT_TRUE(CTexture::ConvertLevel(&rec, 1, img.data(), 0, 0, 64, 32, 24, nullptr));
  auto v = Read(t, 1, 4);
  ASSERT_EQ(v.size(), 32u * 16 * 4);
  // texel (3, 0): x 6,7 rows 0,1 -> red 12,14,13,15 -> 13.5 -> 14
  EXPECT_EQ(Word(v, 3), 0xFF0E0000u);
}

// Columns 48-63 lie outside the image but inside the level. Through a palette they take entry 0,
// alpha included, giving 0x06090807; a 32-bit image leaves them zero.
TEST_F(Convert, NarrowImagePadsTheLevelWithPaletteEntryZeroOrBlack) {
  std::vector<std::uint8_t> img(48 * 32, 3);
  PALETTEENTRY pal[256] = {};
  pal[0] = {9, 8, 7, 6};
  pal[3] = {1, 1, 1, 255};
  IDirect3DTexture8* t = Texture(64, 32, D3DFMT_A8R8G8B8);
  TextureRecord rec{t, 64, 32, D3DFMT_A8R8G8B8, 1, 1, 0};
  ASSERT_TRUE(CTexture::ConvertLevel(&rec, 0, img.data(), 0, 0, 48, 32, 8, pal));
  auto v = Read(t, 0, 4);
  EXPECT_EQ(Word(v, 47), 0xFF010101u);
  EXPECT_EQ(Word(v, 48), 0x06090807u);
  EXPECT_EQ(Word(v, 31 * 64 + 63), 0x06090807u);

  // Converting into the same texture again shows that padding is written anew: texel 48 must lose
  // the palette colour of the first pass.
  std::vector<std::uint8_t> rgba(48 * 32 * 4, 0x80);
  ASSERT_TRUE(CTexture::ConvertLevel(&rec, 0, rgba.data(), 0, 0, 48, 32, 32, nullptr));
  v = Read(t, 0, 4);
  EXPECT_EQ(Word(v, 47), 0xFF808080u);
  EXPECT_EQ(Word(v, 48), 0u);
}

TEST_F(Convert, ShortImagePadsWholeRowsOfIndexZero) {
  std::vector<std::uint8_t> img(4 * 2, 5);
  IDirect3DTexture8* t = Texture(4, 4, D3DFMT_P8);
  TextureRecord rec{t, 4, 4, D3DFMT_P8, 1, 1, 0};
  ASSERT_TRUE(CTexture::ConvertLevel(&rec, 0, img.data(), 0, 0, 4, 2, 8, nullptr));
  EXPECT_EQ(Read(t, 0, 1), (std::vector<std::uint8_t>{5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
