// The hole pane's refreshed parts: the wind arrow turned with the view and animated with the wind's
// speed, and the texts (hole number, par, length and wind speed) in the pane's two fonts.
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/Sub/InpaneHole.h"
#include "Game/Inpane/Sub/InpaneLetters.h"
#include "Menu/Main/MenuPoly.h"

namespace {

// With this club kind both the wind arrow and the wind text are hidden.
constexpr int kKindPutt = 3;
// Yards in a metre: a length of 300 becomes 328.08 and is shown as 328.
constexpr float kYards = 1.0936133f;

// "1" in the big font is a narrow picture at u 44.
const SpriteGlyph kBigGlyphs[10] = {
    {'0', 0, 0, 32, 32},   {'1', 44, 0, 20, 32},  {'2', 64, 0, 32, 32},  {'3', 96, 0, 32, 32},
    {'4', 128, 0, 32, 32}, {'5', 160, 0, 32, 32}, {'6', 192, 0, 32, 32}, {'7', 224, 0, 32, 32},
    {'8', 256, 0, 32, 32}, {'9', 288, 0, 32, 32},
};
// "P" is one wide picture of the par mark.
const SpriteGlyph kSmallGlyphs[14] = {
    {'0', 0, 0, 16, 16},   {'1', 16, 0, 16, 16},  {'2', 32, 0, 16, 16},  {'3', 48, 0, 16, 16},
    {'4', 64, 0, 16, 16},  {'5', 80, 0, 16, 16},  {'6', 96, 0, 16, 16},  {'7', 112, 0, 16, 16},
    {'8', 128, 0, 16, 16}, {'9', 144, 0, 16, 16}, {'.', 160, 0, 16, 16}, {'Y', 176, 0, 16, 16},
    {'M', 192, 0, 16, 16}, {'P', 208, 0, 44, 16},
};
// The 32 is the cell a "1" takes when fixedOne is set. Its picture is 20 wide, so at scale 1 it
// then stands 12 further right and the digits keep an even pitch.
constexpr SpriteFontStyle kBigStyle = {kBigGlyphs, 10, 32.0f, 0.0f, true};
constexpr SpriteFontStyle kSmallStyle = {kSmallGlyphs, 14, 16.0f, 0.0f, true};

// Colours live on the second vertex of a glyph.
void GlyphColor(CMenuPoly& poly, int glyph, std::uint32_t rgba) {
  // Glyph n owns vertices 2n and 2n + 1, so glyph 3 is coloured through vertex 7.
  poly.SetColor32(static_cast<std::uint32_t>(2 * glyph + 1), rgba);
}

}  // namespace

int CInpaneHole::PutBigDigits(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                              float scale, int fixedOne) {
  return PutSpriteText(prim, kBigStyle, x, y, text, first, align, scale, fixedOne);
}

int CInpaneHole::PutSmallText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                              float scale, int fixedOne) {
  return PutSpriteText(prim, kSmallStyle, x, y, text, first, align, scale, fixedOne);
}

// Needs a valid g_pGameState, which is read without a test. The direction comes from the hole, the
// view from the shot's aim angle, and WindArrow_Pose puts both into the model.
void CInpaneHole::UpdateWindArrow() {
  const float s = m_pStateOfs[0].x;
  const CRoundState& round = g_pGameState->m_Round;
  if (round.m_nClubKind == kKindPutt) {
    m_WindModel.SetShown(0);
    return;
  }
  // The pane's slide is applied with its sign turned: an offset of 0 puts the arrow at x -256, an
  // offset of 200 at -456.
  m_WindOfsNode.SetPos(static_cast<int>(-s - 256.0f), 85);
  const HoleInfo& hole = g_pGameState->m_aHole[round.m_ucHole % 18];
  // The byte is read as signed, so a stored 255 counts as -1. UpdateTexts reads it the same way,
  // which keeps arrow and number in agreement.
  const int v = static_cast<std::int8_t>(hole.m_ucWindSpeed);
  const float w = hole.m_fWindDir;
  float h = 0.0f, t = 0.0f;
  WindArrow_CurrentView(round.m_Shot.m_fAimAngle, &h, &t);
  WindArrow_Pose(m_WindModel, m_WindAnim, v, w, h, t);
}

