// The 2D items: item state timing, scissor clamp and blend save/restore, sprite placement and
// colour halving, partial drawing of primitive items, and sprites on the software device's pixels.
#include <cstring>
#include <limits>

#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "TextureDrawEnv.h"
#include "win32/time.h"

namespace {

using MenuItem = TextureDrawEnv;

// Full-alpha untextured colours come out as 127/128 of themselves after alpha blending.
bool Near(std::uint32_t rgb, std::uint32_t expected) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>(rgb >> shift & 0xFF), b = static_cast<int>(expected >> shift & 0xFF);
    if (a < b - 4 || a > b) return false;
  }
  return true;
}

TEST(MenuItemState, TimingKeepsThreeValuesAndDropsTheFourth) {
  CMenuItemState s;
  s.SetTiming4(30, 10, 10, 0);
  const float* t = s.GetTiming();
  EXPECT_EQ(t[0], 30);
  EXPECT_EQ(t[1], 10);
  EXPECT_EQ(t[2], 10);
  EXPECT_EQ(t[3], 10);
  EXPECT_EQ(s.GetStart(0), 30);
  EXPECT_EQ(s.GetStart(1), 10);
  s.SetDrawMode(10, 128);
  EXPECT_EQ(s.GetBlendKind(), GS_BLEND_ADD_ALPHA);
  s.SetDrawMode(3, 128);
  EXPECT_EQ(s.GetBlendKind(), GS_BLEND_ADD_ALPHA);
  s.SetDrawMode(1, 128);
  EXPECT_EQ(s.GetBlendKind(), GS_BLEND_ALPHA);
}

