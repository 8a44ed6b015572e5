// The drawing of the new-hole set-up: the par window with its large digits, the generation window
// with a picture per setting, the hole panel and the course-setting panel.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditDraw.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Thread/JobThread.h"

namespace {

constexpr float kPi = 3.14159265f;

TexRecord* Tex(std::int32_t index) {
  HoleEditResource* resource = HoleEditGetServices().resource;
  return resource ? resource->GetTexture(index) : nullptr;
}
// Never returns 0: a missing or empty picture counts as 16, which also keeps the texture
// coordinate divisions in DrawLargeNumber valid.
float Size(std::int32_t index, bool height) {
  const TexRecord* t = Tex(index);
  const float size = t ? static_cast<float>(height ? t->picture.height : t->picture.width) : 0.0f;
  return size > 0.0f ? size : 16.0f;
}
// Clamped before the cast, like the pulses and fades passed in, which may be fractional.
CColor Grey(int level, float alpha) {
  const int a = alpha < 0.0f ? 0 : alpha > 255.0f ? 255 : static_cast<int>(alpha);
  return CColor(level, level, level, a);
}

// The large digits of the par window: "0"-"9" and "%" cut from menu texture 18.
constexpr float kLargeU[11] = {1, 14, 23, 34, 45, 57, 69, 80, 91, 103, 114};
// Indexed by LargeGlyph, as is kLargeU; entry 10 is "%".
constexpr float kLargeWidth[11] = {11, 6, 10, 10, 11, 10, 10, 10, 10, 10, 13};
constexpr float kLargeCell = 11.0f, kLargeGap = 1.0f, kLargeHeight = 14.0f;
constexpr float kLargeScale = 2.0f;
// Gives -1 for a character the strip lacks. Callers must test for it before they index the tables.
std::int32_t LargeGlyph(char c) { return c >= '0' && c <= '9' ? c - '0' : c == '%' ? 10 : -1; }
// Narrow digits take a full cell so that numbers keep an even pitch: "1" is 6 wide but takes 11,
// while "%" takes its own 13.
float LargeCell(std::int32_t glyph) {
  return kLargeWidth[glyph] > kLargeCell ? kLargeWidth[glyph] : kLargeCell;
}

// Pictures of each setting's values: relief, pond, spread (0-2) and camera aim (0/1).
constexpr std::int32_t kSettingPicture[4][3] = {{23, 20, 24}, {29, 20, 28}, {32, 20, 31}, {25, 26, 26}};

// The set-up's button guide: circle to go on, and its label.
constexpr std::int32_t kGoIcon = 104, kGoLabel = 141;
constexpr std::int32_t kGenerateIcon = 106, kGenerateLabel = 145;

}  // namespace

// Measured in texture pixels, before kLargeScale. The gap after the last glyph is taken off again:
// "10" gives 11 + 1 + 11 = 23, and a text without known glyphs gives 0.
float HoleEditPageEdit::LargeNumberWidth(const char* text) {
  float width = 0.0f;
  for (const char* p = text; *p; ++p)
    if (const std::int32_t g = LargeGlyph(*p); g >= 0) width += LargeCell(g) + kLargeGap;
  return width > 0.0f ? width - kLargeGap : 0.0f;
}

// Rounds to the nearest whole number: 100 metres are 109.36 yards and give 109. The length must be
// a real one, since FLT_MAX would not fit the integer; DrawHolePanel checks for that first.
std::int32_t HoleEditPageEdit::PanelLength(float metres, bool yards) {
  return static_cast<std::int32_t>(std::floor((yards ? metres * 1.0936133f : metres) + 0.5f));
}

