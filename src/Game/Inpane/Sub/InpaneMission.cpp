// The mission pane: its items and tweens, the try column with its signs, and the clock.
#include "Game/Inpane/Sub/InpaneMission.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Sub/InpaneLetters.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

constexpr float kIn = 10.0f, kOut = 0.0f, kFrames = 10.0f;
constexpr InpaneVec2 kGroupSlide = {-300.0f, 0.0f};
// The timer's offset is applied crosswise: its slide moves it down from above the screen.
constexpr InpaneVec2 kTimerSlide = {-100.0f, 0.0f};
constexpr InpaneVec2 kStringSlide = {300.0f, 0.0f};

const MenuLayoutEntry kTimerRow = {"Inpane_MissionTimer", 380, 16, 120, 40, 3.0f, kIn, kOut, kFrames, 0.0f,
                                   {255, 255, 255, 255}};
// Rows follow the POLY_ order, and the last column is how many sprites each poly holds. Digits
// serve both try numbers and clock: twenty tries take 40 glyphs and the clock 6 more.
const PolyLayoutEntry kPolyRows[CInpaneMission::POLY_COUNT] = {
    {"Inpane_MissionFrame", 512, 72, 56, 24, 3.0f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6,
     CInpaneMission::kMaxTries},
    {"Inpane_MissionFont", 0, 0, 120, 16, 3.1f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6,
     CInpaneMission::kDigitGlyphs},
    {"Inpane_MissionSign", 0, 0, 60, 16, 3.1f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6,
     CInpaneMission::kMaxTries},
};

const SpriteGlyph kDigitGlyphTable[10] = {
    {'0', 0, 0, 11, 10},  {'1', 11, 0, 11, 10}, {'2', 22, 0, 11, 10}, {'3', 33, 0, 11, 10},
    {'4', 44, 0, 11, 10}, {'5', 55, 0, 11, 10}, {'6', 66, 0, 11, 10}, {'7', 77, 0, 11, 10},
    {'8', 88, 0, 11, 10}, {'9', 99, 0, 11, 10},
};
const SpriteGlyph kSignGlyphTable[3] = {{'Y', 0, 20, 20, 16}, {'N', 20, 20, 20, 16}, {'X', 40, 20, 20, 16}};
// One row each, without a fixed cell for "1".
constexpr SpriteFontStyle kDigitStyle = {kDigitGlyphTable, 10, 0.0f, 0.0f, true};
// As both fonts are marked as one row, the v of 20 in the sign table is not used, and the picture
// is read from 0.05 to 1.0 in v.
constexpr SpriteFontStyle kSignStyle = {kSignGlyphTable, 3, 0.0f, 0.0f, true};

}  // namespace

CInpaneCore* InpaneMission_Make() { return GAME_NEW CInpaneMission; }

// The counts match the single timer sprite, the polys of kPolyRows and the one group state that
// the loops below step through.
CInpaneMission::CInpaneMission() { AllocItems(1, 0, POLY_COUNT, 1); }

CInpaneMission::~CInpaneMission() {
  // Detaches the nodes before the textures they draw with are released.
  Hide();
  Texture_Release(m_pSpriteTex[0]);
  m_pSpriteTex[0] = nullptr;
  for (int i = 0; i < POLY_COUNT; ++i) {
    Texture_Release(m_pPolyTex[i]);
    m_pPolyTex[i] = nullptr;
  }
}

void CInpaneMission::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, &kTimerRow, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, POLY_COUNT);
}

// Hide first, so that a second Show does not attach the nodes twice. Open then puts everything at
// the start of its slide before it enters the scene.
void CInpaneMission::Show() {
  Hide();
  Open();
  AttachDrawNodes(4000);
  m_RootNode.AddChild(&m_pSprite[0]);
  for (int i = 0; i < POLY_COUNT; ++i) m_RootNode.AddChild(&m_pPoly[i]);
}

void CInpaneMission::Hide() { DetachDrawNodes(1, 0, POLY_COUNT); }

void CInpaneMission::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_pStateTween[0] = 10;
  m_pSpriteTween[0] = 10;
  for (int i = 0; i < POLY_COUNT; ++i) m_pPolyTween[i] = 10;
  ResetSlides();
}

