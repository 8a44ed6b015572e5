// The lie pane: its items and models, loading, the open and close slide from the right and the
// per-frame refresh.
#include "Game/Inpane/Sub/InpaneBall.h"

#include <algorithm>
#include <cstdio>

#include "Game/Course/CourseRound.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

constexpr float kIn = 10.0f, kOut = 0.0f, kFrames = 10.0f;
// Starting offset to the right of the layout place: the frame's x of 496 begins at 696 and slides
// back to 496.
constexpr float kSlide = 200.0f;
constexpr float kStateSlide = -300.0f;
constexpr int kTrainingMode = 9;

const MenuLayoutEntry kSpriteRows[CInpaneBall::kSprites] = {
    {"Inpane_ParamFrame", 496, 408, 128, 32, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Impact", 544, 348, 32, 32, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_ImpactSub", 544, 348, 32, 32, 3.0f, kIn, kOut, kFrames, 0.0f, {237, 72, 34, 255}},
};

// Rows are indexed by poly number. The fan, in the second row, has no texture; packed colours keep
// alpha in the lowest byte, so 0xED4822FF equals the 237, 72, 34, 255 of Inpane_ImpactSub.
const PolyLayoutEntry kPolyRows[CInpaneBall::kPolys] = {
    {"Inpane_ClubFont", 560, 416, 384, 16, 3.0f, kIn, kOut, kFrames, 0.0f, 0x000000FFu, 6, 7},
    {nullptr, 560, 350, 48, 64, 0.0f, kIn, kOut, kFrames, 0.0f, 0xED4822FFu, 4, 1},
};

const char* const kLieNames[CInpaneBall::kLieModels] = {
    "green_01.gom",   "green_02.gom",   "fairway_01.gom", "fairway_02.gom", "fairway_03.gom",
    "fairway_04.gom", "fairway_05.gom", "rough_01.gom",   "rough_02.gom",   "rough_03.gom",
    "rough_04.gom",   "bunker_01.gom",  "bunker_02.gom",  "bunker_03.gom",  "bunker_04.gom",
    "board_01.gom",   "etc_01.gom",     "etc_02.gom",     "ice_01.gom",     "snow_01.gom"};

// Turns a lie number into an index in kLieNames. Lies can share a model: 0, 1 and 4 all give 2,
// fairway_01.gom, while lie 2 gives 0, green_01.gom.
const int kLieModelOf[CInpaneBall::kLieKinds] = {2,  2,  0,  1,  2,  3,  4,  7,  8,  9,  10, 11,
                                                 12, 13, 14, 16, 17, 17, 15, 16, 16, 16, 19, 18};

// Null without a course round. Load stores that null as it is, and Show fills in the light once
// there is one.
CSceneNode* LightZero() {
  ICourseRound* round = GetCourseRound();
  return round ? round->GetLightNode(0) : nullptr;
}

// Reads the game state unchecked; Load calls it only for players below m_nBallModels, which is 0
// without a game state.
int BallItemOf(int player) { return g_pGameState->m_aPlayer[player].m_asItem[1]; }

}  // namespace

CInpaneCore* InpaneBall_Make() { return GAME_NEW CInpaneBall; }

int CInpaneBall::LieModelOf(int lie) { return lie >= 0 && lie < kLieKinds ? kLieModelOf[lie] : -1; }

const char* CInpaneBall::LieModelName(int model) {
  return model >= 0 && model < kLieModels ? kLieNames[model] : nullptr;
}

CInpaneBall::CInpaneBall() {
  AllocItems(kSprites, 0, kPolys, 1);
  m_pCurLieModel = &m_LieModel[0];
  MatUnit(m_LieMatrix);
}

// Hide comes first so that the models are out of the scene tree before they are unloaded. The
// light is borrowed from the course round, so the pointers to it are only cleared.
CInpaneBall::~CInpaneBall() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  for (CModelNode& m : m_LieModel) {
    m.m_pAttachA = nullptr;
    m.Unload();
  }
  m_TeeModel.m_pAttachA = nullptr;
  m_TeeModel.Unload();
  for (CModelNodeEx& m : m_BallModel) {
    m.m_pAttachA = nullptr;
    m.Unload();
  }
}

