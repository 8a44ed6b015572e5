// The cup pane: its items, the tween, the marks' place on the screen and the height text.
#include "Game/Inpane/Sub/InpaneCup.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneWorldView.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Keeps two sprites and one line of digits at the cup's projected point. Show runs Open, which
// resets the tweens, and then links the items to the root node while they are hidden; Refresh
// later decides whether they appear. Refresh hands over to PlaceCup, which projects the point and
// calls PutHeight, and that in turn gets its string from FormatHeight. These three read
// g_pGameState without testing it, so they rely on the check in Refresh. The sprites and the
// digits are tweened with a zero slide, but their timers still count towards the end of opening
// and closing.
constexpr float kIn = 10.0f, kOut = 0.0f, kFrames = 10.0f;
constexpr float kStateSlide = -300.0f;
constexpr float kYards = 1.0936133f;
constexpr float kFeet = 3.28084f;
constexpr int kKindPutt = 3;

const MenuLayoutEntry kSpriteRows[CInpaneCup::kSprites] = {
    {"Inpane_Cup", 0, 0, 32, 12, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Cursor", 0, 0, 32, 16, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
};

const PolyLayoutEntry kPolyRows[CInpaneCup::kPolys] = {
    {"Inpane_Font", 0, 0, 256, 64, 3.0f, 0.0f, 0.0f, kFrames, 0.0f, 0xFFFFFFFFu, 6, 12},
};

}  // namespace

CInpaneCore* InpaneCup_Make() { return GAME_NEW CInpaneCup; }

// The counts are sprites, texts, polys and states, in that order, and must cover each index the
// other methods use.
CInpaneCup::CInpaneCup() { AllocItems(kSprites, 0, kPolys, 1); }

// Hide comes first so that the nodes have left the scene tree before their textures go. In a
// destructor the virtual call runs this class's own Hide.
CInpaneCup::~CInpaneCup() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
}

void CInpaneCup::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
}

// Hiding first lets Show run again on a pane that is already linked. Without m_bVisible or a HUD
// node the items still hang from the root, but the root itself is not added to the HUD.
void CInpaneCup::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(3000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) {
    m_RootNode.AddChild(&m_pSprite[i]);
    m_pSprite[i].SetVisible(0);
  }
  m_RootNode.AddChild(&m_pPoly[0]);
  // The qualified call takes the CMenuItemState version directly, even where CMenuPoly hides or
  // overrides it.
  m_pPoly[0].CMenuItemState::SetVisible(0);
}

void CInpaneCup::Hide() { DetachDrawNodes(kSprites, 0, 1); }

void CInpaneCup::ResetItems() {
  m_pStateOfs[0] = {kStateSlide, 0.0f};
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kSpriteRows[i];
    CMenuSprite& s = m_pSprite[i];
    s.SetPos(row.x, row.y);
    s.SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
    MenuItem_SetDepth(&s, row.depth);
    m_pSpriteOfs[i] = {0.0f, 0.0f};
    s.SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pPolyOfs[0] = {0.0f, 0.0f};
  m_pPoly[0].SetTiming(kPolyRows[0].inStart, kPolyRows[0].outStart, kPolyRows[0].frames);
}

void CInpaneCup::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nBobFrame = 0;
  for (int i = 0; i < kSprites; ++i) m_pSpriteTween[i] = 10;
  m_pPolyTween[0] = 10;
  m_pStateTween[0] = 10;
  ResetItems();
}

// Restarts the clock and the timers but, unlike Open, leaves the current offsets and tween values
// as they are.
void CInpaneCup::Close() {
  m_nFrame = 0;
  m_nBobFrame = 0;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kFrames);
  m_pPoly[0].SetTiming(kPolyRows[0].inStart, kPolyRows[0].outStart, kFrames);
}

void CInpaneCup::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], {kStateSlide, 0.0f}, m_nFrame, closing);
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], {0.0f, 0.0f}, m_nFrame, closing);
  StepTween(m_pPoly[0], m_pPolyTween[0], m_pPolyOfs[0], {0.0f, 0.0f}, m_nFrame, closing);
}

// The slowest item decides: a single timer above zero keeps the pane in its opening or closing.
bool CInpaneCup::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kSprites; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  return m_pPoly[0].m_fRemaining <= 0.0f;
}

void CInpaneCup::HideMarks() {
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetVisible(0);
  m_pPoly[0].CMenuItemState::SetVisible(0);
}

void CInpaneCup::Refresh() {
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  if (!mgr || !IsAimingMode(mgr->m_nDispMode) || !g_pGameState) {
    HideMarks();
    return;
  }
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kSpriteRows[i].x + m_pSpriteOfs[i].x, kSpriteRows[i].y + m_pSpriteOfs[i].y);
  // Poly positions count from the middle of the 640 x 448 screen and sprite positions from its
  // upper left corner, hence the shift by half a screen.
  m_pPolyPos[0] = {kPolyRows[0].x - 320.0f, kPolyRows[0].y - 224.0f};
  PlaceCup();
}