void CInpaneMission::PlaceTimer() {
  CMenuSprite& timer = m_pSprite[0];
  timer.SetPos(kTimerRow.x, kTimerRow.y);
  timer.SetColor(CColor(kTimerRow.color[0], kTimerRow.color[1], kTimerRow.color[2], kTimerRow.color[3]));
  MenuItem_SetDepth(&timer, kTimerRow.depth);
}

// Places everything a full slide away from its resting place, so the opening begins off its mark.
// Animate must be given the same slides.
void CInpaneMission::ResetSlides() {
  m_pStateOfs[0] = kGroupSlide;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  PlaceTimer();
  m_pSpriteOfs[0] = kTimerSlide;
  m_pSprite[0].SetTiming(kTimerRow.inStart, kTimerRow.outStart, kTimerRow.frames);
  for (int i = 0; i < POLY_COUNT; ++i) {
    m_pPolyOfs[i] = kStringSlide;
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

// Restarts the timings without touching the offsets, so the way out begins where the items stand.
// The closing state itself is not set here.
void CInpaneMission::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  m_pSprite[0].SetTiming(kTimerRow.inStart, kTimerRow.outStart, kTimerRow.frames);
  for (int i = 0; i < POLY_COUNT; ++i)
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
}

void CInpaneMission::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kGroupSlide, m_nFrame, closing);
  StepTween(m_pSprite[0], m_pSpriteTween[0], m_pSpriteOfs[0], kTimerSlide, m_nFrame, closing);
  for (int i = 0; i < POLY_COUNT; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], kStringSlide, m_nFrame, closing);
}

// The group state, the timer and all polys must have finished; a single running tween holds the
// pane in its phase.
bool CInpaneMission::IsAnimDone() {
  return Board_Done(m_pState, 1) && Board_Done(m_pSprite, 1) && Board_Done(m_pPoly, POLY_COUNT);
}

// Hides everything first and lets UpdateTries and UpdateTimer show what applies. UpdateTries has
// to run first, because the clock's digits go behind its try numbers in the same poly.
void CInpaneMission::Refresh() {
  const InpaneVec2 o = m_pSpriteOfs[0];
  // The offset's x is added to y and its y to x. At the start of the slide, -100, the timer stands
  // at y 16 - 100 = -84.
  m_pSprite[0].SetPos(kTimerRow.x + o.y, kTimerRow.y + o.x);
  for (int j = 0; j < POLY_COUNT; ++j)
    m_pPolyPos[j] = {kPolyRows[j].x + m_pPolyOfs[j].x - 320.0f, kPolyRows[j].y + m_pPolyOfs[j].y - 224.0f};
  m_pSprite[0].SetVisible(0);
  for (int j = 0; j < POLY_COUNT; ++j) m_pPoly[j].CMenuItemState::SetVisible(0);
  if (!g_pGameState) return;
  UpdateTries();
  UpdateTimer();
}

int CInpaneMission::PutDigits(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                              float scale) {
  return PutSpriteText(prim, kDigitStyle, x, y, text, first, align, scale, 0);
}

int CInpaneMission::PutSigns(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                             float scale) {
  return PutSpriteText(prim, kSignStyle, x, y, text, first, align, scale, 0);
}

const char* CInpaneMission::TrySign(const std::int32_t* results, int made, int i) {
  // X marks a try not made yet, and this test also keeps the unused results from being read. For a
  // finished try, nonzero gives Y and zero gives N.
  if (i >= made) return "X";
  return results[i] != 0 ? "Y" : "N";
}

// t is in milliseconds: 83450 gives 01, 23 and 45. Each buffer holds two digits and the end mark,
// and the minutes start again from 00 after 99.
void CInpaneMission::FormatClock(int t, char minutes[3], char seconds[3], char hundredths[3]) {
  std::snprintf(minutes, 3, "%02d", (t / 1000 / 60) % 100);
  std::snprintf(seconds, 3, "%02d", t / 1000 % 60);
  std::snprintf(hundredths, 3, "%02d", t / 10 % 100);
}

