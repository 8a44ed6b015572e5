// The remaining distance pane.
#include "Game/Inpane/Sub/InpaneRemain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/GameCamera.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/Sub/InpaneLetters.h"
#include "Game/Layout/ResultLayout.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Draws a box with the pictures for the ball's lie and the remaining distance, either beside the
// ball's point on the screen or docked low in the middle. Load fetches the textures for the whole
// range of lies up front. Show attaches the draw nodes after Open has reset the state, and Refresh
// then hides the pieces and lets DrawBox choose the side, place the sprites and write the text.
// The delay, the side and the measured distance persist between frames, so a new showing depends
// on Open clearing them.
const MenuLayoutEntry kSpriteRows[CInpaneRemain::kSprites] = {
    {"Inpane_RemainFrameBottom", 0, -23, 184, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_RemainFrameCenter", 0, -54, 184, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_RemainStr01", 0, -54, 184, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_RemainTop01", 0, -76, 184, 24, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"Inpane_RemainArrow", -16, 0, 16, 16, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
};
const PolyLayoutEntry kPolyRows[1] = {
    {"Inpane_RemainFont", 176, -20, 256, 64, 3.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 6, 8},
};
// Animate gives this offset to the state item alone. The sprites and the text get a zero offset,
// so they run their timings without moving.
constexpr InpaneVec2 kStateSlide = {-300, 0};

// The dot lies in the gap between 0 and 1: 19 + 7 = 26, where 1 begins. The set needs no blank,
// because "%3.1f" of a value from zero up has at least three characters ("0.0") and is never
// padded.
const SpriteGlyph kRemainFont[14] = {
    {'0', 0, 0, 19, 26},   {'1', 26, 0, 11, 26},  {'2', 38, 0, 19, 26},  {'3', 57, 0, 19, 26},
    {'4', 76, 0, 19, 26},  {'5', 95, 0, 19, 26},  {'6', 114, 0, 19, 26}, {'7', 133, 0, 19, 26},
    {'8', 152, 0, 19, 26}, {'9', 171, 0, 19, 26}, {'y', 190, 0, 19, 26}, {'m', 209, 0, 22, 26},
    {'f', 233, 0, 20, 26}, {'.', 19, 0, 7, 26},
};
// The 14 repeats the number of rows in kRemainFont and has to follow it when a glyph is added.
constexpr SpriteFontStyle kRemainStyle = {kRemainFont, 14, 19.0f, 0.0f, true};

constexpr int kLieHidden = 19;
constexpr int kCameraCup = 26;
constexpr int kClubKindPutt = 3;
constexpr int kFaceGreen = 2;
constexpr int kButtonA = 5, kButtonB = 7;

TexRecord* LoadNamed(const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.tm2", name);
  return Texture_Load(file, name);
}

}  // namespace

CInpaneCore* InpaneRemain_Make() { return GAME_NEW CInpaneRemain; }

CInpaneRemain::CInpaneRemain() { AllocItems(kSprites, 0, 1, 1); }

// Hide takes the nodes out of the drawing before their textures go. The lie textures need their
// own loops because the sprites borrow them in SetLieTextures, while ReleaseItemTextures is given
// the counts of the pane's own sprites and poly.
CInpaneRemain::~CInpaneRemain() {
  Hide();
  ReleaseItemTextures(kSprites, 1);
  for (TexRecord* t : m_pTopTex) Texture_Release(t);
  for (TexRecord* t : m_pStrTex) Texture_Release(t);
}

void CInpaneRemain::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, 1);
  char name[32];
  // The files count from 1 and the arrays from 0, so index 0 holds "Inpane_RemainTop01" and index
  // 12 holds "Inpane_RemainTop13".
  for (int i = 0; i < kLies; ++i) {
    std::snprintf(name, sizeof name, "Inpane_RemainTop%02d", i + 1);
    m_pTopTex[i] = LoadNamed(name);
    std::snprintf(name, sizeof name, "Inpane_RemainStr%02d", i + 1);
    m_pStrTex[i] = LoadNamed(name);
  }
}

void CInpaneRemain::Show() {
  // Hide has to come before Open: it sets m_nShown to 60, which IsDone reads as finished, and Open
  // puts it back to 0.
  Hide();
  Open();
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_RootNode.AddChild(&m_pPoly[0]);
}