void HoleEditPageEdit::DrawLargeNumber(const char* text, float centreX, float y, const CColor& colour) {
  TexRecord* strip = Tex(18);
  // The width is doubled by the scale and then halved for centring, so "4" starts 11 left of the
  // centre.
  float x = centreX - LargeNumberWidth(text) * kLargeScale * 0.5f;
  for (const char* p = text; *p; ++p) {
    const std::int32_t g = LargeGlyph(*p);
    // Skipped without advancing x, just as LargeNumberWidth leaves it out, so the text stays
    // centred.
    if (g < 0) continue;
    const float cell = LargeCell(g);
    // Centres the glyph in its cell: "1" moves in by (11 - 6) * 0.5 * 2 = 5.
    const float left = x + (cell - kLargeWidth[g]) * 0.5f * kLargeScale;
    if (CMenuSprite* s =
            HoleEditDraw::Next(strip, kLargeWidth[g] * kLargeScale, kLargeHeight * kLargeScale)) {
      const float tw = Size(18, false), th = Size(18, true);
      // The edges are taken half a texel inside the glyph, so filtering does not bleed in its
      // neighbours: "0" runs from 1.5 to 11.5.
      const float first[2] = {(kLargeU[g] + 0.5f) / tw, 0.5f / th};
      const float second[2] = {(kLargeU[g] + kLargeWidth[g] - 0.5f) / tw, (kLargeHeight - 0.5f) / th};
      s->SetUVRect(first, second);
      // Positions here count from the middle of the screen while the sprite's count from its
      // corner, hence the shift by 320 and 224.
      s->SetPos(left + 320.0f, y + 224.0f);
      s->SetColor(colour);
    }
    // Outside the sprite test, so a glyph that got no sprite still keeps its place; a digit
    // advances 24.
    x += (cell + kLargeGap) * kLargeScale;
  }
}

void HoleEditPageEdit::DrawSetupGuide(float x, float y, bool generate) {
  DrawSprite(Tex(kGoIcon), Grey(255, 255.0f), x, y);
  x += Size(kGoIcon, false) + 2.0f;
  DrawSprite(Tex(kGoLabel), Grey(255, 255.0f), x, y);
  if (!generate) return;
  x += Size(kGoLabel, false) + 10.0f;
  // The generate key shows faint while a job runs: a press then queues nothing.
  const float alpha = g_JobThread.GetJob() ? 128.0f : 255.0f;
  DrawSprite(Tex(kGenerateIcon), Grey(255, alpha), x, y);
  DrawSprite(Tex(kGenerateLabel), Grey(255, alpha), x + Size(kGenerateIcon, false) + 2.0f, y);
}

void HoleEditPageEdit::DrawParWindow(const HoleEditData& hole, float offset) {
  // Everything in the window is placed from this x, so the offset slides it as one piece; at 0 the
  // window is centred.
  const float x = -Size(42, false) * 0.5f + offset, y = -90.0f;
  const float w = Size(42, false), h = Size(42, true);
  DrawSprite(Tex(42), Grey(255, 255.0f), x, y);
  DrawSprite(Tex(41), Grey(255, 255.0f), x, y);
  char text[16];
  std::snprintf(text, sizeof text, "%d", hole.m_nPar);
  const float numberY = y + (h - kLargeHeight * kLargeScale) * 0.5f;
  DrawLargeNumber(text, x + w * 0.5f, numberY, Grey(255, 255.0f));
  const float arrowY = y + (h - Size(19, true)) * 0.5f;
  DrawSprite(Tex(19), Grey(255, 255.0f), x + 8.0f, arrowY);
  DrawSpriteScaled(Tex(16), x + w - 8.0f - Size(16, false), arrowY, Grey(255, 255.0f), true, 1.0f);
  // Half a sine wave over 60 frames: full at frame 0, 127.5 at frame 10, gone at 30 and full again
  // at 60, so it repeats without a jump.
  const float pulse = 255.0f * (1.0f - std::sin(kPi * static_cast<float>(m_nFrame % 60) / 60.0f));
  const float cursorW = Size(13, false), cursorH = Size(13, true);
  DrawSprite(Tex(13), Grey(255, pulse), x + (w - cursorW) * 0.5f, y + (h - cursorH) * 0.5f);
  // Circle goes on from here only for a new hole; ParInput ignores it otherwise.
  if (m_bNewHole) DrawSetupGuide(x, y + h + 8.0f, false);
}

