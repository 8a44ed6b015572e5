// The hole pane: its items and the wind arrow, the slide in from both sides and the per-frame
// placing.
#include "Game/Inpane/Sub/InpaneHole.h"

#include "Game/GameData/GameState.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Slides a framed block in from the left and the wind data in from the right, then places both on
// each Refresh. Two offsets carry the motion: kLeftSlide for the sprite and the polys, kWindSlide
// for the state that the wind position follows. Open sets them to their slid-out values, Animate
// steps them, and Refresh adds them to the resting places. Show must run Open before it positions
// the arrow's node, since that position is taken from the state's offset.
constexpr float kIn = 10.0f, kOut = 0.0f, kFrames = 10.0f;
// The frame and the hole data come in from the left, the wind from the right.
constexpr InpaneVec2 kLeftSlide = {-200.0f, 0.0f};
// Both distances clear the screen: the wind starts at 600 + 200 = 800, beyond the 640 wide screen,
// and the 128 wide frame at 16 - 200 = -184, ending at -56.
constexpr InpaneVec2 kWindSlide = {200.0f, 0.0f};
constexpr float kWindX = 600.0f, kWindY = 48.0f;

const MenuLayoutEntry kFrameRow = {"Inpane_HoleFrameG", 16, 16, 128, 40, 3.0f, kIn, kOut, kFrames, 0.0f,
                                   {255, 255, 255, 255}};

const PolyLayoutEntry kPolyRows[CInpaneHole::kPolys] = {
    {"Inpane_Font", 120, 18, 256, 64, 4.0f, kIn, kOut, kFrames, 0.0f, 0xD9D9D9FFu, 6, 16},
    {"Inpane_HoleFont", 120, 18, 256, 16, 3.0f, kIn, kOut, kFrames, 0.0f, 0x000000FFu, 6, 16},
    {"Inpane_HoleFont2", 120, 18, 320, 32, 3.0f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6, 2},
};

}  // namespace

CInpaneCore* InpaneHole_Make() { return GAME_NEW CInpaneHole; }

CInpaneHole::CInpaneHole() { AllocItems(1, 0, kPolys, 1); }

// Nodes are detached first, then the textures are released and their slots nulled so that no stale
// pointer stays behind. The model's attachment is cleared before Unload, which therefore runs with
// none set.
CInpaneHole::~CInpaneHole() {
  Hide();
  Texture_Release(m_pSpriteTex[0]);
  m_pSpriteTex[0] = nullptr;
  for (int i = 0; i < kPolys; ++i) {
    Texture_Release(m_pPolyTex[i]);
    m_pPolyTex[i] = nullptr;
  }
  m_WindModel.m_pAttachA = nullptr;
  m_WindModel.Unload();
}

void CInpaneHole::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, &kFrameRow, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  m_WindOfsNode.SetPos(0, 0);
  m_WindEndNode.SetPos(0, 0);
  WindArrow_Load(m_WindModel);
}

void CInpaneHole::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(4000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  m_RootNode.AddChild(&m_pSprite[0]);
  m_pSprite[0].SetVisible(0);
  for (int i = 0; i < kPolys; ++i) {
    m_RootNode.AddChild(&m_pPoly[i]);
    m_pPoly[i].CMenuItemState::SetVisible(0);
  }
  // The arrow hangs under its own offset node, apart from the sprite and the polys, so moving that
  // node shifts the arrow alone.
  m_WindOfsNode.SetPriority(3000);
  m_RootNode.AddChild(&m_WindOfsNode);
  m_WindOfsNode.AddChild(&m_WindModel);
  m_WindModel.SetShown(0);
  m_WindOfsNode.AddChild(&m_WindEndNode);
  // The node's offset runs against the slide: right after Open the state is at +200 and this gives
  // -456, and at rest it gives -256.
  m_WindOfsNode.SetPos(static_cast<int>(-m_pStateOfs[0].x - 256.0f), 85);
}

// The three wind nodes are not covered by DetachDrawNodes and have to be detached by hand.
void CInpaneHole::Hide() {
  DetachDrawNodes(1, 0, kPolys);
  m_WindOfsNode.Detach();
  m_WindModel.Detach();
  m_WindEndNode.Detach();
}

void CInpaneHole::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_WindAnim = {};
  m_pSpriteTween[0] = 10;
  m_pStateTween[0] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  ResetSlides();
}

// Offsets and timers are reset together; a fresh timer with an old offset would start the slide
// from the wrong place.
void CInpaneHole::ResetSlides() {
  m_pStateOfs[0] = kWindSlide;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  PlaceFrame(0);
  m_pSpriteOfs[0] = kLeftSlide;
  m_pSprite[0].SetTiming(kFrameRow.inStart, kFrameRow.outStart, kFrameRow.frames);
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = kLeftSlide;
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

// Only 0 is valid for i, as the constructor allocates one sprite; the row is the same whatever i
// is.
void CInpaneHole::PlaceFrame(std::int16_t i) {
  CMenuSprite& s = m_pSprite[i];
  s.SetPos(kFrameRow.x, kFrameRow.y);
  s.SetColor(CColor(static_cast<int>(kFrameRow.color[0]), kFrameRow.color[1], kFrameRow.color[2],
                    kFrameRow.color[3]));
  MenuItem_SetDepth(&s, kFrameRow.depth);
}

void CInpaneHole::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  m_pSprite[0].SetTiming(kFrameRow.inStart, kFrameRow.outStart, kFrameRow.frames);
  for (int i = 0; i < kPolys; ++i)
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
}

void CInpaneHole::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kWindSlide, m_nFrame, closing);
  StepTween(m_pSprite[0], m_pSpriteTween[0], m_pSpriteOfs[0], kLeftSlide, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], kLeftSlide, m_nFrame, closing);
}

bool CInpaneHole::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f || m_pSprite[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

// Sprites take corner-based coordinates, while state and poly positions are shifted by half a
// screen. At rest the wind lands at 600 - 320 = 280 and 48 - 224 = -176. Without a game state the
// arrow and the texts are not updated, but the items are still placed and shown.
void CInpaneHole::Refresh() {
  m_pStatePos[0] = {kWindX + m_pStateOfs[0].x - 320.0f, kWindY + m_pStateOfs[0].y - 224.0f};
  m_pSprite[0].SetPos(kFrameRow.x + m_pSpriteOfs[0].x, kFrameRow.y + m_pSpriteOfs[0].y);
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kPolyRows[i].x + m_pPolyOfs[i].x - 320.0f, kPolyRows[i].y + m_pPolyOfs[i].y - 224.0f};
  if (g_pGameState) {
    UpdateWindArrow();
    UpdateTexts();
  }
  m_pSprite[0].SetVisible(1);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(1);
}
