// The glyph-string writers: widths, alignment, placement and texture coordinates of the big-letter
// and digit fonts, and the texts they refuse.
#include <gtest/gtest.h>

#include <string>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Texture/TexRecord.h"
#include "Menu/Main/MenuPoly.h"
#include "PrimVertex.h"

namespace {

class InpaneGlyph : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    TexRecord_Init(&atlas_);
    atlas_.picture.width = 512;
    atlas_.picture.height = 256;
    prim_.Setup(8, 6);
    prim_.SetTexture(&atlas_);
  }
  void TearDown() override { prim_.Release(); }

  support::PrimVertexValue V(std::uint32_t i) const { return support::PrimVertex(prim_, i); }

  TexRecord atlas_{};
  CMenuPoly prim_;
};

}  // namespace

TEST_F(InpaneGlyph, CentredABIsEightyTwoWideFromXMinusFortyOne) {
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 100.0f, 20.0f, "AB", 1, 1, 1.0f, 0.0f), 3);
  EXPECT_EQ(prim_.m_nDrawCount, 3);
  // "A" (48 x 44, trim 6) at 59, "B" after its advance of 42.
  EXPECT_FLOAT_EQ(V(2).x, 59.0f);
  EXPECT_FLOAT_EQ(V(2).y, 20.0f);
  EXPECT_FLOAT_EQ(V(2).z, 16777215.0f);
  EXPECT_FLOAT_EQ(V(3).x, 59.0f + 48.0f);
  EXPECT_FLOAT_EQ(V(3).y, 64.0f);
  EXPECT_FLOAT_EQ(V(4).x, 101.0f);
  // The last glyph's advance (48 - 8) ends the width: 59 + 82 = 141.
  EXPECT_FLOAT_EQ(V(4).x + 40.0f, 141.0f);
  // "A"'s cell (1, 1, 48 x 44) of the 512 x 256 page.
  EXPECT_FLOAT_EQ(V(2).s, 1.5f / 512.0f);
  EXPECT_FLOAT_EQ(V(2).t, 1.5f / 256.0f);
  EXPECT_FLOAT_EQ(V(3).s, 49.0f / 512.0f);
  EXPECT_FLOAT_EQ(V(3).t, 45.0f / 256.0f);
}

TEST_F(InpaneGlyph, AlignmentScaleAndSpacing) {
  struct Row {
    int align;
    float scale, spacing;
    float left;  // of "AB" at x 100
  } rows[] = {
      {0, 1.0f, 0.0f, 100.0f},
      {2, 1.0f, 0.0f, 18.0f},
      {1, 1.2f, 4.0f, 100.0f - ((48 - 6 - 4) + (48 - 8 - 4)) * 1.2f * 0.5f},
  };
  for (const Row& r : rows) {
    CInpaneCore::PutGlyphText(&prim_, 100.0f, 0.0f, "AB", 0, r.align, r.scale, r.spacing);
    EXPECT_NEAR(V(0).x, r.left, 1.0f / 16) << r.align;
    EXPECT_NEAR(V(2).x - V(0).x, (48 - 6 - r.spacing) * r.scale, 1.0f / 8) << r.align;
    EXPECT_NEAR(V(1).x - V(0).x, 48 * r.scale, 1.0f / 8) << r.align;
  }
}

TEST_F(InpaneGlyph, CharactersWithoutARecordAreSkipped) {
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 0.0f, 0.0f, "AbB", 0, 0, 1.0f, 0.0f), 2);
  EXPECT_FLOAT_EQ(V(2).x, 42.0f);
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 0.0f, 0.0f, "", 5, 0, 1.0f, 0.0f), 5);
  EXPECT_EQ(prim_.m_nDrawCount, 5);
}

TEST_F(InpaneGlyph, TextsBeyondTheLimitOrTheRoomWriteNothing) {
  prim_.m_nDrawCount = -1;
  // Nine glyphs on a primitive of eight sprites.
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 0.0f, 0.0f, "ABCDEFGHI", 0, 0, 1.0f, 0.0f), 0);
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 0.0f, 0.0f, "ABC", 6, 0, 1.0f, 0.0f), 6);
  EXPECT_EQ(prim_.m_nDrawCount, -1);
  // 129 characters are refused even when most have no glyph.
  const std::string longText = "A" + std::string(128, 'a');
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 0.0f, 0.0f, longText.c_str(), 0, 0, 1.0f, 0.0f), 0);
  EXPECT_EQ(prim_.m_nDrawCount, -1);
  const std::string limit = "A" + std::string(127, 'a');
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim_, 0.0f, 0.0f, limit.c_str(), 0, 0, 1.0f, 0.0f), 1);
}

TEST_F(InpaneGlyph, DigitsWithFixedOnesKeepSixteenPixelCells) {
  struct Row {
    int fixedOne;
    float scale;
    float width;
  } rows[] = {{1, 1.0f, 32.0f}, {0, 1.0f, 20.0f}, {1, 2.0f, 64.0f}, {0, 2.0f, 40.0f}};
  for (const Row& r : rows) {
    // Right-aligned at 200: the text's left edge is 200 - width.
    EXPECT_EQ(CInpaneCore::PutDigitText(&prim_, 200.0f, 0.0f, "11", 0, 2, r.scale, r.fixedOne, 5u), 2);
    const float shift = r.fixedOne ? 6.0f * r.scale : 0.0f;
    EXPECT_FLOAT_EQ(V(0).x, 200.0f - r.width + shift) << r.fixedOne << " " << r.scale;
    EXPECT_FLOAT_EQ(V(1).x - V(0).x, 10.0f * r.scale);
    EXPECT_FLOAT_EQ(V(0).z, 5.0f);
    EXPECT_FLOAT_EQ(V(1).y, 16.0f * r.scale);
  }
}