void CInpaneCup::PlaceCup() {
  ICameraRound* round = GetCameraRound();
  InpaneScreenPoint s;
  if (!round || !InpaneProject(round->GetCupPoint(), &s)) {
    HideMarks();
    return;
  }
  // The marks stay while the cup is at most one cursor size beyond the screen's edge.
  if (s.z <= 0 || s.x + 32.0f < -320.0f || s.x - 32.0f > 320.0f || s.y + 16.0f < -224.0f ||
      s.y - 16.0f > 224.0f || g_pGameState->m_Round.m_ucShotInputFlag != 0) {
    HideMarks();
    return;
  }
  // Turns the centred x into a left edge for a 32 wide sprite: a cup at s.x = 0 gives 304, so the
  // icon spans 304 to 336 around the middle at 320.
  const float xs = s.x - 16.0f + 320.0f;
  m_pSprite[SPRITE_CUP].SetVisible(1);
  m_pSprite[SPRITE_CUP].SetPos(xs, 40.0f);
  PutHeight(xs + 16.0f, 20.0f);
  // Off the green the cursor sits at 52, right under the 12 high icon at 40. On a putt it starts
  // 28 above the cup point (224 - 28 = 196). The bob frame runs 0 to 29, half a sine wave, so the
  // cursor only dips: 0 at frame 0, 8 at frame 15 and nearly 0 again at 29, which makes the wrap
  // smooth. It never goes higher than 28.
  float y = 52.0f;
  if (g_pGameState->m_Round.m_nClubKind == kKindPutt)
    y = std::max(28.0f, s.y + 196.0f + 8.0f * std::sin(static_cast<float>(m_nBobFrame) * 0.10471976f));
  m_pSprite[SPRITE_CURSOR].SetVisible(1);
  m_pSprite[SPRITE_CURSOR].SetPos(xs, y);
}

void CInpaneCup::FormatHeight(char* out, int size, float d, bool putt) {
  out[0] = '\0';
  const SaveOptions& o = g_pGameState->m_SaveData.m_Options;
  // Whole metres without the sign; the tests below use it to tell heights under one metre, while
  // the printed number comes from the full d.
  const int n = std::abs(static_cast<int>(d));
  if (putt) {
    // Unit 1 switches to centimetres below one metre: 0.25 prints "+25.0c" and 1.5 prints "+1.5m".
    if (o.m_ucPuttUnit == 1) {
      if (n < 1)
        std::snprintf(out, size, "%+.1fc", d * 100.0f);
      else
        std::snprintf(out, size, "%+.1fm", d);
    } else if (o.m_ucPuttUnit == 2) {
      if (static_cast<float>(n) * kFeet < 0.01f)
        std::snprintf(out, size, "_");
      else
        std::snprintf(out, size, "%+.1ff", std::clamp(d * kFeet, -99.9f, 99.9f));
    }
    return;
  }
  if (o.m_ucShotUnit == 0) {
    // With n = 0 the product is 0 and "_" is printed. Otherwise 10.5 m becomes 11.48 and prints
    // "+11y"; 120 m is clamped to 99.9 and cut to "+99y", which keeps the number at two digits.
    if (static_cast<float>(n) * kYards < 1.0f)
      std::snprintf(out, size, "_");
    else
      std::snprintf(out, size, "%+dy", static_cast<int>(std::clamp(d * kYards, -99.9f, 99.9f)));
  } else if (o.m_ucShotUnit == 1) {
    if (n < 1)
      std::snprintf(out, size, "_");
    else
      std::snprintf(out, size, "%+dm", static_cast<int>(d));
  }
}

void CInpaneCup::PutHeight(float x, float y) {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  CMenuPoly& poly = m_pPoly[0];
  if (!round || !ball) {
    poly.CMenuItemState::SetVisible(0);
    return;
  }
  const Vector4 cup = round->GetCupPoint();
  float g = round->GetGroundHeight(cup.x, cup.z);
  // FLT_MAX stands for no ground found at that spot; the cup point's own height then takes its
  // place.
  if (g == FLT_MAX) g = cup.y;
  // Measures from the ball's lowest point, not its centre: ground at 10.0, centre at 8.02 and
  // radius 0.02 give 2.0.
  const float d = g - ball->m_vPosition.y + ball->m_fRadius;
  char text[32];
  FormatHeight(text, sizeof text, d, g_pGameState->m_Round.m_nClubKind == kKindPutt);
  poly.CMenuItemState::SetVisible(text[0] != '\0' ? 1 : 0);
  PutDigitText(&poly, x - 320.0f, y - 224.0f, text, 0, 1, 1.0f, 1, static_cast<unsigned>(kInpaneDepth));
}
