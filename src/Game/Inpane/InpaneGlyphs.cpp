// The glyph tables and the two writers that lay strings out on a primitive of sprites.
#include "Game/Inpane/InpaneGlyphs.h"

#include <cstring>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuPoly.h"

// Ten digits share this table with the letters, and three of them reuse a letter's picture: '0'
// has the cell of 'O', '1' that of 'I' and '2' that of 'Z'. The trim belongs to the record, not
// the picture, so '1' gives up 10 pixels where 'I' gives up 8. Records are found by code, so their
// order is free, but a repeated code would hide the later one.
const InpaneGlyph kBigLetterGlyph[kBigLetterGlyphs] = {
    {'A', 1, 1, 48, 44, 6},      {'B', 50, 1, 48, 44, 8},    {'C', 99, 1, 43, 44, 12},
    {'D', 143, 1, 48, 44, 8},    {'E', 192, 1, 42, 44, 12},  {'F', 235, 1, 45, 44, 10},
    {'G', 281, 1, 48, 44, 12},   {'H', 330, 1, 51, 44, 12},  {'I', 382, 1, 29, 44, 8},
    {'J', 412, 1, 46, 44, 10},   {'K', 459, 1, 51, 44, 10},  {'L', 1, 46, 35, 44, 10},
    {'M', 37, 46, 64, 44, 8},    {'N', 102, 46, 48, 44, 6},  {'O', 151, 46, 44, 44, 8},
    {'P', 196, 46, 48, 44, 8},   {'Q', 466, 91, 45, 52, 10}, {'R', 245, 46, 48, 44, 6},
    {'S', 294, 46, 51, 44, 10},  {'T', 346, 46, 44, 44, 8},  {'U', 391, 46, 48, 44, 10},
    {'V', 440, 46, 46, 44, 12},  {'W', 1, 91, 64, 44, 10},   {'X', 66, 91, 51, 44, 10},
    {'Y', 118, 91, 51, 44, 10},  {'Z', 170, 91, 45, 44, 10}, {'!', 216, 91, 26, 44, 6},
    {'.', 243, 91, 15, 44, 0},   {'0', 151, 46, 44, 44, 8},  {'1', 382, 1, 29, 44, 10},
    {'2', 170, 91, 45, 44, 10},  {'3', 1, 136, 46, 44, 4},   {'4', 48, 136, 45, 44, 10},
    {'5', 94, 136, 47, 44, 10},  {'6', 142, 136, 46, 44, 8}, {'7', 189, 136, 40, 44, 4},
    {'8', 230, 136, 45, 44, 10}, {'9', 276, 136, 46, 44, 8}, {'+', 323, 136, 38, 44, 6},
    {'-', 362, 136, 38, 44, 6},  {'@', 401, 136, 34, 44, 6}, {' ', 500, 200, 40, 44, 10},
};

// Letters sit at their distance from 'A', so 'Q' is cell 16. Digits from 3 up sit at 25 + digit,
// so '3' is cell 28; '0', '1' and '2' have no cell of their own and must take 14, 8 and 25.
const InpaneCell kBigLetterCell[kBigLetterCells] = {
    {1, 1, 48, 44},     {50, 1, 48, 44},    {99, 1, 43, 44},    {143, 1, 48, 44},   {192, 1, 42, 44},
    {235, 1, 45, 44},   {281, 1, 48, 44},   {330, 1, 51, 44},   {382, 1, 29, 44},   {412, 1, 46, 44},
    {459, 1, 51, 44},   {1, 46, 35, 44},    {37, 46, 64, 44},   {102, 46, 48, 44},  {151, 46, 44, 44},
    {196, 46, 48, 44},  {466, 91, 45, 52},  {245, 46, 48, 44},  {294, 46, 51, 44},  {346, 46, 44, 44},
    {391, 46, 48, 44},  {440, 46, 46, 44},  {1, 91, 64, 44},    {66, 91, 51, 44},   {118, 91, 51, 44},
    {170, 91, 45, 44},  {216, 91, 26, 44},  {243, 91, 15, 44},  {1, 136, 46, 44},   {48, 136, 45, 44},
    {94, 136, 47, 44},  {142, 136, 46, 44}, {189, 136, 40, 44}, {230, 136, 45, 44}, {276, 136, 46, 44},
    {323, 136, 38, 44}, {362, 136, 38, 44}, {401, 136, 34, 44}, {500, 200, 40, 44},
};