// Up to ten tries stand in one column moved 32 right, which is the middle between the two columns
// used for more. With 12 tries, try index 11 stands at x + 64 and y + 25.
InpaneVec2 CInpaneMission::TryFramePos(InpaneVec2 p0, int tries, int i) {
  const float x = tries <= 10 ? p0.x + 32.0f : p0.x + 64.0f * static_cast<float>(i / 10);
  return {x, p0.y + 25.0f * static_cast<float>(i % 10)};
}

void CInpaneMission::UpdateTries() {
  const CRoundState& round = g_pGameState->m_Round;
  // The frames and signs have room for twenty tries.
  const int tries = std::clamp(MasterData::GetMissionTryMax(round.GetMissionId()), 0, kMaxTries);
  // May be larger than tries without harm, since the loop below ends at tries and reads no result
  // beyond it.
  const int made = std::min(round.GetMissionState(), kMaxTries);
  const InpaneVec2 p0 = m_pPolyPos[POLY_FRAMES];
  CMenuPoly& frames = m_pPoly[POLY_FRAMES];
  // All three counts go to zero first, so a mission without tries does not keep the glyphs of the
  // last refresh.
  frames.m_nDrawCount = 0;
  m_pPoly[POLY_DIGITS].m_nDrawCount = 0;
  m_pPoly[POLY_SIGNS].m_nDrawCount = 0;
  int k1 = 0, k2 = 0;
  for (int i = 0; i < tries; ++i) {
    const InpaneVec2 at = TryFramePos(p0, tries, i);
    const float w = kPolyRows[POLY_FRAMES].width, h = kPolyRows[POLY_FRAMES].height;
    Board_Quad(frames, i, at.x, at.y, at.x + w, at.y + h, 0.05f, 0.05f, 1.0f, 1.0f,
               kPolyRows[POLY_FRAMES].color);
    frames.m_nDrawCount = i + 1;
    char number[8];
    std::snprintf(number, sizeof number, "%02d", i + 1);
    // Each number takes two glyphs, so try i fills 2i and 2i + 1. k1 and k2 are kept apart because
    // the numbers and signs go into different polys.
    k1 = PutDigits(&m_pPoly[POLY_DIGITS], at.x + 24.0f, at.y + 3.0f, number, k1, 2, 1.0f);
    k2 = PutSigns(&m_pPoly[POLY_SIGNS], at.x + 26.0f, at.y + 1.0f, TrySign(round.m_anTryResult, made, i), k2,
                  0, 0.9f);
  }
  // Tells UpdateTimer where the free digit glyphs begin.
  m_nDigitsUsed = k1;
  for (int j = 0; j < POLY_COUNT; ++j) m_pPoly[j].CMenuItemState::SetVisible(1);
}

void CInpaneMission::UpdateTimer() {
  const int t = g_pGameState->m_Round.m_nGatedValue;
  // With 0 or -1 there is no clock, and the timer picture stays hidden as Refresh left it.
  if (t == 0 || t == -1) return;
  m_pSprite[0].SetVisible(1);
  const InpaneVec2 o = m_pSpriteOfs[0];
  // Uses the same crosswise offset as the picture, so the digits slide with it. The 320 and 224
  // change to centred coordinates: at rest x0 is 60 and y0 is -184.
  const float x0 = kTimerRow.x + o.y - 320.0f, y0 = kTimerRow.y + o.x - 224.0f + 24.0f;
  char minutes[3], seconds[3], hundredths[3];
  FormatClock(t, minutes, seconds, hundredths);
  CMenuPoly* digits = &m_pPoly[POLY_DIGITS];
  // Starts behind the try numbers, as starting at 0 would overwrite them. After twenty tries the
  // three calls fill glyphs 40 to 45, and the last one sets the draw count to 46.
  int k = PutDigits(digits, x0 + 38.0f, y0, minutes, m_nDigitsUsed, 2, 1.0f);
  k = PutDigits(digits, x0 + 68.0f, y0, seconds, k, 2, 1.0f);
  PutDigits(digits, x0 + 100.0f, y0, hundredths, k, 2, 1.0f);
}
