// The letter and glyph helpers of the message panes.
#include "Game/Inpane/Sub/InpaneLetters.h"

#include <cmath>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuPoly.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
  int r, g, b, a;
};
// Indexed by the letter kind, with alpha last. A seventh kind also needs the limit of 5 raised in
// LetterKindAlpha and LetterKindColor.
constexpr Rgba kLetterColor[6] = {
    {218, 218, 218, 206}, {179, 179, 179, 204}, {220, 34, 33, 204},
    {221, 123, 34, 221},  {220, 198, 33, 221},  {33, 33, 220, 204},
};

// Returns null for a character the font lacks, which PutSpriteText takes as a sign to skip it.
const SpriteGlyph* FindGlyph(const SpriteFontStyle& style, char c) {
  for (int i = 0; i < style.count; ++i)
    if (style.glyphs[i].code == c) return &style.glyphs[i];
  return nullptr;
}

}  // namespace

// A null list counts as empty. Any other list must end with CELL_END, or the count runs past its
// end.
int LetterCount(const LetterRecord* list) {
  int n = 0;
  while (list && list[n].cell != CELL_END) ++n;
  return n;
}

// Each tangent is half the distance between a point's two neighbours, so joined segments run on
// smoothly. With x values 0, 10, 20, 0 and t 0.5 the tangents are 10 and -5, and the result is 5 +
// 1.25 + 10 + 0.625 = 16.875.
Vector4 CatmullRomPoint(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Vector4& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  const float h1 = 2 * t3 - 3 * t2 + 1, h2 = t3 - 2 * t2 + t, h3 = -2 * t3 + 3 * t2, h4 = t3 - t2;
  auto axis = [&](float a0, float a1, float a2, float a3) {
    const float m1 = (a2 - a0) / 2, m2 = (a3 - a1) / 2;
    return h1 * a1 + h2 * m1 + h3 * a2 + h4 * m2;
  };
  return Vector4{axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z),
                 1.0f};
}

// Takes off one full turn at a time, so it suits angles a few turns out at most. An input of 4
// gives about -2.283.
float WrapAngle(float a) {
  while (a < -kPi) a += 2 * kPi;
  while (a > kPi) a -= 2 * kPi;
  return a;
}

float LetterKindAlpha(int kind) {
  if (kind < 0 || kind > 5) kind = 0;
  return kLetterColor[kind].a / 255.0f;
}

CColor LetterKindColor(int kind, float fade) {
  if (kind < 0 || kind > 5) kind = 0;
  const Rgba& c = kLetterColor[kind];
  CColor out(c.r, c.g, c.b, c.a);
  out.SetAlpha(fade * out.a);
  return out;
}

float TexWidth(const TexRecord* t) { return TexRecord_GetTexWidth(t); }
float TexHeight(const TexRecord* t) { return TexRecord_GetTexHeight(t); }

// Works in two passes. The first collects the glyphs and the total width, which the alignment
// needs before anything can be placed; the second writes two vertices and their texture
// coordinates per glyph.
int PutSpriteText(CMenuPoly* poly, const SpriteFontStyle& style, float x, float y, const char* text,
                  int first, int align, float scale, int fixedOne) {
  const SpriteGlyph* glyphs[16];
  int n = 0;
  float width = 0.0f;
  auto cell = [&](const SpriteGlyph& g) {
    return fixedOne && g.code == '1' ? style.oneCell : static_cast<float>(g.width);
  };
  // Stops at 16 known glyphs, the size of the array. Skipped characters do not count towards it.
  for (const char* c = text; *c && n < 16; ++c) {
    const SpriteGlyph* g = FindGlyph(style, *c);
    if (!g) continue;
    glyphs[n++] = g;
    width += (cell(*g) - style.overlap) * scale;
  }
  const int room = static_cast<int>(poly->m_nPrimCount) - first;
  // The width is not measured again after this cut, so a shortened text is still aligned as if it
  // were whole.
  if (n > room) n = room < 0 ? 0 : room;
  float pen = align == 1 ? x - width / 2.0f : align == 2 ? x - width : x;
  const float W = TexWidth(poly->GetTexture()), H = TexHeight(poly->GetTexture());
  for (int i = 0; i < n; ++i) {
    const SpriteGlyph& g = *glyphs[i];
    const auto q = static_cast<std::uint32_t>(first + i);
    const float left = pen + (cell(g) - g.width) * scale;
    const float p0[3] = {left, y, kInpaneDepth};
    const float p1[3] = {left + g.width * scale, y + g.height * scale, kInpaneDepth};
    const float v0 = style.oneRow ? 0.05f : (g.v + 0.5f) / H, v1 = style.oneRow ? 1.0f : (g.v + g.height) / H;
    // The half texel on the left edge keeps the neighbouring glyph out: a glyph at u 44 and 20
    // wide is read from 44.5 to 64.
    const float uv0[2] = {(g.u + 0.5f) / W, v0}, uv1[2] = {(g.u + g.width) / W, v1};
    poly->SetXYZ(2 * q, p0);
    poly->SetXYZ(2 * q + 1, p1);
    poly->SetUV(2 * q, uv0);
    poly->SetUV(2 * q + 1, uv1);
    pen += (cell(g) - style.overlap) * scale;
  }
  // Counts from the poly's start, so a caller writing several texts into one poly must go upwards
  // from the last returned value. Writing a lower place last would cut off the later glyphs.
  poly->m_nDrawCount = first + n;
  return first + n;
}
