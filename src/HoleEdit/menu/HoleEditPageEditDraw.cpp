// The edit page's 2D drawing: the header, the two wheels, the captions, the tools' windows and
// button guide, and the polygon message.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Texture/TexRecord.h"
#include "Menu/Main/MenuText.h"

namespace {

// Draws the edit page's 2D parts from the state its step code has set, using pictures looked up by
// index and positions measured from the screen centre. The tool windows and the polygon message
// take their opacity from SlideAlpha, which follows the slide counter on odd steps and is full on
// even ones. DrawCaptions also moves the caption fades on, so it must run once per frame; the
// other draw methods here leave the page's state as it is.
constexpr float kPi = 3.14159265f;

TexRecord* Tex(std::int32_t index) {
  HoleEditResource* resource = HoleEditGetServices().resource;
  return resource ? resource->GetTexture(index) : nullptr;
}
float Width(std::int32_t index) {
  const TexRecord* t = Tex(index);
  // A missing or zero-width picture counts as 16 wide, so layouts built from these sizes keep
  // their spacing.
  return t && t->picture.width ? t->picture.width : 16.0f;
}
float Height(std::int32_t index) {
  const TexRecord* t = Tex(index);
  return t && t->picture.height ? t->picture.height : 16.0f;
}
// Only alpha is clamped, as it is often computed; the colour parts must already lie in 0 to 255.
CColor Rgba(int r, int g, int b, std::int32_t alpha) {
  return CColor(r, g, b, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}
CColor White(std::int32_t alpha) { return Rgba(255, 255, 255, alpha); }

// The large digits: the cut of each digit in its 32 x 32 cell.
void DigitCut(char c, float* start, float* width) {
  *start = c == '1' ? 9.0f : c == '7' ? 2.0f : 0.0f;
  *width = c == '1' ? 16.0f : c == '7' ? 30.0f : 32.0f;
}

// The glyph strip of the number read-outs: "0"-"9", "y", "m", "." and a further "%".
const float kGlyphEdge[15] = {0, 15, 26, 40, 55, 70, 84, 98, 113, 128, 143, 157, 174, 184, 204};
// Returns an index g whose glyph spans kGlyphEdge[g] to kGlyphEdge[g + 1], which is why the table
// has one more edge than there are glyphs. -1 means no glyph, and DrawGlyphs skips such
// characters.
std::int32_t Glyph(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case 'y':
      return 10;
    case 'm':
      return 11;
    case '.':
      return 12;
    case '%':
      return 13;
    default:
      return -1;
  }
}

// Pairs of button icon and label of each tool's guide strip (raise, smooth, level, paint).
struct GuidePair {
  // Both are picture indices for Tex; DrawGuideStrip lays the pairs out from left to right in
  // array order. A change in a table's length must be matched by the count set there.
  std::int32_t icon, label;
};
const GuidePair kGuideRaise[] = {{104, 150}, {106, 151}, {116, 161}, {115, 159}};
const GuidePair kGuideSmooth[] = {{104, 156}};
const GuidePair kGuideLevel[] = {{104, 156}, {116, 161}, {106, 162}};
const GuidePair kGuidePaint[] = {{104, 156}, {115, 160}, {106, 162}};

}  // namespace

const char* HoleEditPageEdit::PolygonMessageText() {
  // "Too many polygons." (Shift-JIS)
  return "\x83\x7c\x83\x8a\x83\x53\x83\x93\x90\x94\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81"
         "\x42";
}

std::int32_t HoleEditPageEdit::HoleNumberWidth(std::int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  std::int32_t width = 2;
  // A digit counts 30, a 1 counts 17, or 26 when another 1 follows, on top of a base of 2. So 18
  // gives 2 + 17 + 30 = 49 and 11 gives 2 + 26 + 17 = 45.
  for (const char* p = text; *p; ++p) width += *p == '1' ? (p[1] == '1' ? 26 : 17) : 30;
  return width;
}