// Widths run from 8 to 56 pixels and no record has a trim. The '1' covers only u 22 to 32, the
// right 10 pixels of a 16-pixel cell, which is why the fixed-width layout shifts it by 6. 'f' and
// 'F' show the same cell.
const InpaneGlyph kDigitGlyph[kDigitGlyphs] = {
    {'0', 0, 0, 16, 16, 0},    {'1', 22, 0, 10, 16, 0},   {'2', 32, 0, 16, 16, 0},
    {'3', 48, 0, 16, 16, 0},   {'4', 64, 0, 16, 16, 0},   {'5', 80, 0, 16, 16, 0},
    {'6', 96, 0, 16, 16, 0},   {'7', 112, 0, 16, 16, 0},  {'8', 128, 0, 16, 16, 0},
    {'9', 144, 0, 16, 16, 0},  {'%', 160, 0, 16, 16, 0},  {'~', 176, 0, 16, 16, 0},
    {'.', 192, 0, 8, 16, 0},   {'+', 0, 16, 16, 16, 0},   {'-', 16, 16, 16, 16, 0},
    {'@', 32, 16, 16, 16, 0},  {'>', 48, 16, 32, 16, 0},  {'=', 80, 16, 56, 16, 0},
    {'<', 144, 16, 44, 16, 0}, {'[', 0, 32, 16, 16, 0},   {']', 16, 32, 16, 16, 0},
    {'w', 32, 32, 48, 16, 0},  {'p', 80, 32, 32, 16, 0},  {'y', 112, 32, 16, 16, 0},
    {'m', 128, 32, 16, 16, 0}, {'f', 208, 32, 16, 16, 0}, {'Y', 160, 32, 16, 16, 0},
    {'M', 176, 32, 16, 16, 0}, {'F', 208, 32, 16, 16, 0}, {'W', 0, 48, 16, 16, 0},
    {'I', 24, 48, 8, 16, 0},   {'S', 32, 48, 16, 16, 0},  {'P', 48, 48, 16, 16, 0},
    {'t', 64, 48, 10, 16, 0},  {'R', 80, 48, 44, 16, 0},  {'c', 128, 48, 28, 16, 0},
    {'r', 160, 48, 32, 16, 0}, {'_', 192, 48, 48, 16, 0}, {' ', 240, 48, 8, 16, 0},
};

// With trim off the spacing is not read, so its 0 has no effect.
const GlyphLayout kBigLettersFullWidth = {kBigLetterGlyph, kBigLetterGlyphs, false, 0, 0.0f};

