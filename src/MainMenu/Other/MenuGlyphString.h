#pragma once
// Strings drawn from a glyph table on one font picture: each character one quad laid out by its
// glyph width, the string aligned left, centred or right at a point. Characters the table lacks
// draw nothing (a damaged number may print as "nan").
#include <cstdint>

#include "Menu/Main/MenuSprite.h"

struct TexRecord;

struct MenuGlyph {
  char c;
  std::int16_t x, y, w, h;
};

struct MenuGlyphQuad {
  float x, y, w, h;  // screen position and size
  float u, v;        // texel offset of the cell (size w, h at scale 1)
  float tw, th;
};

enum MenuGlyphAlign { kGlyphLeft = 0, kGlyphCentre = 1, kGlyphRight = 2 };

// The quads of text into out (at most max); returns how many.
int MenuGlyphLayout(const MenuGlyph* table, int count, const char* text, float x, float y, int align,
                    float scale, MenuGlyphQuad* out, int max);

// A pool of sprites that shows the strings of one frame: Begin, Print..., End hides the rest.
class MenuGlyphSprites {
 public:
  static constexpr int kMax = 192;

  void Init(TexRecord* font, const MenuGlyph* table, int count, float depth);
  void Begin() { m_nUsed = 0; }
  void Print(const char* text, float x, float y, int align, const CColor& color);
  void End();
  void Attach(CSceneNode* layer);
  void Detach();
  int Used() const { return m_nUsed; }

  CMenuSprite m_aSprite[kMax];

 private:
  TexRecord* m_pFont = nullptr;
  const MenuGlyph* m_pTable = nullptr;
  int m_nCount = 0;
  int m_nUsed = 0;
};