std::int32_t HoleEditPageEdit::ShownLength(float metres, bool yards) {
  float shown = yards ? metres * 1.0936133f : metres;
  // Capped before rounding, so the result can't reach four digits: 999.6 becomes 999 and not 1000.
  // As an uncapped case, 400 metres are 437.4 yards and show as 437.
  if (shown > 999.0f) shown = 999.0f;
  return static_cast<std::int32_t>(shown + 0.5f);
}

float HoleEditPageEdit::SlideAlpha() const {
  // Even steps run a window that is fully in. On odd steps a slide of 5 out of 10 gives 127.5,
  // which callers cut to 127.
  if ((m_nStep & 1) == 0) return 255.0f;
  return static_cast<float>(WindowSlide()) * 255.0f / kSlideFrames;
}

void HoleEditPageEdit::DrawHoleNumber(std::int32_t number, float centreX, float y) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  // Centred by HoleNumberWidth, which has its own digit widths; a change to DigitCut or to the
  // advance below does not reach it.
  float x = centreX - static_cast<float>(HoleNumberWidth(number)) * 0.5f;
  for (const char* p = text; *p; ++p) {
    float start = 0, width = 0;
    DigitCut(*p, &start, &width);
    // The strip holds one 32-wide cell per digit, so 7 is cut from 7 * 32 + 2 = 226, 30 wide. The
    // text must be digits only, as a minus sign would give a negative cell.
    DrawSpritePart(Tex(217), x, y, White(255), static_cast<float>(*p - '0') * 32.0f + start, 0.0f, width,
                   32.0f);
    x += width - 2.0f;
    // A 1 advances by just 14, so two in a row get 9 more to keep them apart.
    if (*p == '1' && p[1] == '1') x += 9.0f;
  }
}

void HoleEditPageEdit::DrawGlyphs(const char* text, float rightX, float y, const CColor& colour) {
  // A first pass measures so that the text can end at rightX. Neighbours overlap by one pixel,
  // hence the -1: "50%" takes 13 + 14 + 19 = 46 and starts at 254 for a right edge of 300. Both
  // passes must skip the same characters and use the same advance.
  float width = 0.0f;
  for (const char* p = text; *p; ++p)
    if (const std::int32_t g = Glyph(*p); g >= 0) width += kGlyphEdge[g + 1] - kGlyphEdge[g] - 1.0f;
  float x = rightX - width;
  const float h = Height(93);
  for (const char* p = text; *p; ++p) {
    const std::int32_t g = Glyph(*p);
    if (g < 0) continue;
    const float w = kGlyphEdge[g + 1] - kGlyphEdge[g];
    DrawSpritePart(Tex(93), x, y, colour, kGlyphEdge[g], 0.0f, w, h);
    x += w - 1.0f;
  }
}

void HoleEditPageEdit::DrawHeader(const EditCourseSet& set, const HoleEditData& hole) {
  constexpr float kX = -304.0f, kY = -212.0f;
  DrawSprite(Tex(219), White(255), kX, kY);
  DrawSprite(Tex(220), White(255), kX + 70.0f, kY + 4.0f);
  DrawHoleNumber(set.m_nHole + 1, kX + 36.0f, kY + 4.0f);
  char text[32];
  const CColor ink = Rgba(51, 51, 51, 255);
  std::snprintf(text, sizeof text, "%d", hole.m_nPar);
  DrawNumber(Tex(218), kX + 150.0f, kY + 8.0f, text, ink, 1, 0.9f);
  const float length = hole.GetRouteLength();
  // FLT_MAX is the mark for a hole without a route length; the read-out is then left out. Yards
  // are also the choice when there is no game state.
  if (length != FLT_MAX) {
    const bool yards = !g_pGameState || g_pGameState->m_SaveData.m_Options.m_ucShotUnit == 0;
    std::snprintf(text, sizeof text, "%d", ShownLength(length, yards));
    DrawNumber(Tex(218), kX + 230.0f, kY + 8.0f, text, ink, 1, 0.9f);
    DrawNumber(Tex(218), kX + 232.0f, kY + 8.0f, yards ? "y" : "m", Rgba(26, 131, 57, 255), 0, 0.9f);
  }
  // Integer division cuts the fraction: 17500 of 35000 shows 50%, and 35349 still shows 100%. The
  // figure isn't capped and can pass 100.
  std::snprintf(text, sizeof text, "%d%%", hole.m_nPolygonCount * 100 / kPolygonBudget);
  DrawSprite(Tex(99), White(255), 196.0f, kY + 4.0f);
  DrawGlyphs(text, 300.0f, kY + 4.0f, White(255));
}

