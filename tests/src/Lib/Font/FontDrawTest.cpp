// Fonts drawn through the GS emulation onto the software device: glyph texels on the pixels, the
// space's drawn width and the sprite batches of 16.
#include <gtest/gtest.h>

#include "FontTestEnv.h"
#include "win32/time.h"

namespace {

class FontDraw : public FontTestEnv {
 protected:
  void SetUp() override {
    FontTestEnv::SetUp();
    Write("font/demo.lza", fixtures::DemoFontPack("demo"));
    font_.emplace(64 * 1024);
    ASSERT_TRUE(font_->Load("font/", "demo", false));
    font_->SetDepth(-1.0f);
  }
  void TearDown() override {
    font_.reset();
    FontTestEnv::TearDown();
  }
  // Draws the queued prints in one frame and shows it.
  void DrawFrame() {
    Frame();
    font_->Draw();
    Frame();
    Snap();
  }
  // Share of the pattern's texels that match the pixels of a glyph drawn with its top-left at the
  // pen position (x, y).
  double Match(std::uint16_t code, float x, float y) {
    std::uint8_t rows[7];
    EXPECT_TRUE(fixtures::DemoGlyphPattern(code, rows));
    int same = 0, all = 0;
    for (int ty = 0; ty < 14; ++ty)
      for (int tx = 0; tx < 10; ++tx) {
        const bool ink = rows[ty / 2] >> (4 - tx / 2) & 1;
        same += Ink(PixelX(x) + tx + dx_, PixelY(y) + ty + dy_) == ink;
        ++all;
      }
    return static_cast<double>(same) / all;
  }
  // Leftmost column with ink on the row band of a line drawn at pen y.
  int FirstInkColumn(float y) {
    for (int x = 0; x < 640; ++x)
      for (int ty = 0; ty < 14; ++ty)
        if (Ink(x, PixelY(y) + ty)) return x;
    return -1;
  }

  // The code among the candidates whose pattern matches the pixels at the pen position best.
  std::uint16_t Best(const std::vector<std::uint16_t>& candidates, float x, float y) {
    std::uint16_t best = 0;
    double score = -1;
    for (std::uint16_t c : candidates) {
      const double m = Match(c, x, y);
      if (m > score) score = m, best = c;
    }
    return best;
  }