void CInpaneRemain::Hide() {
  DetachDrawNodes(kSprites, 0, 1);
  // 60 is the value IsDone waits for, so a hidden pane counts as finished to anyone polling it.
  m_nShown = 60;
}

void CInpaneRemain::ResetSprite(int i) {
  const MenuLayoutEntry& row = kSpriteRows[i];
  m_pSprite[i].SetPos(row.x, row.y);
  m_pSprite[i].SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
  MenuItem_SetDepth(&m_pSprite[i], row.depth);
}

void CInpaneRemain::Open() {
  m_nSide = SIDE_UNDECIDED;
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nShown = 0;
  m_nDelay = 0;
  // -1 marks the distance as not yet measured, and DrawDistance fills it in once for the showing.
  m_fDistance = -1.0f;
  m_pStateTween[0] = m_pPolyTween[0] = 10;
  m_pStateOfs[0] = kStateSlide;
  m_pState[0].SetTiming(0, 0, 0);
  m_pPolyOfs[0] = {};
  m_pPoly[0].SetTiming(0, 0, 0);
  for (int i = 0; i < kSprites; ++i) {
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = {};
    m_pSprite[i].SetTiming(0, 0, 0);
    ResetSprite(i);
  }
}

void CInpaneRemain::OpenTick() {
  // A fresh press in the first half skips ahead and also ends the delay before the box appears.
  // Pressed at 12, the count goes to 30 and then 31, leaving 29 more ticks until 60.
  if ((GetPadButtonFrames(kButtonB) == 1 || GetPadButtonFrames(kButtonA) == 1) && m_nShown < 30) {
    m_nShown = 30;
    m_nDelay = 30;
  }
  m_nShown = std::min(m_nShown + 1, 60);
}

// Restarts the timings for the way out but leaves the measured distance and a docked side as they
// are, so the box does not change its number while closing.
void CInpaneRemain::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(0, 0, 0);
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetTiming(0, 0, 0);
  m_pPoly[0].SetTiming(0, 0, 0);
}

void CInpaneRemain::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kStateSlide, m_nFrame, closing);
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], {}, m_nFrame, closing);
  StepTween(m_pPoly[0], m_pPolyTween[0], m_pPolyOfs[0], {}, m_nFrame, closing);
}

// One item with time left is enough to hold the pane in its opening or closing step.
bool CInpaneRemain::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f || m_pPoly[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kSprites; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  return true;
}

void CInpaneRemain::Refresh() {
  m_pStatePos[0] = {m_pStateOfs[0].x - 320.0f, m_pStateOfs[0].y - 224.0f};
  m_pPolyPos[0] = {kPolyRows[0].x + m_pPolyOfs[0].x - 320.0f, kPolyRows[0].y + m_pPolyOfs[0].y - 224.0f};
  // The pieces are hidden first because DrawBox can return early during the delay, which would
  // otherwise leave the last frame's box standing.
  for (int i = SPRITE_BOTTOM; i <= SPRITE_HEADER; ++i) m_pSprite[i].SetVisible(0);
  m_pPoly[0].CMenuItemState::SetVisible(0);
  DrawBox();
}

bool CInpaneRemain::BallPoint(float* bx, float* by, int* w) const {
  ICameraRound* round = GetCameraRound();
  CBall* ball = round ? round->GetBall() : nullptr;
  CCamera* camera = round ? round->GetCurrentCamera() : nullptr;
  if (!ball || !camera) return false;
  IntVector4 out;
  // The results carry 16 steps per unit around a centre of 2048, so an x of 33408 gives 2088 -
  // 2048 = 40. The y is divided by 8 instead, which doubles its scale: 33568 gives 800 / 8 = 100.
  VecRotTransPers(out, camera->m_mWorldScreen, ball->m_vPosition, 0);
  *bx = static_cast<float>(out[0]) / 16.0f - 2048.0f;
  *by = static_cast<float>(out[1] - 32768) / 8.0f;
  *w = out[3];
  return true;
}

// The w test covers a ball behind the camera, whose x and y could still fall inside the limits.
// The split is at -160 and not at the centre: -160 still gives the left side, -161 the right.
int CInpaneRemain::SideFor(float bx, float by, int w) {
  if (w <= 0 || by < -200.0f || by > 200.0f || bx < -320.0f || bx > 320.0f) return SIDE_DOCKED;
  return bx >= -160.0f ? SIDE_LEFT : SIDE_RIGHT;
}