void HoleEditPageEdit::DrawWheel(std::int32_t cursor, std::int32_t entries, std::int32_t firstIcon,
                                 bool turning, float x, float y) {
  // The wheel hangs in a bottom corner; x points into the screen from it (mirrored on the right).
  const float side = x < 0.0f ? 1.0f : -1.0f;
  DrawSprite(Tex(61), White(255), x + (side > 0 ? 0.0f : -Width(61)), y - Height(61));
  const float turn =
      turning ? std::sin(static_cast<float>(m_nWheelCount) * (kPi / 2.0f) / kWheelFrames) : 0.0f;
  // Places are 45 degrees apart, with the chosen entry (k = 0) at 45. At rest k = -2 and 2 fall
  // exactly on the limits of -45 and 135 degrees and are dropped, leaving three icons; during a
  // turn one of them comes into range as the entry sliding in.
  for (std::int32_t k = -2; k <= 2; ++k) {
    const float angle = kPi / 4.0f + static_cast<float>(k) * (kPi / 4.0f) + turn * (kPi / 4.0f);
    if (!(angle > -kPi / 4.0f && angle < kPi * 3.0f / 4.0f)) continue;
    // f is largest at 45 degrees and falls to 0 at 0 and 90, so the chosen icon is pushed out from
    // the arc: 138 grows by about 5% across and 110.4 by about 18% up.
    const float f =
        std::fabs(angle - kPi / 4.0f) < kPi / 4.0f ? kPi / 4.0f - std::fabs(angle - kPi / 4.0f) : 0.0f;
    const float ex = x + side * 138.0f * std::cos(angle) * (1.0f + 0.07f * f);
    const float ey = y - 110.4f * std::sin(angle) * (1.0f + 0.23f * f);
    // The second modulo handles negative sums: cursor 0 with k = -2 on four entries gives -2, then
    // 2.
    const std::int32_t entry = ((cursor + k) % entries + entries) % entries;
    DrawSprite(Tex(86), White(255), ex - Width(86) * 0.5f, ey - Height(86) * 0.5f);
    const std::int32_t icon = firstIcon + entry;
    DrawSprite(Tex(icon), White(255), ex - Width(icon) * 0.5f, ey - Height(icon) * 0.5f);
  }
}

void HoleEditPageEdit::DrawWheels(const HoleEditData& hole) {
  const bool toolTurn = m_nStep == 6;
  // Both wheels share one turn count, so each is told whether the turn is its own; otherwise they
  // would move together.
  DrawWheel(m_nMenuCursor, 4, 62, m_nWheelTurn != 0 && !toolTurn, -320.0f, 224.0f);
  if (m_nStep >= 5 && m_nStep <= 20)
    DrawWheel(m_nToolCursor, 6, 66, m_nWheelTurn != 0 && toolTurn, 320.0f, 224.0f);
  // The hints give way to the polygon message, and also stay hidden while m_bCheckPolygons is set.
  if (m_nStep == 17 || m_nStep == 18 || m_bCheckPolygons) return;
  constexpr float kHintX = -150.0f, kHintY = 196.0f;
  if (hole.m_bUndo) {
    DrawSprite(Tex(113), White(255), kHintX, kHintY);
    DrawSprite(Tex(163), White(255), kHintX + Width(113) + 2.0f, kHintY);
  }
  DrawSprite(Tex(121), White(255), kHintX + 90.0f, kHintY);
  DrawSprite(Tex(122), White(255), kHintX + 92.0f + Width(121), kHintY);
}

