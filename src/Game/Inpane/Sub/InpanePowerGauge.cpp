// The power gauge pane: construction, loading, the open and close tween and the per-frame refresh.
#include "Game/Inpane/Sub/InpanePowerGauge.h"

#include <cstdio>

#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Builds the aiming gauge from two layout tables, loads its textures and stick model, and slides
// it in and out. Show attaches the nodes hidden and calls Open, which gives the items their
// starting offsets; Animate moves those offsets, and Refresh adds them to the table positions.
// Refresh then hides the sprites, polys and stick and turns back on what the display mode, the
// carry-only flag and the instant replay allow. The part updates it calls read the positions
// worked out at its start, so that order must stay.
constexpr float kIn = 10.0f, kOut = 0.0f, kFrames = 10.0f;

const MenuLayoutEntry kSpriteRows[CInpanePowerGauge::kSprites] = {
    {nullptr, 148, 408, 282, 16, 0.1f, kIn, kOut, kFrames, 0.0f, {0, 0, 0, 64}},
    {"Inpane_GaugeBack", 426, 384, 64, 64, 0.0f, kIn, kOut, kFrames, 0.0f, {255, 0, 0, 255}},
    {"Inpane_Gauge01", 144, 408, 289, 16, 0.1f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Gauge06", 144, 424, 316, 20, 0.1f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Gauge07", 426, 380, 64, 64, 0.1f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Flag", 144, 376, 16, 24, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_PowerShot", 484, 376, 25, 25, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
    {"Inpane_Accuracy_Poor", 404, 348, 128, 24, 3.0f, kIn, kOut, kFrames, 0.0f, {255, 255, 255, 255}},
};

// The counts ending the two profile rows fit its 20 samples: 40 strip vertices make 38 triangles,
// and 20 points make 19 lines. A change to the sample count has to reach these rows too.
const PolyLayoutEntry kPolyRows[CInpanePowerGauge::kPolys] = {
    {"Inpane_Bar", 148, 408, 270, 16, 0.05f, kIn, kOut, kFrames, 0.0f, 0xFFFF00FFu, 6, 1},
    {"Inpane_Font", 196, 428, 256, 64, 3.5f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6, 32},
    {nullptr, 148, 408, 250, 64, 0.05f, kIn, kOut, kFrames, 0.0f, 0xED4822FFu, 4, 38},
    {nullptr, 148, 408, 250, 64, 0.05f, kIn, kOut, kFrames, 0.0f, 0xED4822FFu, 2, 19},
    {"Inpane_Carry", 384, 408, 512, 32, 3.0f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 6, 8},
    {nullptr, 458, 412, 0, 0, 3.5f, kIn, kOut, kFrames, 0.0f, 0xFFFFFFFFu, 2, 32},
};

// The open and close slide (first component: down the screen).
constexpr float kSpriteSlide[CInpanePowerGauge::kSprites] = {150, 150, 150, 150, 150, 150, 150, 0};
// The trail has no slide of its own because UpdateStickTrail adds the offset of SPRITE_FRAME to
// its points.
constexpr float kPolySlide[CInpanePowerGauge::kPolys] = {150, 150, 150, 150, 150, 0};
constexpr float kStateSlide = -300.0f;

// UpdateShotKindIcon picks by index: sub-kinds 1 to 3 take entries 0 to 2, and club kind 1 takes
// entry 3.
const char* const kShotKindNames[4] = {"Inpane_Approach01", "Inpane_Approach02", "Inpane_Approach03",
                                       "Inpane_PowerShot"};
// The order follows the accuracy class, 0 for the first name to 4 for the last, since
// UpdateAccuracyMark uses the class as the index.
const char* const kAccuracyNames[5] = {"Inpane_Accuracy_Excellent", "Inpane_Accuracy_Great",
                                       "Inpane_Accuracy_Good", "Inpane_Accuracy_Bad", "Inpane_Accuracy_Poor"};

TexRecord* LoadNamed(const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.tm2", name);
  return Texture_Load(file, name);
}

}  // namespace