void CInpaneRemain::UpdateSide() {
  if (m_nDelay < 30) ++m_nDelay;
  // Docking is final until Open, even when it happens during the delay. Left and right are chosen
  // anew on each call and can swap as the ball or camera moves.
  if (m_nSide != SIDE_DOCKED) {
    float bx = 0, by = 0;
    int w = 0;
    // Without a ball or a camera there is nothing to hang the box beside.
    m_nSide = BallPoint(&bx, &by, &w) ? SideFor(bx, by, w) : SIDE_DOCKED;
  }
  ICameraRound* round = GetCameraRound();
  // This check comes last so that the cup camera overrides a side just chosen from the ball's
  // point.
  if (round && CGameCamera::IdOf(round->GetCurrentCamera()) == kCameraCup) m_nSide = SIDE_DOCKED;
}

// Folds the lies onto the 13 pictures, so the result can index both texture arrays. Lies 11 to 14
// share index 6, for example, and a value without a case, negative ones included, gets index 8.
int CInpaneRemain::LieTexIndex(int lie) {
  switch (lie) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    case 8:
      return 3;
    case 7:
      return 4;
    case 9:
    case 10:
      return 5;
    case 11:
    case 12:
    case 13:
    case 14:
      return 6;
    case 15:
      return 7;
    case 20:
      return 10;
    case 21:
      return 9;
    case 22:
      return 12;
    case 23:
      return 11;
    default:
      return 8;
  }
}

// This is more than a getter, since the hidden lie takes the pane down from here. It still returns
// a usable index (8 for lie 19), because DrawBox carries on with its frame afterwards. Without a
// game state the lie counts as 0.
int CInpaneRemain::GetLieTexIndex() {
  const int lie =
      g_pGameState ? MasterData::MapAttributeToLie(g_pGameState->m_Round.GetCurrentPlayer().m_nAttribute) : 0;
  if (lie == kLieHidden) {
    m_nShown = 60;
    Hide();
  }
  return LieTexIndex(lie);
}

void CInpaneRemain::SetLieTextures() {
  const int k = GetLieTexIndex();
  const int sprites[2] = {SPRITE_NAME, SPRITE_HEADER};
  TexRecord* textures[2] = {m_pStrTex[k], m_pTopTex[k]};
  for (int j = 0; j < 2; ++j) {
    CMenuSprite& s = m_pSprite[sprites[j]];
    s.SetTexture(textures[j]);
    // The sprite's own size of the picture from its top-left, upright as every sprite's rectangle.
    const float first[2] = {0.0f, 0.0f};
    // The picture may be larger than the sprite, so only its share is mapped: a 184 wide sprite on
    // a 256 wide texture ends at u = 0.71875.
    const float second[2] = {kSpriteRows[sprites[j]].width / TexWidth(textures[j]),
                             kSpriteRows[sprites[j]].height / TexHeight(textures[j])};
    s.SetUVRect(first, second);
  }
}