void HoleEditPageEdit::DrawCaptions() {
  for (int s = 0; s < 3; ++s) {
    if (m_nCaption[s] < 0) continue;
    if (s == m_nCaptionSlot && m_bCaptionShown) {
      // The current caption rises to 10 while a step asks for it. The others, or the current one
      // when nobody asks, fall by one each frame and are freed on reaching 1. A new caption starts
      // at 1, so it is first drawn at 2, with alpha 51.
      if (m_nCaptionFade[s] < 10) ++m_nCaptionFade[s];
    } else if (--m_nCaptionFade[s] < 2) {
      m_nCaption[s] = -1;
      m_nCaptionFade[s] = 0;
      continue;
    }
    const std::int32_t texture = m_nCaption[s];
    DrawSprite(Tex(texture), White(m_nCaptionFade[s] * 255 / 10), -Width(texture) * 0.5f, 180.0f);
  }
}

void HoleEditPageEdit::DrawGuideStrip() {
  if (m_nGuideFade <= 0) return;
  const GuidePair* pairs = nullptr;
  int count = 0;
  switch (m_nStep) {
    case 7:
    case 8:
      pairs = kGuideRaise, count = 4;
      break;
    case 9:
    case 10:
      pairs = kGuideSmooth, count = 1;
      break;
    case 11:
    case 12:
      pairs = kGuideLevel, count = 3;
      break;
    case 15:
    case 16:
      pairs = kGuidePaint, count = 3;
      break;
    default:
      return;
  }
  const std::int32_t alpha =
      static_cast<std::int32_t>(std::sin(static_cast<float>(m_nGuideFade) * kPi / 2.0f * 0.1f) * 255.0f);
  float x = -100.0f;
  constexpr float kY = 150.0f;
  for (int i = 0; i < count; ++i) {
    DrawSprite(Tex(pairs[i].icon), White(alpha), x, kY);
    x += Width(pairs[i].icon) + 2.0f;
    DrawSprite(Tex(pairs[i].label), White(alpha), x, kY);
    x += Width(pairs[i].label) + 10.0f;
  }
}

void HoleEditPageEdit::DrawRaiseWindow() {
  const std::int32_t alpha = static_cast<std::int32_t>(SlideAlpha());
  constexpr float kX = 150.0f, kY = -150.0f;
  DrawSprite(Tex(82), White(alpha), kX, kY);
  DrawSprite(Tex(83), White(alpha), kX, kY + 24.0f);
  DrawSprite(Tex(84), White(alpha), kX, kY + 48.0f);
  char text[32];
  // One unit of height is 0.02 m, so the starting step of 200 reads 4.0m. The brush below counts 4
  // m per size: 3 reads 12m.
  std::snprintf(text, sizeof text, "%.1fm", m_nHeightStep * 0.02f);
  DrawNumber(Tex(218), kX + 140.0f, kY + 26.0f, text, Rgba(51, 51, 51, alpha), 1, 1.0f);
  std::snprintf(text, sizeof text, "%dm", static_cast<std::int32_t>(m_nBrushSize * 4.0f));
  DrawNumber(Tex(218), kX + 140.0f, kY + 50.0f, text, Rgba(51, 51, 51, alpha), 1, 1.0f);
  DrawSpriteScaled(Tex(5), kX + 50.0f, kY + 50.0f, White(alpha), false, 1.0f);
  DrawSpriteScaled(Tex(5), kX + 146.0f, kY + 50.0f, White(alpha), true, 1.0f);
}

void HoleEditPageEdit::DrawLevelWindow() {
  const std::int32_t alpha = static_cast<std::int32_t>(SlideAlpha());
  constexpr float kX = 150.0f, kY = -150.0f;
  DrawSprite(Tex(82), White(alpha), kX, kY);
  DrawSprite(Tex(83), White(alpha), kX, kY + 24.0f);
  DrawSprite(Tex(84), White(alpha), kX, kY + 48.0f);
  char text[32];
  // Uses the raise window's scale and frame pictures, so a level of 500 reads 10.0m. There is no
  // brush size here.
  std::snprintf(text, sizeof text, "%.1fm", m_nLevelHeight * 0.02f);
  DrawNumber(Tex(218), kX + 140.0f, kY + 26.0f, text, Rgba(51, 51, 51, alpha), 1, 1.0f);
}