TEST(MenuLayout, SameTakesTheNearestEarlierName) {
  const MenuLayoutEntry run[] = {{"bar", 0, 0, 8, 8, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                 {"same", 0, 0, 8, 8, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                 {nullptr, 0, 0, 8, 8, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                 {"same", 0, 0, 8, 8, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}}};
  EXPECT_STREQ(MenuLayout_ResolveName(run, &run[1]), "bar");
  EXPECT_EQ(MenuLayout_ResolveName(run, &run[2]), nullptr);
  EXPECT_STREQ(MenuLayout_ResolveName(run, &run[3]), "bar");
}

TEST_F(MenuItem, ClipRectangleIsClampedToTheFrameAndRestored) {
  struct Row {
    float x0, x1, y0, y1;
    std::uint64_t expected;
  } rows[] = {
      {171, 391, 0, 448, 171ull | 391ull << 16 | 0ull << 32 | 223ull << 48},
      {-20, 700, 10, 100, 0ull | 639ull << 16 | 10ull << 32 | 100ull << 48},
  };
  for (const Row& r : rows) {
    GsState_SetScissor(1, 2, 3, 4);
    CMenuItemState s;
    s.SetClipRect(r.x0, r.x1, r.y0, r.y1);
    EXPECT_EQ(s.GetFlags() & 4u, 4u);
    s.BeginDraw();
    EXPECT_EQ(GsState_GetScissor(), r.expected);
    s.EndDraw();
    EXPECT_EQ(GsState_GetScissor(), 1ull | 2ull << 16 | 3ull << 32 | 4ull << 48);
  }
}

TEST_F(MenuItem, BlendKindIsSelectedAndThePreviousRestored) {
  GsState_SetBlend(GS_BLEND_ALPHA);
  CMenuItemState leave, add;
  leave.BeginDraw();
  EXPECT_EQ(GsState_GetBlend(), GS_BLEND_ALPHA);
  leave.EndDraw();
  add.SetDrawMode(10, 128);
  add.BeginDraw();
  EXPECT_EQ(GsState_GetBlend(), GS_BLEND_ADD_ALPHA);
  add.EndDraw();
  EXPECT_EQ(GsState_GetBlend(), GS_BLEND_ALPHA);
}

TEST_F(MenuItem, SpritePlacementAndColourHalving) {
  CMenuSprite plain;
  plain.Setup(nullptr, 96, 16, 65535);
  plain.SetPos(0, 0);
  EXPECT_EQ(plain.m_Matrix.m[3][0], -272.0f);
  EXPECT_EQ(plain.m_Matrix.m[3][1], -216.0f);
  EXPECT_EQ(plain.m_aCorner[0].x, -48.0f);
  EXPECT_EQ(plain.m_aCorner[3].y, 8.0f);
  plain.SetVertexColor(0, CColor(255, 255, 255, 255));
  std::uint8_t r, g, b, a;
  plain.m_Prim.GetRGBA(0, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(a, 127);
  plain.Flip();  // the other buffer holds the same colour
  plain.m_Prim.GetRGBA(0, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(a, 127);

  TexRecord* record = Record(fixtures::Tim2Direct32(8, 8));
  CMenuSprite textured;
  textured.Setup(record, -1, -1, 0);
  EXPECT_EQ(textured.GetWidth(), 8.0f);
  textured.SetVertexColor(1, CColor(255, 255, 255, 255));
  textured.m_Prim.GetRGBA(1, &r, &g, &b, &a);
  EXPECT_EQ(r, 127);
  EXPECT_EQ(a, 127);
  EXPECT_NEAR(textured.GetVertexColor(1).r, 127 / 255.0f, 1e-6);
  textured.SetAlpha(1.0f);
  textured.m_Prim.GetRGBA(2, &r, &g, &b, &a);
  EXPECT_EQ(a, 127);
  textured.SetAlpha8(100);
  textured.m_Prim.GetRGBA(2, &r, &g, &b, &a);
  EXPECT_EQ(a, 50);
}

// Untextured quads drawn through the packet path: a red sprite in its place, clipped to its
// rectangle, and nothing at all while invisible.
TEST_F(MenuItem, SpritesOnThePixels) {
  win32::TestClock clock;
  Frame();
  CMenuSprite red, hidden, clipped;
  red.Setup(nullptr, 100, 100, 0);
  red.SetColor(CColor(255, 0, 0, 255));
  red.SetPos(100, 100);  // lines 50..100 of the 224-line frame
  hidden.Setup(nullptr, 100, 100, 0);
  hidden.SetColor(CColor(0, 255, 0, 255));
  hidden.SetPos(300, 100);
  hidden.SetVisible(0);
  clipped.Setup(nullptr, 200, 100, 0);
  clipped.SetColor(CColor(0, 0, 255, 255));
  clipped.SetPos(400, 300);
  clipped.SetClipRect(400, 499, 0, 448);
  red.Draw();
  hidden.Draw();
  clipped.Draw();
  Frame();
  EXPECT_TRUE(Near(Rgb(150, 150), 0xFF0000u)) << std::hex << Rgb(150, 150);
  EXPECT_EQ(Rgb(350, 150), 0x000000u) << std::hex << Rgb(350, 150);
  EXPECT_TRUE(Near(Rgb(450, 350), 0x0000FFu)) << std::hex << Rgb(450, 350);
  EXPECT_EQ(Rgb(550, 350), 0x000000u) << std::hex << Rgb(550, 350);
  EXPECT_TRUE(Errors().empty());
}

// A picture of 12 x 6 texels lies in a 16 x 8 texture. A sprite given its whole texel rectangle
// shows its four stripes side by side across the sprite, and nothing of the texture beyond them.
TEST_F(MenuItem, AnOddSizedPictureShowsWholeThroughItsTexelRectangle) {
  constexpr std::uint32_t kStripes[4] = {0x800000FFu, 0x8000FF00u, 0x80FF0000u, 0x80FFFFFFu};
  win32::TestClock clock;
  Frame();
  fixtures::Tim2Picture picture = fixtures::Tim2Direct32(12, 6);
  picture.data = {Pixels32(12, 6, [&](int x, int) { return kStripes[x / 3]; })};
  TexRecord* record = Record(picture);
  EXPECT_EQ(TexRecord_GetTexWidth(record), 16.0f);
  EXPECT_EQ(TexRecord_GetTexHeight(record), 8.0f);
  CMenuSprite sprite;
  sprite.Setup(record, -1, -1, 0);
  const float offset[2] = {0.0f, 0.0f}, size[2] = {12.0f, 6.0f};
  sprite.SetTexRect(offset, size);
  sprite.SetSize(240, 120);
  sprite.SetPos(100, 100);
  sprite.Draw();
  Frame();
  const std::uint32_t shown[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
  for (int k = 0; k < 4; ++k) {
    const int x = 100 + 60 * k + 30;
    EXPECT_TRUE(Near(Rgb(x, 160), shown[k])) << k << " " << std::hex << Rgb(x, 160);
  }
  EXPECT_EQ(Rgb(350, 160), 0x000000u) << std::hex << Rgb(350, 160);
  EXPECT_TRUE(Errors().empty());
}

// A primitive item draws its first draw-count sprites; -1 or a count at or above the node's
// primitive count draws them all.
TEST_F(MenuItem, PolyDrawsItsFirstPrimitives) {
  struct Row {
    std::int32_t count;
    bool second;
  } rows[] = {{1, false}, {-1, true}, {2, true}, {5, true}};
  for (const Row& r : rows) {
    win32::TestClock clock;
    Frame();
    CMenuPoly poly;
    poly.Setup(2, 6);
    const float xyz[4][3] = {{-300, -200, 0}, {-200, -100, 0}, {0, -200, 0}, {100, -100, 0}};
    for (std::uint32_t i = 0; i < 4; ++i) poly.SetXYZ(i, xyz[i]);
    poly.SetColorAll(0xFFFFFFFF);
    poly.m_nDrawCount = r.count;
    poly.Draw();
    Frame();
    EXPECT_TRUE(Near(Rgb(70, 75), 0xFFFFFFu)) << r.count;
    EXPECT_TRUE(Near(Rgb(370, 75), r.second ? 0xFFFFFFu : 0u)) << r.count;
    if (r.count >= 2) EXPECT_EQ(poly.m_nDrawCount, -1);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  }
}

// Glyph strings on the built-in table: sizes, the pen, unknown bytes, the multi-byte key rule,
// the capacity limit and the refusal of a table without "SPD".
TEST(MenuFontOut, MeasuresAndLaysOutOnTheDefaultTable) {
  CMenuFontOut s;
  s.Create(nullptr, 8, 65535);
  s.SetString("120");
  EXPECT_EQ(s.m_fWidth, 54.0f);
  EXPECT_EQ(s.m_fHeight, 16.0f);
  EXPECT_EQ(s.m_nGlyphs, 3u);
  s.SetPos(320, 100, 1);
  EXPECT_EQ(s.m_Matrix.m[3][0] + s.m_aPos[0].x, -27.0f);           // left glyph 27 px left of the centre line
  EXPECT_EQ(s.m_Matrix.m[3][1] + s.m_aPos[0].y + 224.0f, 100.0f);  // top at screen y 100

  s.SetString("1x2");
  EXPECT_EQ(s.m_fWidth, 36.0f);
  EXPECT_EQ(s.m_nGlyphs, 3u);
  EXPECT_EQ(s.m_aPos[4].x - s.m_aPos[0].x, 18.0f);  // the "2" right after the "1"

  s.SetString("123456789");  // longer than the capacity: the previous string stays
  EXPECT_EQ(s.m_nGlyphs, 3u);
  EXPECT_EQ(s.m_fWidth, 36.0f);

  s.SetString("");
  EXPECT_EQ(s.m_nGlyphs, 0u);
  EXPECT_EQ(s.m_fWidth, 0.0f);
  s.m_fSpacing = 2.0f;
  s.SetString("");
  EXPECT_EQ(s.m_fWidth, -2.0f);
}

TEST(MenuFontOut, OwnTablesAndTheirKeys) {
  struct Image {
    SpdHeader header;
    SpdGlyph glyphs[2];
  } image{};
  std::memcpy(image.header.magic, "SPD", 4);
  image.header.count = 2;
  std::memcpy(image.glyphs[0].key, "\x82\x60", 2);  // a double-byte character
  image.glyphs[0].width = 20, image.glyphs[0].height = 20;
  std::memcpy(image.glyphs[1].key, "\x60", 1);  // its second byte on its own
  image.glyphs[1].width = 5, image.glyphs[1].height = 4;
  CMenuFontOut s;
  s.Create(nullptr, 4, 65535);
  Image bad = image;
  bad.header.magic[0] = 'X';
  EXPECT_NE(s.SetFontData(&bad), 0);
  s.SetString("1");
  EXPECT_EQ(s.m_fWidth, 18.0f);  // still the built-in table
  EXPECT_EQ(s.SetFontData(&image), 0);
  s.SetString("\x82\x60");
  EXPECT_EQ(s.m_nGlyphs, 2u);
  EXPECT_EQ(s.m_fWidth, 25.0f);  // the pair at its first byte, the second byte looked up again
  EXPECT_EQ(s.m_fHeight, 20.0f);
}

// A glyph table read from a file is taken only when the file holds every entry its header counts.
TEST(MenuFontOut, GlyphTableMustFitItsFile) {
  struct Image {
    SpdHeader header;
    SpdGlyph glyphs[2];
  } image{};
  std::memcpy(image.header.magic, "SPD", 4);
  image.header.count = 2;
  EXPECT_TRUE(CMenuFontOut::SpdImageFits(&image, sizeof image));
  EXPECT_FALSE(CMenuFontOut::SpdImageFits(&image, sizeof image - 1));
  EXPECT_FALSE(CMenuFontOut::SpdImageFits(&image, 15));
  image.header.count = 0x7FFFFFFF;
  EXPECT_FALSE(CMenuFontOut::SpdImageFits(&image, sizeof image));
  image.header.count = 0;
  image.header.magic[1] = 'X';
  EXPECT_FALSE(CMenuFontOut::SpdImageFits(&image, sizeof image));
  EXPECT_FALSE(CMenuFontOut::SpdImageFits(nullptr, 100));
}

// Entries whose places or sizes are not numbers or lie beyond any texture are damage.
TEST(MenuFontOut, GlyphTableRefusesEntriesThatAreNoTexels) {
  struct Image {
    SpdHeader header;
    SpdGlyph glyphs[1];
  } image{};
  std::memcpy(image.header.magic, "SPD", 4);
  image.header.count = 1;
  image.glyphs[0] = SpdGlyph{"A", 0, 0, 12, 20};
  EXPECT_TRUE(CMenuFontOut::SpdImageFits(&image, sizeof image));
  for (const float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f, -5000.0f}) {
    image.glyphs[0].width = bad;
    EXPECT_FALSE(CMenuFontOut::SpdImageFits(&image, sizeof image)) << bad;
  }
}

}  // namespace
