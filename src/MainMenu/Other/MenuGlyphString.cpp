// Glyph strings of the option and record screens.
#include "MainMenu/Other/MenuGlyphString.h"

#include "Menu/Main/MenuItemState.h"

namespace {

// Returns the first entry that matches, so a character listed twice in the table uses its earlier
// glyph.
const MenuGlyph* Find(const MenuGlyph* table, int count, char c) {
  for (int i = 0; i < count; ++i)
    if (table[i].c == c) return &table[i];
  return nullptr;
}

}  // namespace

int MenuGlyphLayout(const MenuGlyph* table, int count, const char* text, float x, float y, int align,
                    float scale, MenuGlyphQuad* out, int max) {
  // The whole string is measured before anything is placed, because centred and right alignment
  // need the full width. Characters past max still count here.
  float width = 0.0f;
  for (const char* p = text; *p; ++p)
    if (const MenuGlyph* g = Find(table, count, *p)) width += g->w * scale;
  // With x = 100 and a width of 30, the pen starts at 70 for right, 85 for centred and 100 for
  // left.
  float pen = align == kGlyphRight ? x - width : align == kGlyphCentre ? x - width / 2 : x;
  int n = 0;
  for (const char* p = text; *p && n < max; ++p) {
    const MenuGlyph* g = Find(table, count, *p);
    // An unknown character takes no width in either pass, so the alignment still fits what is
    // drawn.
    if (!g) continue;
    // Only the screen size is scaled; the source cell stays in the font's own texels.
    out[n++] = {pen, y, g->w * scale, g->h * scale, float(g->x), float(g->y), float(g->w), float(g->h)};
    pen += g->w * scale;
  }
  return n;
}

void MenuGlyphSprites::Init(TexRecord* font, const MenuGlyph* table, int count, float depth) {
  m_pFont = font;
  m_pTable = table;
  m_nCount = count;
  for (CMenuSprite& s : m_aSprite) {
    s.Setup(font, 1.0f, 1.0f, 0);
    MenuItem_SetDepth(&s, depth);
    s.SetVisible(0);
  }
}

void MenuGlyphSprites::Print(const char* text, float x, float y, int align, const CColor& color) {
  MenuGlyphQuad quads[64];
  const int n = MenuGlyphLayout(m_pTable, m_nCount, text, x, y, align, 1.0f, quads, 64);
  // m_nUsed runs on across the Print calls of a frame, so each string takes the sprites after the
  // last one until the pool is full.
  for (int i = 0; i < n && m_nUsed < kMax; ++i) {
    CMenuSprite& s = m_aSprite[m_nUsed++];
    const float offset[2] = {quads[i].u, quads[i].v}, size[2] = {quads[i].tw, quads[i].th};
    s.SetTexRect(offset, size);
    s.SetSize(quads[i].w, quads[i].h);
    s.SetPos(quads[i].x, quads[i].y);
    s.SetColor(color);
    s.SetVisible(m_pFont ? 1 : 0);
  }
}

void MenuGlyphSprites::End() {
  // Sprites from m_nUsed up may still show strings of an earlier, longer frame.
  for (int i = m_nUsed; i < kMax; ++i) m_aSprite[i].SetVisible(0);
}

void MenuGlyphSprites::Attach(CSceneNode* layer) {
  if (!layer) return;
  for (CMenuSprite& s : m_aSprite) {
    s.Detach();
    s.SetParent(layer);
  }
}

void MenuGlyphSprites::Detach() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
}