// The item number becomes its master-data code, padded to three digits: code 7 gives
// item/ball_lai/007_1500.gom. The caller clears the current pack beforehand, as Load and Reload
// do, and the model is left hidden.
void CInpaneBall::LoadBall(int slot, int item) {
  char path[64];
  std::snprintf(path, sizeof path, "item/ball_lai/%03d_1500.gom", MasterData::GetItemCode(item));
  m_BallModel[slot].LoadByName(path);
  m_BallModel[slot].m_pAttachA = LightZero();
  m_BallModel[slot].SetShown(0);
}

void CInpaneBall::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  // The fan is opaque at its tip and clear at its two upper corners.
  m_pPoly[POLY_FAN].SetColor32(0, 0x8E0B0700u);
  m_pPoly[POLY_FAN].SetColor32(1, 0x8E0B07FFu);
  m_pPoly[POLY_FAN].SetColor32(2, 0x8E0B0700u);
  // The models come from the mounted archives, not from the display's pack.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  // LoadBall relies on this too. The saved pack is put back after the last model, so that later
  // loads see it again.
  g_FileDevice.m_pCurPack = nullptr;
  for (COffsetNode* n :
       {&m_LieOffset, &m_LieOffset2, &m_TeeOffset, &m_TeeOffset2, &m_BallOffset, &m_BallOffset2})
    n->SetPos(0, 0);
  CSceneNode* light = LightZero();
  for (int i = 0; i < kLieModels; ++i) {
    m_LieModel[i].LoadFromFolder("inpane/model/lai/", kLieNames[i]);
    m_LieModel[i].m_pAttachA = light;
    m_LieModel[i].SetShown(0);
  }
  m_TeeModel.LoadByName("inpane/model/tee/tee.gom");
  m_TeeModel.m_pAttachA = light;
  m_TeeModel.SetShown(0);
  m_nBallModels = g_pGameState ? std::min<int>(g_pGameState->m_Round.m_ucPlayerCount, kBalls) : 0;
  for (int p = 0; p < m_nBallModels; ++p) LoadBall(p, BallItemOf(p));
  g_FileDevice.m_pCurPack = pack;
  if (g_pGameState) m_nBallItem = g_pGameState->m_Round.GetCurrentPlayer().m_asItem[1];
}

// Exchanges the ball model in slot 0, but only in game mode 9 and only when the current player's
// ball item differs from the one remembered in m_nBallItem.
void CInpaneBall::Reload() {
  if (!g_pGameState || g_pGameState->m_Round.m_nGameMode != kTrainingMode) return;
  const int item = g_pGameState->m_Round.GetCurrentPlayer().m_asItem[1];
  if (item == m_nBallItem) return;
  // Both nodes come off before the unload and go back at the end in the order Show uses, the ball
  // before m_BallOffset2.
  m_BallModel[0].Detach();
  m_BallOffset2.Detach();
  m_nBallItem = item;
  m_BallModel[0].m_pAttachA = nullptr;
  m_BallModel[0].Unload();
  CPackDir* pack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  LoadBall(0, item);
  g_FileDevice.m_pCurPack = pack;
  m_BallOffset.AddChild(&m_BallModel[0]);
  m_BallOffset.AddChild(&m_BallOffset2);
}

