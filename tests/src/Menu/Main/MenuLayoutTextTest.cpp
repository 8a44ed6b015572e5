// The text and glyph-string layout builders: fonts come from "menu/font/" in the data folder while a
// screen's pack is current, and every text item loads its own; glyph strings take their picture and
// glyph table from the pack, "same" entries share the last named ones without holding them, and a
// damaged table leaves the built-in one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FontTestEnv.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/Memory/MainHeap.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "Menu/Main/MenuText.h"
#include "fixtures/McPanelPack.h"
#include "fixtures/PackDir.h"
#include "fixtures/Tim2File.h"

namespace {

class MenuLayoutText : public FontTestEnv {
 protected:
  void SetUp() override {
    FontTestEnv::SetUp();
    Write("menu/font/demo.lza", fixtures::DemoFontPack("demo"));
    fixtures::Bytes damaged = fixtures::McPercentGlyphData();
    damaged.resize(damaged.size() - 1);  // its last entry cut short
    image_ = fixtures::PackDirBuilder()
                 .File("data/G.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(256, 32)))
                 .File("data/G.dat", fixtures::McPercentGlyphData())
                 .File("data/H.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(16, 16)))
                 .File("data/H.dat", damaged)
                 .BuildPack();
    ASSERT_TRUE(pack_.Attach(image_.data(), image_.size()));
    g_FileDevice.m_pCurPack = &pack_;
  }
  void TearDown() override {
    g_FileDevice.m_pCurPack = nullptr;
    FontTestEnv::TearDown();
  }
  fixtures::Bytes image_;
  CPackDir pack_;
};

TEST_F(MenuLayoutText, TextsLoadTheirOwnFontsOutsideTheScreensPack) {
  const MenuLayoutEntry table[] = {{"demo", 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, {38, 38, 38, 255}},
                                   {"same", 0, 0, 0, 0, 2.5f, 0, 0, 0, 0, {217, 217, 217, 0}},
                                   {"missing", 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}}};
  auto texts = std::make_unique<CMenuText[]>(3);
  MenuLayout_BuildTexts(texts.get(), table, 0, 3);
  EXPECT_EQ(g_FileDevice.m_pCurPack, &pack_);  // the screen's pack is current again
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    EXPECT_GT(texts[i].GetGlyphCount(), 0u);
    EXPECT_EQ(texts[i].m_bFixedPitch, 1);
  }
  EXPECT_NE(texts[0].m_pHeader, texts[1].m_pHeader);  // each item its own font object
  EXPECT_EQ(texts[2].GetGlyphCount(), 0u);
  EXPECT_EQ(texts[1].GetPriority(), 2500);
  const CColor& c = texts[1].GetColor();
  EXPECT_NEAR(c.r, 217.0f / 255.0f, 1e-6);
  EXPECT_EQ(c.a, 0.0f);
}

TEST_F(MenuLayoutText, GlyphStringsShareTheNamedPictureAndTable) {
  const MenuLayoutEntry table[] = {{"G", 320, 100, 0, 0, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                   {"same", 100, 200, 0, 0, 3.5f, 0, 0, 0, 0, {255, 255, 255, 255}},
                                   {"H", 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}}};
  const std::uint32_t counts[] = {4, 2, 3};
  auto items = std::make_unique<CMenuFontOut[]>(3);
  TexRecord* textures[3] = {};
  std::uint8_t* glyphData[3] = {};
  MenuLayout_BuildFontOuts(items.get(), textures, counts, table, glyphData, 0, 3);

  ASSERT_NE(textures[0], nullptr);
  EXPECT_EQ(textures[0]->refCount, 1);
  EXPECT_EQ(textures[1], nullptr);
  EXPECT_EQ(glyphData[1], nullptr);
  ASSERT_NE(glyphData[0], nullptr);
  EXPECT_EQ(items[1].m_pTexture, textures[0]);
  EXPECT_EQ(items[1].m_pHeader, reinterpret_cast<const SpdHeader*>(glyphData[0]));
  EXPECT_EQ(items[0].m_nCapacity, 4u);
  EXPECT_EQ(items[1].m_nCapacity, 2u);
  EXPECT_EQ(items[1].GetPriority(), 3500);
  // Placed by the entry before any string: centred on x with the top at y.
  EXPECT_EQ(items[1].m_Matrix.m[3][0], 100.0f - 320.0f);
  EXPECT_EQ(items[1].m_Matrix.m[3][1], 200.0f - 224.0f);
  items[1].SetString("1%");
  EXPECT_EQ(items[1].m_fWidth, 24.0f);  // two 12-pixel glyphs of the named table

  // The cut table is kept for its owner but not used.
  ASSERT_NE(glyphData[2], nullptr);
  EXPECT_EQ(items[2].m_pHeader->count, 36u);
  for (std::uint8_t* data : glyphData)
    if (data) MemFree(data);
  for (TexRecord* t : textures)
    if (t) Texture_Release(t);
}

}  // namespace
