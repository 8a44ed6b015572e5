#pragma once
// The glyph tables of the head-up display's atlas fonts: the big-letter font (42 records, its 39
// distinct cells as a second table) and the digit-and-unit font (39 records), and the one writer that
// lays strings out with them (the panes' glyph strings and the resume card's big letters).
#include <cstdint>

struct InpaneGlyph {
  char code;
  std::int16_t u, v;
  std::uint8_t width, height;
  std::uint8_t trim;  // taken off the advance
};

struct InpaneCell {
  std::int16_t u, v;
  std::uint8_t width, height;
};

constexpr int kBigLetterGlyphs = 42;
constexpr int kBigLetterCells = 39;
constexpr int kDigitGlyphs = 39;
// The big-letter atlas page.
constexpr int kBigLetterPageWidth = 512;
constexpr int kBigLetterPageHeight = 256;

extern const InpaneGlyph kBigLetterGlyph[kBigLetterGlyphs];
// A-Z, "!", ".", "3"-"9", "+", "-", "@", space.
extern const InpaneCell kBigLetterCell[kBigLetterCells];
extern const InpaneGlyph kDigitGlyph[kDigitGlyphs];

// How a string is laid out with a glyph table: the big letters of the panes take each record's trim
// and the spacing off its advance; with fixedOne a "1" keeps a 16-pixel cell, drawn at its right.
struct GlyphLayout {
  const InpaneGlyph* table;
  int count;
  bool trim;
  int fixedOne;
  float spacing;
};
// The big letters at their full widths, as the resume card lays its win count out.
extern const GlyphLayout kBigLettersFullWidth;

// One glyph laid out: its corners (x0, y0)-(x1, y1) and its texture coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Lays the text out from x (align 0 left of x, 1 centred, 2 right), each glyph its size x scale, on a
// texture of texWidth x texHeight texels: u0 = (u + 0.5) / width to (u + glyph width) / width, v
// likewise. Characters without a record are skipped; glyphs beyond room are not written. Returns how
// many glyphs the text has.
int LayGlyphs(const GlyphLayout& layout, float x, float y, const char* text, int align, float scale,
              float texWidth, float texHeight, GlyphQuad* out, int room);