// Links the whole node tree anew. Hide first unlinks what an earlier Show left, so a repeated call
// starts from loose nodes; Open must run before the models are placed, because their x is derived
// from an offset it resets.
void CInpaneBall::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(4000);
  m_RootNode.Set(0, 1, 2);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) {
    m_RootNode.AddChild(&m_pSprite[i]);
    m_pSprite[i].SetVisible(0);
  }
  // Each poly keeps the draw order of its layout depth: the percentage comes after the frame of the
  // same depth it is printed on (the sprites' depth orders them too), the fan under everything.
  for (int i = 0; i < kPolys; ++i) {
    m_RootNode.AddChild(&m_pPoly[i]);
    m_pPoly[i].CMenuItemState::SetVisible(0);
  }
  CSceneNode* light = LightZero();
  m_RootNode.AddChild(&m_LieOffset);
  for (CModelNode& m : m_LieModel) {
    // The light is looked up again because Load may have found none; a null here keeps the earlier
    // pointer.
    if (light) m.m_pAttachA = light;
    m_LieOffset.AddChild(&m);
  }
  m_LieOffset.AddChild(&m_LieOffset2);
  m_RootNode.AddChild(&m_TeeOffset);
  if (light) m_TeeModel.m_pAttachA = light;
  m_TeeOffset.AddChild(&m_TeeModel);
  m_TeeOffset.AddChild(&m_TeeOffset2);
  m_RootNode.AddChild(&m_BallOffset);
  for (int p = 0; p < m_nBallModels; ++p) {
    if (light) m_BallModel[p].m_pAttachA = light;
    m_BallOffset.AddChild(&m_BallModel[p]);
  }
  m_BallOffset.AddChild(&m_BallOffset2);
  // The models' x is the negative of the percentage's, which is 240 plus its slide offset,
  // measured from x 320. Open has just set that offset to 200, so the models start at -440; with
  // offset 0 the same sum gives -240.
  const int x = static_cast<int>(-m_pPolyOfs[POLY_PERCENT].x - 240.0f);
  m_LieOffset.SetPos(x, -72);
  m_TeeOffset.SetPos(x, -82);
  m_BallOffset.SetPos(x, -70);
  m_FrontNode.Set(0, 0, 1);
  m_RootNode.AddChild(&m_FrontNode);
}

// Takes the nodes out of the tree but keeps the models loaded, so Show can link them again without
// Load.
void CInpaneBall::Hide() {
  DetachDrawNodes(kSprites, 0, kPolys);
  for (CModelNode& m : m_LieModel) m.Detach();
  m_TeeModel.Detach();
  for (CModelNodeEx& m : m_BallModel) m.Detach();
  for (COffsetNode* n :
       {&m_LieOffset, &m_LieOffset2, &m_TeeOffset, &m_TeeOffset2, &m_BallOffset, &m_BallOffset2})
    n->Detach();
  m_FrontNode.Detach();
}

// Puts the items at the start of the opening slide. Sprites also get their resting place, colour
// and depth; polys need only offset and timing, since Refresh derives their position from the row.
void CInpaneBall::ResetItems() {
  m_pStateOfs[0] = {kStateSlide, 0.0f};
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kSpriteRows[i];
    CMenuSprite& s = m_pSprite[i];
    s.SetPos(row.x, row.y);
    s.SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
    MenuItem_SetDepth(&s, row.depth);
    m_pSpriteOfs[i] = {kSlide, 0.0f};
    s.SetTiming(row.inStart, row.outStart, row.frames);
  }
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = {kSlide, 0.0f};
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

void CInpaneBall::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nRingFrame = 0;
  for (int i = 0; i < kSprites; ++i) m_pSpriteTween[i] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  m_pStateTween[0] = 10;
  ResetItems();
}

// Rewinds the frame count and timings but leaves the offsets and m_nState as they stand; the
// direction of the slide comes from the flag given to Animate.
void CInpaneBall::Close() {
  m_nFrame = 0;
  m_nRingFrame = 0;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kFrames);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kFrames);
}

// The far offsets passed here have to match those set in ResetItems, where the opening slide
// begins.
void CInpaneBall::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], {kStateSlide, 0.0f}, m_nFrame, closing);
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], {kSlide, 0.0f}, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], {kSlide, 0.0f}, m_nFrame, closing);
}

bool CInpaneBall::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kSprites; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

void CInpaneBall::PlaceFrame() {
  const MenuLayoutEntry& row = kSpriteRows[SPRITE_FRAME];
  m_pSprite[SPRITE_FRAME].SetPos(row.x + m_pSpriteOfs[SPRITE_FRAME].x, row.y + m_pSpriteOfs[SPRITE_FRAME].y);
}

void CInpaneBall::Refresh() {
  PlaceFrame();
  // Poly positions are measured from the point 320, 224, unlike the sprites' coordinates: the
  // percentage rests at 240, 192 and starts its opening slide at 440, 192.
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kPolyRows[i].x + m_pPolyOfs[i].x - 320.0f, kPolyRows[i].y + m_pPolyOfs[i].y - 224.0f};
  // Without a game state the positions still follow the slide, but the frame sprite is not
  // switched on.
  if (!g_pGameState) return;
  UpdateLieModels();
  UpdateImpact();
  UpdatePercent();
  UpdateFan();
  m_pSprite[SPRITE_FRAME].SetVisible(1);
}