void CInpaneRemain::DrawBox() {
  UpdateSide();
  // A docked box appears at once, while one beside the ball waits until UpdateSide has counted the
  // delay to 30.
  if (m_nSide != SIDE_DOCKED && m_nDelay < 30) return;
  float bx = 0, by = 0;
  int w = 0;
  // The result can be ignored: when there is no point, UpdateSide has already docked the box, and
  // that case does not read bx or by.
  BallPoint(&bx, &by, &w);
  by += 16.0f;
  SetLieTextures();
  float X = 0, Y = 0;
  CMenuSprite& arrow = m_pSprite[SPRITE_ARROW];
  switch (m_nSide) {
    case SIDE_DOCKED:
      // 228 plus half the box width of 184 is 320, the middle of a 640 wide screen.
      X = 228;
      Y = 320;
      arrow.SetVisible(0);
      break;
    case SIDE_LEFT: {
      // For a ball at the centre (bx = 0) the box runs from 120 to 304, which ends 16 short of the
      // middle at 320. The right side begins at 336, 16 past it.
      X = bx + 120;
      Y = by + 192;
      arrow.SetPos(X + 174, Y + 2);
      const float uv[4][2] = {{0.05f, 0.05f}, {0.05f, 1.0f}, {1.0f, 0.05f}, {1.0f, 1.0f}};
      for (int c = 0; c < 4; ++c) arrow.SetUV(c, uv[c]);
      arrow.SetVisible(1);
      break;
    }
    case SIDE_RIGHT: {
      X = bx + 336;
      Y = by + 192;
      arrow.SetPos(X - 8, Y + 2);
      // Only the u values are swapped against the left case, which mirrors the arrow so that one
      // picture serves both sides.
      const float uv[4][2] = {{1.0f, 0.05f}, {1.0f, 1.0f}, {0.05f, 0.05f}, {0.05f, 1.0f}};
      for (int c = 0; c < 4; ++c) arrow.SetUV(c, uv[c]);
      arrow.SetVisible(1);
      break;
    }
    default:
      for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetVisible(0);
      return;
  }
  for (int i = SPRITE_BOTTOM; i <= SPRITE_HEADER; ++i) {
    const float x = kSpriteRows[i].x;
    m_pSprite[i].SetPos(m_nSide == SIDE_LEFT ? X - x / 2 : X + x, Y + kSpriteRows[i].y);
    m_pSprite[i].SetVisible(1);
  }
  DrawDistance(X + 176, Y - 20);
}

// Height is ignored, so this is the distance over the ground. The last decimal is cut, not
// rounded: 123.47 becomes 1234 tenths and then 123.4. Exactly 1000 passes the limit unchanged.
float CInpaneRemain::MeasureDistance(const Vector4& pin, const Vector4& ball) {
  const float dx = pin.x - ball.x, dz = pin.z - ball.z;
  float d = std::sqrt(dx * dx + dz * dz);
  if (d > 1000.0f) d = 999.0f;
  return static_cast<float>(static_cast<int>(d * 10.0f)) * 0.1f;
}

// The two options number their units differently: metres are 1 in both, but yards are 0 for shots
// and feet are 2 for putts. 100 metres reads "109.4y" and 5 metres "16.4f". The text is emptied
// first, so an option value without a case leaves nothing to draw.
void CInpaneRemain::FormatDistance(char* out, int size, float metres, bool shortUnit) {
  const auto n = static_cast<std::size_t>(size);
  out[0] = '\0';
  if (!g_pGameState) return;
  const auto& options = g_pGameState->m_SaveData.m_Options;
  if (shortUnit) {
    if (options.m_ucPuttUnit == 1) std::snprintf(out, n, "%3.1fm", metres);
    if (options.m_ucPuttUnit == 2) std::snprintf(out, n, "%3.1ff", metres * 3.28084f);
  } else {
    if (options.m_ucShotUnit == 0) std::snprintf(out, n, "%3.1fy", metres * 1.0936133f);
    if (options.m_ucShotUnit == 1) std::snprintf(out, n, "%3.1fm", metres);
  }
}

void CInpaneRemain::DrawDistance(float x, float y) {
  x -= 320.0f;
  y -= 224.0f;
  ICameraRound* round = GetCameraRound();
  CBall* ball = round ? round->GetBall() : nullptr;
  // The exact comparison works because -1 is only ever assigned as it stands and a measured
  // distance is never negative. Without a ball the mark remains, the text shows zero, and the next
  // draw tries again.
  if (m_fDistance == -1.0f && ball) m_fDistance = MeasureDistance(round->GetCupPoint(), ball->m_vPosition);
  // Either the putter in hand or a ball lying on the green is enough to switch to the putting
  // unit.
  const bool shortUnit = (g_pGameState && g_pGameState->m_Round.m_nClubKind == kClubKindPutt) ||
                         (ball && ball->m_nSurfaceAttribute == kFaceGreen);
  char text[24];
  FormatDistance(text, sizeof text, std::max(m_fDistance, 0.0f), shortUnit);
  m_pPoly[0].CMenuItemState::SetVisible(1);
  PutRemainText(&m_pPoly[0], x, y, text, 0, 2, 1.1f, 0);
}

int CInpaneRemain::PutRemainText(CMenuPoly* poly, float x, float y, const char* text, int first, int align,
                                 float scale, int fixedOne) {
  return PutSpriteText(poly, kRemainStyle, x, y, text, first, align, scale, fixedOne);
}