void HoleEditPageEdit::DrawFlattenWindow() {
  const float alpha = SlideAlpha();
  constexpr float kX = 140.0f, kY = -160.0f;
  DrawSprite(Tex(54), White(static_cast<std::int32_t>(alpha)), kX, kY);
  for (std::int32_t row = 0; row < 4; ++row) {
    const bool current = row == m_nFlattenChoice;
    const float y = kY + 30.0f + row * 24.0f;
    DrawSprite(Tex(60),
               current ? Rgba(194, 17, 20, static_cast<std::int32_t>(alpha * 216.0f / 255.0f))
                       : Rgba(0, 0, 0, static_cast<std::int32_t>(alpha * 153.0f / 255.0f)),
               kX + 8.0f, y);
    const int grey = current ? 218 : 178;
    const CColor ink = Rgba(grey, grey, grey, static_cast<std::int32_t>(alpha));
    DrawSprite(Tex(55 + row), ink, kX + 16.0f, y + 2.0f);
    DrawSprite(Tex(59), ink, kX + 20.0f + Width(55 + row), y + 2.0f);
  }
  // One pulse lasts 60 frames, brightest at frame 15 and gone at 45. Multiplying it by the
  // window's alpha lets the cursor fade along with the slide.
  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(m_nFrame % 60) / 60.0f * 2.0f * kPi);
  DrawSprite(Tex(13), White(static_cast<std::int32_t>(alpha * pulse)), kX - 10.0f,
             kY + 30.0f + m_nFlattenChoice * 24.0f);
  DrawSprite(Tex(104), White(static_cast<std::int32_t>(alpha)), kX + 8.0f, kY + 134.0f);
  DrawSprite(Tex(146), White(static_cast<std::int32_t>(alpha)), kX + 10.0f + Width(104), kY + 134.0f);
}

void HoleEditPageEdit::DrawPaintWindow() {
  const std::int32_t alpha = static_cast<std::int32_t>(SlideAlpha());
  constexpr float kX = 200.0f, kY = -130.0f;  // centre of the window
  DrawSprite(Tex(87), White(alpha), kX - Width(87) * 0.5f, kY - Height(87) * 0.5f);
  const std::int32_t kind = m_nSurfaceChoice;
  const std::int32_t name = 178 + kind;
  DrawSprite(Tex(name), White(alpha), kX - Width(name) * 0.5f, kY - 34.0f);
  // Kind 8 has a name picture but no sample chip, so drawing ends after the name.
  if (kind < 0 || kind == 8 || kind >= kSurfaceKinds) return;
  // The chips follow the menu textures in kind order, except that kind 5 takes the tenth. Kind 0
  // is drawn at half the scale of the others.
  const std::int32_t chip = HoleEditResource::kMenuTextures + (kind == 5 ? 9 : kind);
  const float scale = kind == 0 ? 0.35f : 0.7f;
  DrawSpriteScaled(Tex(chip), kX - Width(chip) * scale * 0.5f, kY - 10.0f, White(alpha), false, scale);
}

void HoleEditPageEdit::DrawPolygonMessage() {
  // The message enters from 400 to the right and leaves the same way, 40 per frame. The raw
  // counter will do here, because drawing comes before Slide and so sees just 0 to 10; step 18
  // ignores it, since it then stands at -1.
  const float offset = m_nStep == 17 ? static_cast<float>(m_nCounter) * 40.0f : 0.0f;
  const std::int32_t alpha = static_cast<std::int32_t>(SlideAlpha());
  const float x = -Width(14) * 0.5f + offset, y = -40.0f;
  DrawSprite(Tex(14), White(alpha), x, y);
  CMenuText* font = HoleEditGetServices().font;
  if (!font) return;
  const char* kMessage = PolygonMessageText();
  font->SetColor(CColor(0.89f, 0.89f, 0.89f, alpha / 255.0f));
  const FontBox box = font->MeasureString(kMessage, nullptr, false);
  // The font measures from the top left corner, unlike the sprites, so half a 640 x 448 screen is
  // added. The offset moves the text along with its window.
  font->Print(320.0f + offset - box.width * 0.5f, 224.0f + y + Height(14) * 0.5f - box.height * 0.5f, 0.0f,
              "%s", kMessage);
}