// One poly holds the par mark, par, length and unit, so e carries the next free glyph from call to
// call. For par 4 and 328 yards it goes 1, 2, 5. The number and wind polys start from glyph 0 on
// their own.
void CInpaneHole::UpdateTexts() {
  const CRoundState& round = g_pGameState->m_Round;
  const InpaneVec2 p1 = m_pPolyPos[POLY_HOLE_DATA], p2 = m_pPolyPos[POLY_HOLE_NUMBER];
  CMenuPoly& data = m_pPoly[POLY_HOLE_DATA];
  char text[16];
  GlyphColor(data, 0, 0x900000FFu);
  GlyphColor(data, 1, 0x000000FFu);
  int e = PutSmallText(&data, p1.x - 44.0f, p1.y + 1.0f, "P", 0, 0, 1.0f, 0);
  std::snprintf(text, sizeof text, "%d", MasterData::GetHolePar(round.m_ucCourse, round.m_ucHole));
  e = PutSmallText(&data, p1.x - 1.0f, p1.y + 2.0f, text, e, 0, 0.85f, 0);
  // Stored in metres, as the conversion below shows. The modulo keeps the index within the 18
  // holes.
  const int length = g_pGameState->m_aHole[round.m_ucHole % 18].m_usLength;
  const int unit = g_pGameState->m_SaveData.m_Options.m_ucShotUnit;
  // Any other unit value leaves the length out, and the poly then draws only the par mark and par.
  if (unit == 0 || unit == 1) {
    const float d = unit == 0 ? static_cast<float>(length) * kYards : static_cast<float>(length);
    GlyphColor(data, e, 0x000000FFu);
    GlyphColor(data, e + 1, 0x000000FFu);
    // The unit mark is green and follows the digits: the third glyph below 100, else the fourth.
    GlyphColor(data, e + 2, d < 100.0f ? 0x188030FFu : 0x000000FFu);
    // With e at 2 and a length of 328, the digits take glyphs 2 to 4 and the unit takes 5. At 85
    // the digits take 2 and 3, the unit takes 4, and glyph 5 is made transparent.
    GlyphColor(data, e + 3, d < 100.0f ? 0x00000000u : 0x188030FFu);
    int n = static_cast<int>(d);
    // Three digits at most, since a fourth would push the unit mark off the glyph coloured for it.
    if (n > 999) n = 999;
    std::snprintf(text, sizeof text, "%d", n);
    // The digits end at p1.x - 2 and the unit starts at p1.x, so the gap stays the same however
    // many digits there are.
    e = PutSmallText(&data, p1.x - 2.0f, p1.y + 21.0f, text, e, 2, 0.85f, 0);
    PutSmallText(&data, p1.x, p1.y + 21.0f, unit == 0 ? "Y" : "M", e, 0, 0.85f, 0);
  }
  const int k = round.m_ucHole + 1;
  // The text is centred on this x. Holes 1 to 10 use p2.x - 76 and holes 11 to 18 use p2.x - 79.
  const float x = p2.x - 76.0f - (k > 10 ? 3.0f : 0.0f);
  CMenuPoly& number = m_pPoly[POLY_HOLE_NUMBER];
  GlyphColor(number, 0, 0xD9D9D9FFu);
  // Both places are coloured although holes 1 to 9 fill one. The draw count set by the writer
  // keeps the other from showing.
  GlyphColor(number, 1, 0xD9D9D9FFu);
  std::snprintf(text, sizeof text, "%d", k);
  PutBigDigits(&number, x, p2.y + 2.0f, text, 0, 1, 1.0f, 0);
  CMenuPoly& wind = m_pPoly[POLY_WIND];
  // The putt check comes after the other texts, so they are refreshed with any club.
  if (round.m_nClubKind == kKindPutt) {
    wind.CPrimitiveNode::m_bVisible = 0;
    return;
  }
  // Undoes the hiding from the putt branch once another club is in hand.
  wind.CPrimitiveNode::m_bVisible = 1;
  // The wind is always told in metres.
  std::snprintf(
      text, sizeof text, "%dm",
      static_cast<int>(static_cast<std::int8_t>(g_pGameState->m_aHole[round.m_ucHole % 18].m_ucWindSpeed)));
  PutDigitText(&wind, m_pStatePos[0].x, m_pStatePos[0].y, text, 0, 2, 1.2f, 0,
               static_cast<unsigned>(kInpaneDepth));
}
