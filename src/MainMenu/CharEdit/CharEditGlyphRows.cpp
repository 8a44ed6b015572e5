// The glyph rows of the editor's list: one item per row of clothes and build, built on the list's
// glyph font, and the two items of the sliding name.
#include "MainMenu/CharEdit/CharEditGlyphRows.h"

namespace {

constexpr std::uint8_t W = 255;

// k counts the lines down from the first plate: k = 3 gives y = 157 + 29 * 3 = 244.
constexpr MenuLayoutEntry Line(const char* name, int k) {
  return {name,
          static_cast<std::int16_t>(kCharEditGlyphX),
          static_cast<std::int16_t>(kCharEditGlyphY + kCharEditGlyphStep * k),
          16,
          16,
          3.0f,
          0,
          0,
          10,
          0,
          {217, 217, 217, W}};
}

}  // namespace

const MenuLayoutEntry kCharEditGlyphLayout[kCharEditGlyphs] = {
    Line("05_080_font", 0), Line("same", 1), Line("same", 2), Line("same", 3), Line("same", 4),
    Line("same", 5),        Line("same", 6), Line("same", 0), Line("same", 0)};

const std::uint32_t kCharEditGlyphCapacity[kCharEditGlyphs] = {32, 32, 32, 32, 32, 32, 32, 32, 32};

bool CharEdit_GlyphRowNamed(int row) {
  return row >= kCharEditGlyphRowFirst && row <= kCharEditGlyphRowLast && row != CHAREDIT_ROW_VOICE;
}

void CharEdit_GlyphLines(const CharEditSelection& sel, int row, bool viewOnly, const CharEditNameSlide& slide,
                         CharEditGlyphLine out[kCharEditGlyphs]) {
  // Resetting all the lines first keeps everything hidden on the view-only return, and the pair
  // hidden on a frame without a slide.
  for (int k = 0; k < kCharEditGlyphs; ++k) out[k] = CharEditGlyphLine{};
  if (viewOnly) return;
  const bool sliding = slide.Moving() && sel.prevName != nullptr && CharEdit_GlyphRowNamed(row);
  for (int r = kCharEditGlyphRowFirst; r <= kCharEditGlyphRowLast; ++r) {
    CharEditGlyphLine& line = out[r - kCharEditGlyphRowFirst];
    line.text = CharEdit_GetChoiceName(sel, r);
    line.x = kCharEditGlyphX;
    line.y = kCharEditGlyphY + kCharEditGlyphStep * static_cast<float>(r - kCharEditGlyphRowFirst);
    line.current = r == row;
    // The voice row keeps its item but stays hidden, so an item's index is simply its row minus 2.
    line.visible = CharEdit_GlyphRowNamed(r) && !(sliding && r == row);
  }
  if (!sliding) return;
  // This must come after the loop: the row's own line is hidden by now but already holds the new
  // name and the height both moving items share.
  const CharEditGlyphLine& own = out[row - kCharEditGlyphRowFirst];
  out[kCharEditGlyphLeaving] = {true, true, sel.prevName, kCharEditGlyphX + slide.Leaving(), own.y};
  out[kCharEditGlyphEntering] = {true, true, own.text, kCharEditGlyphX + slide.Entering(), own.y};
}
