// The total score pane.
#include "Game/Inpane/Sub/InpaneTotal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneLetters.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Shows the player's signed total beside a caption, both rising into place over 30 ticks. Show
// rebuilds the node tree after Open has reset the state, and OpenTick advances m_nClock, which
// drives the rise apart from the usual tween. Each Refresh hides both items and then places them
// afresh from the clock and the manager's snapshot, so nothing drawn depends on the frame before.
constexpr float kPi = 3.14159265f;

const MenuLayoutEntry kSpriteRows[1] = {
    {"Inpane_CenterTotal", 224, 352, 128, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
};
const PolyLayoutEntry kPolyRows[1] = {
    {"Inpane_BigFont", 0, 0, 512, 64, 3.0f, 0, 0, 0, 0, 0xD9D9D9FFu, 6, 4},
};
constexpr InpaneVec2 kStateSlide = {300, 0};

// Each row is a character with its cell's x, y, width and height. The '1' is 28 wide where the
// other digits are 38, which WidthShift has to allow for.
const SpriteGlyph kTotalFont[17] = {
    {'0', 0, 0, 38, 32},    {'1', 48, 0, 28, 32},   {'2', 76, 0, 38, 32},   {'3', 114, 0, 38, 32},
    {'4', 152, 0, 38, 32},  {'5', 190, 0, 38, 32},  {'6', 228, 0, 38, 32},  {'7', 266, 0, 38, 32},
    {'8', 304, 0, 38, 32},  {'9', 342, 0, 38, 32},  {'+', 0, 32, 32, 32},   {'-', 38, 32, 32, 32},
    {'@', 76, 32, 32, 32},  {'y', 108, 32, 44, 32}, {'f', 152, 32, 38, 32}, {'m', 190, 32, 52, 32},
    {'.', 242, 32, 14, 32},
};
// Neighbouring cells of this font overlap by 8 pixels.
constexpr SpriteFontStyle kTotalStyle = {kTotalFont, 17, 38.0f, 8.0f, false};

// The poly holds a sign and three digits.
constexpr int kTotalLimit = 999;

}  // namespace

CInpaneCore* InpaneTotal_Make() { return GAME_NEW CInpaneTotal; }

CInpaneTotal::CInpaneTotal() { AllocItems(1, 0, 1, 1); }

// The items leave the scene before their textures are released.
CInpaneTotal::~CInpaneTotal() {
  Hide();
  Texture_Release(m_pSpriteTex[0]);
  Texture_Release(m_pPolyTex[0]);
}

void CInpaneTotal::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, 1);
}

// Hide first makes a second Show start from a clean tree. The root joins the HUD only while
// m_bVisible is set.
void CInpaneTotal::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(5000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  m_RootNode.AddChild(&m_pSprite[0]);
  m_RootNode.AddChild(&m_pPoly[0]);
}

void CInpaneTotal::Hide() { DetachDrawNodes(1, 0, 1); }

void CInpaneTotal::ResetSprite(int i) {
  const MenuLayoutEntry& row = kSpriteRows[i];
  m_pSprite[i].SetPos(row.x, row.y);
  m_pSprite[i].SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
  MenuItem_SetDepth(&m_pSprite[i], row.depth);
}

void CInpaneTotal::Open() {
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_bClosed = 0;
  m_nClock = 0;
  m_pStateTween[0] = m_pSpriteTween[0] = m_pPolyTween[0] = 10;
  m_pStateOfs[0] = kStateSlide;
  m_pSpriteOfs[0] = m_pPolyOfs[0] = {};
  // The timings are all zero, length included, so the tween adds no wait of its own and the motion
  // comes from m_nClock, restarted above.
  m_pState[0].SetTiming(0, 0, 0);
  m_pSprite[0].SetTiming(0, 0, 0);
  m_pPoly[0].SetTiming(0, 0, 0);
  ResetSprite(0);
}

// m_nClock is left alone, so closing does not start the rise again.
void CInpaneTotal::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(0, 0, 0);
  m_pSprite[0].SetTiming(0, 0, 0);
  m_pPoly[0].SetTiming(0, 0, 0);
}