  std::optional<CFont> font_;
  int dx_ = 0, dy_ = 0;
};

// "あいう" in Shift-JIS: each glyph's texels land on the pixels of its cell, and differ from the
// neighbour's pattern.
TEST_F(FontDraw, JapaneseLineLandsItsGlyphTexels) {
  win32::TestClock clock;
  font_->Print(100, 100, 256, "あいう");
  DrawFrame();
  EXPECT_TRUE(Errors().empty());
  const std::uint16_t codes[] = {0x2422, 0x2424, 0x2426};
  for (int i = 0; i < 3; ++i) {
    const float x = 100.0f + 11.0f * i;
    EXPECT_GE(Match(codes[i], x, 100), 0.7) << i;
    EXPECT_EQ(Best({0x2422, 0x2424, 0x2426, 0x2428, 0x242A, 0x2534, 0x2555, 0x256B}, x, 100), codes[i]) << i;
  }
  // Nothing beyond the line.
  EXPECT_EQ(FirstInkColumn(300), -1);
}

// A space moves the pen right - left (5) when drawn, though it measures 6.
TEST_F(FontDraw, SpaceDrawsOnePixelNarrowerThanItMeasures) {
  win32::TestClock clock;
  EXPECT_EQ(font_->MeasureString(" ", nullptr, true).width, 6);
  EXPECT_EQ(font_->MeasureString(" 1", nullptr, true).width, 17);
  font_->Print(100, 40, 256, "1");
  font_->Print(100, 100, 256, " 1");
  DrawFrame();
  const int plain = FirstInkColumn(40), spaced = FirstInkColumn(100);
  ASSERT_GE(plain, 100);
  EXPECT_EQ(spaced - plain, 5);
  EXPECT_GE(Match('1', 100, 40), 0.7);
  EXPECT_GE(Match('1', 105, 100), 0.7);
}

// Seventeen glyphs of one page in one frame: the page's sprite node is sent after the sixteenth and
// the seventeenth goes into a fresh batch; all seventeen show, each the right one.
TEST_F(FontDraw, SeventeenthGlyphStartsANewBatch) {
  win32::TestClock clock;
  const char* text = "0123456789AEFHJTX";
  font_->Print(20, 100, 256, "%s", text);
  Frame();
  font_->m_pPageGlyphCount[0] = 0;
  font_->Draw();
  EXPECT_EQ(font_->m_pPageGlyphCount[0], 0);
  Frame();
  Snap();
  std::vector<std::uint16_t> all;
  for (const char* c = text; *c != 0; ++c) all.push_back(static_cast<std::uint8_t>(*c));
  for (int i = 0; i < 17; ++i) {
    EXPECT_GE(Match(all[i], 20.0f + 11 * i, 100), 0.7) << i;
    EXPECT_EQ(Best(all, 20.0f + 11 * i, 100), all[i]) << i;
  }
}

// A text font of more codes than one page holds: the codes past the first page's 255 go to a second
// page, and a line mixing both pages draws each glyph from its own page.
TEST_F(FontDraw, TextFontSpillsOntoASecondPage) {
  win32::TestClock clock;
  std::vector<std::uint16_t> codes;
  for (std::uint16_t c = 0x3021; codes.size() < 300; ++c)
    if ((c & 0xFF) >= 0x21 && (c & 0xFF) <= 0x7E) codes.push_back(c);
  ASSERT_EQ(fixtures::TextFontPageCount(codes), 2);
  EXPECT_EQ(fixtures::TextFontDesc(codes, fixtures::PatternGlyphs()).pageLastCode,
            (std::vector<std::uint16_t>{codes[254], codes.back()}));
  Write("font/many.lza", fixtures::TextFontPack("many", codes, fixtures::PatternGlyphs()));
  CFont many(64 * 1024);
  ASSERT_TRUE(many.Load("font/", "many", false));
  many.SetDepth(-1.0f);
  ASSERT_EQ(many.GetPageCount(), 2u);
  // The first code (page 0), the 261st and the last (page 1), in Shift-JIS.
  const std::uint16_t shown[3] = {codes[0], codes[260], codes.back()};
  std::string text;
  for (std::uint16_t c : shown) {
    int hi = c >> 8, lo = c & 0xFF;
    const int a = (hi + 1) / 2 + (hi <= 0x5E ? 0x70 : 0xB0);
    const int b = hi & 1 ? lo + (lo >= 0x60 ? 0x20 : 0x1F) : lo + 0x7E;
    text += static_cast<char>(a);
    text += static_cast<char>(b);
  }
  many.Print(100, 100, 256, "%s", text.c_str());
  Frame();
  many.Draw();
  Frame();
  Snap();
  // Share of the pattern's texels matched at the pen position x.
  auto score = [&](std::uint16_t code, float x) {
    std::uint8_t rows[7];
    fixtures::TextGlyphPattern(code, rows);
    int same = 0;
    for (int ty = 0; ty < 14; ++ty)
      for (int tx = 0; tx < 10; ++tx)
        same += Ink(PixelX(x) + tx, PixelY(100) + ty) == static_cast<bool>(rows[ty / 2] >> (4 - tx / 2) & 1);
    return same / 140.0;
  };
  for (int i = 0; i < 3; ++i) {
    const float x = 100.0f + 11 * i;
    EXPECT_GE(score(shown[i], x), 0.7) << i;
    // Neighbours, and the first page's glyphs in the cells the second page's two use (3 and 43).
    for (std::uint16_t other : {codes[1], codes[255], codes[261], codes[3], codes[43]})
      EXPECT_GT(score(shown[i], x), score(other, x)) << i << " against " << other;
  }
}

}  // namespace
