// The result screens' layout helpers.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Result/ResultCore.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Loads the fonts of text items from a table, prints formatted text through them, and writes
// big-letter strings as textured rectangles into a primitive. The functions hold no state of their
// own, but the colour and alignment PrintText sets stay on the text item for entries that keep
// them. PutGlyphText2 returns the next free rectangle, so one string can be started where the last
// one ended.
bool IsSame(const char* name) { return name != nullptr && std::strcmp(name, "same") == 0; }

const InpaneGlyph* FindBigLetter(char c) {
  for (const InpaneGlyph& g : kBigLetterGlyph)
    if (g.code == c) return &g;
  return nullptr;
}

}  // namespace

int CResultCore::PrintText(const void* owner, CMenuText* text, const ResultTextEntry* entry, float x, float y,
                           const char* format, ...) {
  (void)owner;
  char buffer[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (entry->align >= 0 && entry->align <= 2) text->SetAlignH(entry->align);
  if (entry->color != 0) text->SetColor(CColor(entry->color));
  // The text item queues its prints at their left edge: a centred or right-aligned entry is moved
  // by its measured width here.
  if (entry->align == 1 || entry->align == 2) {
    // A text 56 wide at x 100 starts at 72 when centred and at 44 when right-aligned.
    const FontBox box = text->MeasureString(buffer, nullptr, true);
    x -= entry->align == 1 ? box.width * 0.5f : box.width;
  }
  return text->DrawString(x, y, 0.0f, buffer, nullptr);
}

void CResultCore::SetupTexts(CMenuText* texts, const TextLayoutEntry* table, int first, int last) {
  // The fonts come from the mounted archives, not from the screen's own pack.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // Must be put back after the loop, or later loads would no longer look in the screen's pack.
  g_FileDevice.m_pCurPack = nullptr;
  // The search for a named font starts at first, so a "same" row ahead of any named one is
  // skipped. With rows "a", "same", null, "same", items 0, 1 and 3 load "a" and item 2 is left
  // alone.
  const char* named = nullptr;
  for (int i = first; i < last; ++i) {
    const TextLayoutEntry& entry = table[i];
    if (entry.font == nullptr) continue;
    const char* font = IsSame(entry.font) ? named : entry.font;
    if (!IsSame(entry.font)) named = entry.font;
    if (font == nullptr) continue;
    CMenuText& text = texts[i];
    text.Load("result/", font, false);
    text.SetColor(CColor(entry.color));
    text.SetDepth(entry.depth);
  }
  g_FileDevice.m_pCurPack = previous;
}

int CResultCore::PutGlyphText2(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                               float scale, float extra) {
  // Each refusal returns first and leaves the draw count alone, so a caller chaining strings goes
  // on at the same rectangle.
  if (!prim || !text || first < 0) return first;
  const std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(kInpaneGlyphTextMax)) return first;
  const InpaneGlyph* glyphs[kInpaneGlyphTextMax];
  int n = 0;
  float total = 0.0f;
  for (std::size_t k = 0; k < length; ++k) {
    const InpaneGlyph* g = FindBigLetter(text[k]);
    if (!g) continue;  // a character without a record has no glyph
    glyphs[n++] = g;
    // Sums the same advance that left moves by below: width 20, extra 4 and scale 2 give 32.
    total += (static_cast<float>(g->width) - extra) * scale;
  }
  // The glyphs must fit the sprites the primitive was set up with.
  if (static_cast<std::uint32_t>(first + n) > prim->m_nPrimCount) return first;
  float left = align == 1 ? x - total * 0.5f : align == 2 ? x - total : x;
  const TexRecord* texture = prim->GetTexture();
  const float w = TexRecord_GetTexWidth(texture);
  const float h = TexRecord_GetTexHeight(texture);
  for (int k = 0; k < n; ++k) {
    const InpaneGlyph& g = *glyphs[k];
    // Each glyph takes two opposite corners: with first 3, the second glyph is rectangle 4 and
    // fills vertices 8 and 9.
    const auto q = static_cast<std::uint32_t>(first + k);
    const float p0[3] = {left, y, kInpaneDepth};
    const float p1[3] = {left + g.width * scale, y + g.height * scale, kInpaneDepth};
    const float uv0[2] = {(g.u + 0.5f) / w, (g.v + 0.5f) / h};
    const float uv1[2] = {(static_cast<float>(g.u) + g.width) / w, (static_cast<float>(g.v) + g.height) / h};
    prim->SetXYZ(2 * q, p0);
    prim->SetXYZ(2 * q + 1, p1);
    prim->SetUV(2 * q, uv0);
    prim->SetUV(2 * q + 1, uv1);
    left += g.width * scale - extra * scale;
  }
  // The count covers everything from rectangle 0, so strings sharing a primitive must be written
  // in rising order; a later call with a lower first would cut off those behind it.
  prim->m_nDrawCount = first + n;
  return first + n;
}