void CInpaneTotal::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kStateSlide, m_nFrame, closing);
  StepTween(m_pSprite[0], m_pSpriteTween[0], m_pSpriteOfs[0], {}, m_nFrame, closing);
  StepTween(m_pPoly[0], m_pPolyTween[0], m_pPolyOfs[0], {}, m_nFrame, closing);
}

bool CInpaneTotal::IsAnimDone() {
  return m_pState[0].m_fRemaining <= 0.0f && m_pSprite[0].m_fRemaining <= 0.0f &&
         m_pPoly[0].m_fRemaining <= 0.0f;
}

void CInpaneTotal::Refresh() {
  m_pStatePos[0] = {m_pStateOfs[0].x - 320.0f, m_pStateOfs[0].y - 224.0f};
  m_pPolyPos[0] = {kPolyRows[0].x + m_pPolyOfs[0].x - 320.0f, kPolyRows[0].y + m_pPolyOfs[0].y - 224.0f};
  DrawTotal();
}

// A quarter sine in whole steps of 255, fast at first and slowing to rest: t = 0 gives 160, t = 15
// gives a = 127 and about 47, and from t = 30 on the result is exactly 0.
float CInpaneTotal::RiseSlide(int t) {
  if (t >= 30) return 0.0f;
  const int a = t * 255 / 30;
  return 160.0f - 160.0f * std::sin(static_cast<float>(a) * kPi / 510.0f);
}

// The + flag writes the sign of positive numbers too: 5 gives "+5", -12 gives "-12" and 1200 gives
// "+999". Zero has no sign, so it takes the font's '@' cell in that place.
void CInpaneTotal::FormatTotal(char* out, int size, int total) {
  total = std::clamp(total, -kTotalLimit, kTotalLimit);
  if (total == 0)
    std::snprintf(out, static_cast<std::size_t>(size), "@0");
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%+d", total);
}

// Each digit after the first adds 19, half a 38-wide cell, and each '1' takes off 5, half of the
// 10 it is narrower. So -12 gives 19 - 5 = 14 and 111 gives 38 - 15 = 23, while 1 gives -5, a
// shift to the right. The clamp matches FormatTotal, so the width is that of the text shown.
int CInpaneTotal::WidthShift(int total) {
  const int v = std::min(std::abs(std::clamp(total, -kTotalLimit, kTotalLimit)), kTotalLimit);
  const int ones = (v % 10 == 1) + (v / 10 % 10 == 1) + (v / 100 % 10 == 1);
  const int W = v < 10 ? 0 : v < 100 ? 19 : 38;
  return W - 5 * ones;
}

int CInpaneTotal::PutBigText(CMenuPoly* poly, float x, float y, const char* text, int first, int align,
                             float scale, int fixedOne) {
  return PutSpriteText(poly, kTotalStyle, x, y, text, first, align, scale, fixedOne);
}

void CInpaneTotal::DrawTotal() {
  // Both are hidden first, so each early return below leaves the pane blank.
  m_pSprite[0].SetVisible(0);
  m_pPoly[0].CMenuItemState::SetVisible(0);
  if (m_nMessage == -1) return;
  const float slide = RiseSlide(m_nClock);
  if (!g_pGameState || g_pGameState->m_Round.m_nGameMode != 0) return;
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  // The player index is held to the four snapshots. Without a manager the total counts as 0 and
  // reads "@0".
  const int v = mgr ? mgr->m_Snapshot[std::clamp(mgr->m_nSnapPlayer, 0, 3)].m_sPrevTotal : 0;
  char text[8];
  FormatTotal(text, sizeof text, v);
  const float D = static_cast<float>(WidthShift(v));
  // The sprite is placed from the top left and the poly from the screen's centre, hence the 320
  // and 224 taken off below. The number starts at the right end of the 128-wide caption and moves
  // by only 0.65 of the shift. For -12, D is 14: the caption goes to x = 210 and the number to 32
  // - 9.1 = 22.9.
  m_pSprite[0].SetPos(224.0f - D, 352.0f + slide);
  m_pSprite[0].SetVisible(1);
  m_pPoly[0].CMenuItemState::SetVisible(1);
  PutBigText(&m_pPoly[0], 224.0f + 128.0f - 320.0f - 0.65f * D, 352.0f + slide - 224.0f, text, 0, 0, 1.0f, 0);
}
