#pragma once
// The glyph tables of the head-up display's atlas fonts: the big-letter font (42 records, its 39
// distinct cells as a second table) and the digit-and-unit font (39 records).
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