CInpaneCore* InpanePowerGauge_Make() { return GAME_NEW CInpanePowerGauge; }

CInpanePowerGauge::CInpanePowerGauge() { AllocItems(kSprites, 0, kPolys, 1); }

// Takes the nodes out of the scene before their textures and model go. The light is a member of
// this pane, so the model's pointer to it is cleared before Unload.
CInpanePowerGauge::~CInpanePowerGauge() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  m_StickModel.m_pAttachA = nullptr;
  m_StickModel.Unload();
  for (TexRecord* t : m_pShotKindTex) Texture_Release(t);
  for (TexRecord* t : m_pAccuracyTex) Texture_Release(t);
}

void CInpanePowerGauge::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  for (int i = 0; i < 4; ++i) m_pShotKindTex[i] = LoadNamed(kShotKindNames[i]);
  for (int i = 0; i < 5; ++i) m_pAccuracyTex[i] = LoadNamed(kAccuracyNames[i]);
  m_StickOffset.SetPos(0, 0);
  m_StickOffset2.SetPos(0, 0);
  // The stick model comes from the mounted archives, not from the HUD's pack.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  const char* folder = "inpane/model/stick/";
  const char* name = "stick_gradation4/stick_gradation4";
  char path[128];
  std::snprintf(path, sizeof path, "%s%s.gom", folder, name);
  m_StickModel.LoadByName(path);
  std::snprintf(path, sizeof path, "%s%s.anm", folder, name);
  m_StickModel.LoadWithTextures(path);
  // The current pack is shared by the whole file device, so it has to be put back once both model
  // files are loaded, or later loads would not look in the HUD's pack.
  g_FileDevice.m_pCurPack = pack;
  m_StickLight.m_bFlag[0] = 1;
  m_StickLight.m_Light[0].colour = Vector4{0.35f, 0.35f, 0.35f, 1.0f};
  m_StickLight.m_Light[0].vector = Vector4{1.0f, 0.0f, 0.0f, 1.0f};
  m_StickModel.m_pAttachA = &m_StickLight;
  m_StickModel.SetShown(0);
}

// Hide comes first so that a second Show does not attach nodes that still have a parent.
// Everything is attached invisible and stays so until Refresh decides what this frame shows.
void CInpanePowerGauge::Show() {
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
  for (int i = 0; i < kPolys; ++i) {
    m_RootNode.AddChild(&m_pPoly[i]);
    m_pPoly[i].CMenuItemState::SetVisible(0);
  }
  m_RootNode.AddChild(&m_StickOffset);
  m_StickOffset.AddChild(&m_StickModel);
  m_StickModel.SetShown(0);
  m_StickOffset.AddChild(&m_StickOffset2);
  UpdateStick();
  // UpdateStick turns the model on whenever there is a game state, so it has to be hidden again
  // here.
  m_StickModel.SetShown(0);
  m_FrontNode.Set(0, 0, 1);
  m_RootNode.AddChild(&m_FrontNode);
}

void CInpanePowerGauge::Hide() {
  DetachDrawNodes(kSprites, 0, kPolys);
  m_StickOffset.Detach();
  m_StickOffset2.Detach();
  m_StickModel.Detach();
  m_FrontNode.Detach();
}

// Puts colours, depths and timings back to the table values, undoing the alpha and colour changes
// of the last showing. Polys get no position here because Refresh works out m_pPolyPos itself.
void CInpanePowerGauge::ResetItems() {
  m_pStateOfs[0] = {kStateSlide, 0.0f};
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kSpriteRows[i];
    CMenuSprite& s = m_pSprite[i];
    s.SetPos(row.x, row.y);
    s.SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
    MenuItem_SetDepth(&s, row.depth);
    m_pSpriteOfs[i] = {kSpriteSlide[i], 0.0f};
    s.SetTiming(row.inStart, row.outStart, row.frames);
  }
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = {kPolySlide[i], 0.0f};
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

