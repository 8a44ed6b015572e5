// Glyph strings of the option and record fonts: laid out by the glyph widths, aligned at the point,
// characters the table lacks skipped (a damaged record's "nan" draws nothing).
#include <gtest/gtest.h>

#include "MainMenu/Main/CourseRecord.h"
#include "MainMenu/Main/Option.h"
#include "MainMenu/Other/MenuGlyphString.h"

namespace {

TEST(MenuGlyphString, LaysOutByWidthsAlignsAndSkipsWhatTheTableLacks) {
  const struct {
    const MenuGlyph* table;
    int count;
    const char* text;
    int align;
    float x;
    int quads;
    float left, right;  // first quad's left, last quad's right
  } cases[] = {
      {CourseRecordGlyphs, 20, "12[", kGlyphRight, 616.0f, 3, 616.0f - 44.0f, 616.0f},
      {CourseRecordGlyphs, 20, "-2s", kGlyphRight, 616.0f, 3, 616.0f - 44.0f, 616.0f},
      {CourseRecordGlyphs, 20, "n1a", kGlyphRight, 616.0f, 1, 602.0f, 616.0f},
      {OptionGlyphs, 21, "-20", kGlyphCentre, 472.0f, 3, 472.0f - 16.0f, 472.0f + 16.0f},
      {OptionGlyphs, 21, "M", kGlyphCentre, 472.0f, 1, 440.0f, 504.0f},
      {OptionGlyphs, 21, "5", kGlyphLeft, 100.0f, 1, 100.0f, 112.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MenuGlyphQuad q[8];
    ASSERT_EQ(MenuGlyphLayout(c.table, c.count, c.text, c.x, 130.0f, c.align, 1.0f, q, 8), c.quads);
    EXPECT_FLOAT_EQ(q[0].x, c.left);
    EXPECT_FLOAT_EQ(q[c.quads - 1].x + q[c.quads - 1].w, c.right);
    for (int i = 1; i < c.quads; ++i) EXPECT_FLOAT_EQ(q[i].x, q[i - 1].x + q[i - 1].w);
  }
  MenuGlyphQuad q[8];
  EXPECT_EQ(MenuGlyphLayout(CourseRecordGlyphs, 20, "nan", 616.0f, 130.0f, kGlyphRight, 1.0f, q, 8), 0);
}

}  // namespace