void HoleEditPageEdit::DrawGenerationWindow(const EditCourseSet& set, float offset) {
  const float x = -Size(46, false) * 0.5f + offset, y = -110.0f;
  const float w = Size(46, false), h = Size(46, true);
  DrawSprite(Tex(46), Grey(255, 255.0f), x, y);
  DrawSprite(Tex(45), Grey(255, 255.0f), x, y);
  // Four rows share five row heights, which leaves half a row free above and below: with a height
  // of 200, the rows start at 20, 60, 100 and 140.
  const float rowHeight = h / 5.0f;
  for (std::int32_t row = 0; row < 4; ++row) {
    const std::int32_t value = set.m_anGenerate[row];
    const std::int32_t last = row == 3 ? 1 : 2;
    // The value is clamped to the row's range, so a stored number outside it still finds a
    // picture: 7 in the last row counts as 1 and shows 26.
    const std::int32_t picture = kSettingPicture[row][value < 0 ? 0 : value > last ? last : value];
    const float rowY = y + rowHeight * (static_cast<float>(row) + 0.5f);
    DrawSprite(Tex(picture), Grey(row == m_nGenRow ? 255 : 160, 255.0f), x + w * 0.5f,
               rowY + (rowHeight - Size(picture, true)) * 0.5f);
  }
  const float pulse = 255.0f * (1.0f - std::sin(kPi * static_cast<float>(m_nFrame % 60) / 60.0f));
  // Uses the same row formula as the pictures, so the cursor stays level with the chosen one, 4 to
  // its left.
  DrawSprite(Tex(13), Grey(255, pulse), x + w * 0.5f - Size(13, false) - 4.0f,
             y + rowHeight * (static_cast<float>(m_nGenRow) + 0.5f) + (rowHeight - Size(13, true)) * 0.5f);
  // GenerationInput sets step 3 when the set-up ends, and NewHoleSteps still draws this window in
  // that same call; the caption is left out then.
  if (m_nStep != 3) ShowCaption(174 + m_nGenRow);
  if (m_bNewHole) {
    DrawSetupGuide(x, y + h + 8.0f, true);
  } else {
    // Opened from the wheel, the window offers only the generate key, as circle does nothing here
    // without a new hole.
    const float alpha = g_JobThread.GetJob() ? 128.0f : 255.0f;
    DrawSprite(Tex(kGenerateIcon), Grey(255, alpha), x, y + h + 8.0f);
    DrawSprite(Tex(kGenerateLabel), Grey(255, alpha), x + Size(kGenerateIcon, false) + 2.0f, y + h + 8.0f);
  }
}

void HoleEditPageEdit::DrawHolePanel(const EditCourseSet& set, const HoleEditData& hole, float offset) {
  const float x = -304.0f + offset, y = -212.0f;
  DrawSprite(Tex(43), Grey(255, 255.0f), x, y);
  DrawSprite(Tex(44), Grey(255, 255.0f), x + 4.0f, y + 4.0f);
  const float w = Size(43, false);
  const CColor ink(51, 51, 51, 255);
  char text[32];
  // m_nHole counts from 0, so hole 0 is shown as 1.
  std::snprintf(text, sizeof text, "%d", set.m_nHole + 1);
  DrawNumber(Tex(218), x + w + 40.0f, y + 4.0f, text, ink, 1, 1.0f);
  std::snprintf(text, sizeof text, "%d", hole.m_nPar);
  DrawNumber(Tex(218), x + w + 80.0f, y + 4.0f, text, ink, 1, 1.0f);
  const float length = hole.GetRouteLength();
  // FLT_MAX stands for a route without a length; the panel then ends after the par, and
  // PanelLength is not given a number it cannot convert.
  if (length == FLT_MAX) return;
  const bool yards = !g_pGameState || g_pGameState->m_SaveData.m_Options.m_ucShotUnit == 0;
  std::snprintf(text, sizeof text, "%d", PanelLength(length, yards));
  DrawNumber(Tex(218), x + w + 160.0f, y + 4.0f, text, ink, 1, 1.0f);
  DrawNumber(Tex(218), x + w + 162.0f, y + 4.0f, yards ? "y" : "m", CColor(26, 131, 57, 255), 0, 1.0f);
}

void HoleEditPageEdit::DrawCourseSettingPanel(const EditCourseSet& set, float offset) {
  // Any course number other than 1 picks the first course, so the index stays within the two
  // entries.
  const EditCourse* course = set.m_pCourse[set.m_nCourse == 1 ? 1 : 0];
  if (!course) return;
  const std::int32_t setting = course->m_nCourseSetting;
  // The offset is subtracted here but added in DrawHolePanel, so one value moves the two panels in
  // opposite directions: -100 puts this one at 296 and the hole panel at -404.
  const float x = 196.0f - offset, y = -212.0f;
  DrawSprite(Tex(105), Grey(255, 255.0f), x, y);
  DrawSprite(Tex(136), Grey(255, 255.0f), x, y + Size(105, true) + 2.0f);
  // A damaged setting outside 0-9 shows no picture.
  if (setting >= 0 && setting <= 9)
    DrawSprite(Tex(72 + setting), Grey(255, 255.0f), x + Size(105, false) + 4.0f, y);
}