namespace {

// The match is exact, so 'w' and 'W' are different records. Callers must handle null for a
// character the font lacks.
const InpaneGlyph* Find(const InpaneGlyph* table, int count, char c) {
  for (int i = 0; i < count; ++i)
    if (table[i].code == c) return &table[i];
  return nullptr;
}

// The pen's step after one glyph. Trimmed layouts take a positive spacing off, pulling letters
// together: 'A' with spacing 2 at scale 1 steps 48 - 6 - 2 = 40 pixels, though it is still drawn
// 48 wide. The trim test comes first, so fixedOne has no effect on such a layout.
float Advance(const GlyphLayout& l, const InpaneGlyph& g, float scale) {
  if (l.trim) return (static_cast<float>(g.width) - static_cast<float>(g.trim) - l.spacing) * scale;
  if (l.fixedOne && g.code == '1') return 16.0f * scale;
  return static_cast<float>(g.width) * scale;
}

// The panes' writer: the whole text onto the primitive's sprites from first, or nothing when it is
// longer than the limit or does not fit them.
int Put(const GlyphLayout& l, float z, CMenuPoly* prim, float x, float y, const char* text, int first,
        int align, float scale) {
  // Every refusal returns first unchanged and leaves the draw count alone, so a caller chaining
  // strings goes on from the same sprite.
  if (!prim || !text || first < 0) return first;
  // A character yields at most one glyph, so this limit also keeps the count returned below within
  // the quads array.
  if (std::strlen(text) > static_cast<std::size_t>(kInpaneGlyphTextMax)) return first;
  // The atlas size is read from the primitive's own texture, so that must be set before text is
  // written.
  const TexRecord* texture = prim->GetTexture();
  GlyphQuad quads[kInpaneGlyphTextMax];
  const int n = LayGlyphs(l, x, y, text, align, scale, TexRecord_GetTexWidth(texture),
                          TexRecord_GetTexHeight(texture), quads, kInpaneGlyphTextMax);
  // Checked before the first write, so a string is never half drawn: with 10 sprites, first 8 and
  // three glyphs, 11 > 10 and nothing changes.
  if (static_cast<std::uint32_t>(first + n) > prim->m_nPrimCount) return first;
  for (int k = 0; k < n; ++k) {
    const GlyphQuad& g = quads[k];
    const auto q = static_cast<std::uint32_t>(first + k);
    const float p0[3] = {g.x0, g.y0, z}, p1[3] = {g.x1, g.y1, z};
    const float uv0[2] = {g.u0, g.v0}, uv1[2] = {g.u1, g.v1};
    // A sprite takes two vertices, its opposite corners: sprite 3 uses vertices 6 and 7.
    prim->SetXYZ(2 * q, p0);
    prim->SetXYZ(2 * q + 1, p1);
    prim->SetUV(2 * q, uv0);
    prim->SetUV(2 * q + 1, uv1);
  }
  // The count runs from sprite 0, not from first. Strings sharing a primitive must therefore be
  // written in rising order, since a later write at a lower first cuts off what lies beyond it.
  prim->m_nDrawCount = first + n;
  return first + n;
}

}  // namespace

// Works in two passes, because centred and right-aligned text needs the whole width before the
// first glyph can be placed.
int LayGlyphs(const GlyphLayout& l, float x, float y, const char* text, int align, float scale,
              float texWidth, float texHeight, GlyphQuad* out, int room) {
  // The width is summed with the same Advance that moves the pen below; if the two differed,
  // aligned text would drift.
  float width = 0.0f;
  for (const char* c = text; *c; ++c)
    if (const InpaneGlyph* g = Find(l.table, l.count, *c)) width += Advance(l, *g, scale);
  // In the digit font "10" without fixedOne is 10 + 16 = 26 wide at scale 1, so at x = 100 it
  // starts at 100, 87 or 74 for align 0, 1 or 2.
  float pen = align == 1 ? x - width * 0.5f : align == 2 ? x - width : x;
  int n = 0;
  for (const char* c = text; *c; ++c) {
    const InpaneGlyph* g = Find(l.table, l.count, *c);
    if (!g) continue;  // a character without a record has no glyph
    // Glyphs past the room are still counted, so a result above room tells the caller the text was
    // cut.
    if (n < room) {
      const float w = static_cast<float>(g->width), h = static_cast<float>(g->height);
      // A 10-pixel "1" moves right by 6 at scale 1, so its right edge meets the end of its
      // 16-pixel cell and columns of digits line up.
      const float left = pen + (l.fixedOne && g->code == '1' ? (16.0f - w) * scale : 0.0f);
      out[n] = {left,
                y,
                left + w * scale,
                y + h * scale,
                (static_cast<float>(g->u) + 0.5f) / texWidth,
                (static_cast<float>(g->v) + 0.5f) / texHeight,
                (static_cast<float>(g->u) + w) / texWidth,
                (static_cast<float>(g->v) + h) / texHeight};
    }
    ++n;
    pen += Advance(l, *g, scale);
  }
  return n;
}

int CInpaneCore::PutGlyphText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                              float scale, float spacing) {
  const GlyphLayout layout{kBigLetterGlyph, kBigLetterGlyphs, true, 0, spacing};
  return Put(layout, kInpaneDepth, prim, x, y, text, first, align, scale);
}

// The depth goes into a float, which holds whole numbers exactly only up to 2^24.
int CInpaneCore::PutDigitText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                              float scale, int fixedOne, unsigned z) {
  const GlyphLayout layout{kDigitGlyph, kDigitGlyphs, false, fixedOne, 0.0f};
  return Put(layout, static_cast<float>(z), prim, x, y, text, first, align, scale);
}
