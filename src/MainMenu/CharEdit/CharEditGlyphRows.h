#pragma once
// The choice names of the rows of clothes and build (rows 2 and 4-8) as glyph strings beside their plates,
// and the pair that slides the current row's name out and the new one in after a change.
#include <cstdint>

#include "MainMenu/CharEdit/CharEditSelection.h"
#include "MainMenu/CharEdit/CharEditSlide.h"
#include "Menu/Main/MenuLayout.h"

// Ten glyph slots, nine built: one per row of 2-8, then the leaving and the entering name.
constexpr int kCharEditGlyphSlots = 10;
constexpr int kCharEditGlyphs = 9;
constexpr int kCharEditGlyphRowFirst = 2;
constexpr int kCharEditGlyphRowLast = 8;
constexpr int kCharEditGlyphLeaving = 7;
constexpr int kCharEditGlyphEntering = 8;
constexpr float kCharEditGlyphX = 120.0f, kCharEditGlyphY = 157.0f, kCharEditGlyphStep = 29.0f;

extern const MenuLayoutEntry kCharEditGlyphLayout[kCharEditGlyphs];
// Bytes each item holds: the longest name with room to spare.
extern const std::uint32_t kCharEditGlyphCapacity[kCharEditGlyphs];

// Whether a row's line shows its choice name: the voice row has none (its icons show the voice).
bool CharEdit_GlyphRowNamed(int row);

// What one glyph item shows this frame: its text from x (its left end) at the top edge y.
struct CharEditGlyphLine {
  bool visible = false;
  bool current = false;  // the current row's, drawn in the highlight
  const char* text = "";
  float x = 0.0f, y = 0.0f;
};

// The nine lines of a frame. While the current row's name slides, its own line gives way to the
// pair; a golfer only looked at shows no names (its choices are not known, only its look).
void CharEdit_GlyphLines(const CharEditSelection& sel, int row, bool viewOnly, const CharEditNameSlide& slide,
                         CharEditGlyphLine out[kCharEditGlyphs]);