void CInpanePowerGauge::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nAccuracyPop = 0;
  for (int i = 0; i < kSprites; ++i) m_pSpriteTween[i] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  m_pStateTween[0] = 10;
  ResetItems();
}

// Restarts the frame count and the timings but leaves the offsets alone, so the slide out begins
// from wherever the items stand.
void CInpanePowerGauge::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(kIn, kOut, kFrames);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kFrames);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kFrames);
}

// Every item is stepped against the same m_nFrame and given the same offset that ResetItems used,
// so opening and closing share one path.
void CInpanePowerGauge::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], {kStateSlide, 0.0f}, m_nFrame, closing);
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], {kSpriteSlide[i], 0.0f}, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], {kPolySlide[i], 0.0f}, m_nFrame, closing);
}

// Done only when no state item, sprite or poly has time left; items with a zero slide are waited
// for as well.
bool CInpanePowerGauge::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kSprites; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

// The offset's components are crossed: x moves down the screen and y across. An offset of {150, 0}
// puts the dial of row (426, 380) at (426, 530).
void CInpanePowerGauge::PlaceSprites() {
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kSpriteRows[i].x + m_pSpriteOfs[i].y, kSpriteRows[i].y + m_pSpriteOfs[i].x);
}

bool CInpanePowerGauge::IsHiddenMode(int mode) {
  switch (mode) {
    case 0:
    case 3:
    case 7:
    case 8:
    case 10:
    case 12:
      return true;
    default:
      return false;
  }
}

void CInpanePowerGauge::Refresh() {
  PlaceSprites();
  for (int i = 0; i < kPolys; ++i) {
    // Poly positions are measured from the screen's centre, sprite positions from its corner. At
    // rest the bar's (148, 408) becomes (-172, 184).
    m_pPolyPos[i].x = kPolyRows[i].x + m_pPolyOfs[i].y - 320.0f;
    m_pPolyPos[i].y = kPolyRows[i].y + m_pPolyOfs[i].x - 224.0f;
  }
  // Runs before visibility is cleared, so what lasts from it is the band's shape, colour and
  // alpha. When the band is switched on further down, an alpha of 0 is what keeps it unseen.
  UpdateLieBand();
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetVisible(0);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
  m_StickModel.SetShown(0);
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  // The helpers below read the round through g_pGameState without testing it, so this return must
  // stay ahead of them.
  if (!mgr || IsHiddenMode(mgr->m_nDispMode) || !g_pGameState) return;
  if (m_bCarryOnly) {
    m_pPoly[POLY_CARRY].CMenuItemState::SetVisible(1);
    UpdateCarry();
  } else {
    // The lie band and the dial are left to the aiming parts below, so the instant replay shows
    // neither.
    for (int i = SPRITE_BACKING; i <= SPRITE_FLAG; ++i)
      if (i != SPRITE_LIE_BAND && i != SPRITE_DIAL) m_pSprite[i].SetVisible(1);
    // Visibility is set before the updates because UpdateProfile may hide the flag again when the
    // pin is out of reach.
    for (int i = POLY_BAR; i <= POLY_PROFILE_LINE; ++i) m_pPoly[i].CMenuItemState::SetVisible(1);
    UpdatePowerBar();
    UpdateProfile();
    UpdateScaleLabels();
  }
  // Both the carry-only and the full form reach this point; an instant replay stops here, with the
  // stick, accuracy mark, shot-kind icon and trail still hidden from above.
  if (g_pGameState->m_Round.m_ucInstantReplay) return;
  m_pSprite[SPRITE_LIE_BAND].SetVisible(1);
  m_pSprite[SPRITE_DIAL].SetVisible(1);
  m_pPoly[POLY_TRAIL].CMenuItemState::SetVisible(1);
  UpdateStick();
  UpdateAccuracyMark();
  UpdateShotKindIcon();
  UpdateStickTrail();
}
