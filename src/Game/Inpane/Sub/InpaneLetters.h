#pragma once
// What the centre and result panes share to spell messages in big letters: the letter record of a
// message list, the curve the letters fly along, the kind colours, the angle wrap, and the sprite-
// glyph writer the digit fonts of the centre, total and remaining-distance panes use.
#include <cstdint>

#include "Lib/Utillty/Color.h"
#include "qmk/console/VuMath.h"

class CMenuPoly;

// A letter of a message: a cell of the large alphabet (-1 ends the list), its resting centre (-x, y)
// in centre-origin screen space, and its colour kind.
struct LetterRecord {
  std::int16_t cell;
  std::int16_t x, y;
  std::int16_t kind;
};

// Cells of the large alphabet beyond the letters A-Z (0-25).
enum LetterCell : std::int16_t {
  CELL_BANG = 26,
  CELL_DOT = 27,
  CELL_THREE = 28,  // "3" ... "9" follow
  CELL_PLUS = 35,
  CELL_MINUS = 36,
  CELL_AT = 37,
  CELL_SPACE = 38,
  CELL_END = -1
};

// Records before the end mark.
int LetterCount(const LetterRecord* list);

// The point of the Catmull-Rom segment from p1 to p2 at t (p1 at 0, p2 at 1); w 1.
Vector4 CatmullRomPoint(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Vector4& p3, float t);

// Into -pi..pi.
float WrapAngle(float a);

// The letter colour of a kind (0-5) with its table alpha scaled by fade; kinds outside take kind 0.
CColor LetterKindColor(int kind, float fade);
// The table alpha of a kind, over 255.
float LetterKindAlpha(int kind);

// One glyph of a sprite font.
struct SpriteGlyph {
  char code;
  std::int16_t u, v;
  std::uint8_t width, height;
};

// How a font lays out: the cell a "1" keeps with fixedOne, the overlap of neighbouring cells, and
// whether the font is one row whose texture coordinates run from 0.05 to 1.0 in v.
struct SpriteFontStyle {
  const SpriteGlyph* glyphs;
  int count;
  float oneCell;
  float overlap;
  bool oneRow;
};

// Lays `text` out as sprites first.. of the poly (align 0 left of x, 1 centred, 2 right), each glyph
// its width x scale wide and its height x scale high from y; each adds (width - overlap) x scale to
// the pen, a "1" with fixedOne (oneCell - overlap) x scale, drawn at the right of that cell.
// Characters outside the font are skipped and glyphs beyond the poly's sprites dropped. The poly
// then draws first + glyphs written, which is returned.
int PutSpriteText(CMenuPoly* poly, const SpriteFontStyle& style, float x, float y, const char* text,
                  int first, int align, float scale, int fixedOne);

// A texture's size in texels, 1 where there is none.
struct TexRecord;
float TexWidth(const TexRecord* t);
float TexHeight(const TexRecord* t);
