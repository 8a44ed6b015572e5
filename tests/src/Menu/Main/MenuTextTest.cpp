// Text items on the software device: a print with its drop shadow (shadow colour two pixels down
// and right, the text's alpha, then the text in its own colour), the box print with the second
// layout value as line spacing, drawing inside the item's clip rectangle and while hidden, and the
// variant that queues only while it hangs in the scene graph.
#include <gtest/gtest.h>

#include <optional>

#include "FontTestEnv.h"
#include "Menu/Main/MenuText.h"
#include "win32/time.h"

namespace {

class MenuTextDraw : public FontTestEnv {
 protected:
  void SetUp() override {
    FontTestEnv::SetUp();
    Write("font/demo.lza", fixtures::DemoFontPack("demo"));
    text_.emplace();
    ASSERT_TRUE(text_->Load("font/", "demo", false));
    text_->CFont::SetDepth(-1.0f);
  }
  void TearDown() override {
    text_.reset();
    FontTestEnv::TearDown();
  }
  void DrawFrame(CMenuText& item) {
    Frame();
    item.Draw();
    Frame();
    Snap();
  }
  // Colour of the first inked pixel of glyph cell (x, y) of a pen position, on the 5x7 pattern.
  std::uint32_t GlyphColour(std::uint16_t code, float x, float y) {
    std::uint8_t rows[7];
    fixtures::DemoGlyphPattern(code, rows);
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (rows[r] >> (4 - c) & 1) return Rgb(PixelX(x) + 2 * c + 1, PixelY(y) + 2 * r + 1);
    return 0;
  }

  std::optional<CMenuText> text_;
};

TEST_F(MenuTextDraw, ShadowUnderTheTextAndBoxSpacing) {
  win32::TestClock clock;
  CMenuText& t = *text_;
  t.GetColor() = CColor(255, 255, 255, 255);
  // "1" has ink where its shadow (two pixels on) has none: the top of its stem at column 2, row 0.
  t.PrintShadow(CColor(255, 0, 0, 255), 100, 100, "%d", 1);
  EXPECT_EQ(t.GetColor().g, 1.0f);  // the text colour is back
  DrawFrame(t);
  // The glyph's own pixels are white; the shadow shows red where the glyph has no ink.
  EXPECT_GT(Rgb(100 + 5, 16 + 100 + 1) & 0xFF, 0x60u);
  const std::uint32_t shadow =
      Rgb(100 + 2 + 7, 16 + 100 + 2 + 13);  // the shadow's base row, right of the stem
  EXPECT_GT(shadow >> 16 & 0xFF, 0x60u) << std::hex << shadow;
  EXPECT_LT(shadow & 0xFF, 0x40u) << std::hex << shadow;

  // Two lines 16 pixels high with the second layout value (4) between them.
  t.SetSpacing(0.0f, 4.0f);
  t.SetAlignV(0);
  t.SetAlignH(0);
  t.PrintShadowEx(CColor(0, 0, 0, 255), 200, 200, 200, 100, 0, "1\n2\n");
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  DrawFrame(t);
  EXPECT_GT(GlyphColour('1', 200, 200) & 0xFF, 0x60u);
  EXPECT_GT(GlyphColour('2', 200, 220) & 0xFF, 0x60u);
  EXPECT_LT(GlyphColour('2', 200, 216) & 0xFF, 0x60u);
}

TEST_F(MenuTextDraw, DrawsInsideItsClipAndWhileHidden) {
  win32::TestClock clock;
  CMenuText& t = *text_;
  t.GetColor() = CColor(255, 255, 255, 255);
  t.SetVisible(0);               // text items draw all the same
  t.SetClipRect(0, 639, 0, 55);  // frame lines 0..55: screen lines 0..111
  t.Print(100, 60, 0, "1");
  t.Print(100, 140, 0, "1");
  DrawFrame(t);
  EXPECT_GT(GlyphColour('1', 100, 60) & 0xFF, 0x60u);
  EXPECT_LT(GlyphColour('1', 100, 140) & 0xFF, 0x60u);
  EXPECT_EQ(GsState_GetScissor() >> 48 & 0x7FF, 223u);  // restored after drawing
}

TEST_F(MenuTextDraw, TheVariantQueuesOnlyInTheSceneGraph) {
  CMenuTextEx ex;
  ASSERT_TRUE(ex.Load("font/", "demo", false));
  EXPECT_EQ(ex.Print(10, 10, 0, "1"), 0);
  EXPECT_EQ(ex.m_PrintList.count, 0u);
  CSceneNode parent;
  parent.AddChild(&ex);
  ex.Print(10, 10, 0, "1");
  EXPECT_EQ(ex.m_PrintList.count, 1u);
  ex.Detach();
  ex.ClearEntries();
}

}  // namespace
