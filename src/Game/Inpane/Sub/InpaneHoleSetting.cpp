// The hole settings: items, the arrow's nodes, the opening that waits for the picture loader and the
// closing that either switches the page or ends the pane.
#include "Game/Inpane/Sub/InpaneHoleSetting.h"

#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/InpaneRound.h"
#include "Game/Inpane/Sub/InpaneHoleSettingLayout.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Game/Inpane/Sub/InpaneTrainingShot.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

// Runs the life of a two-page settings pane. Show copies the current round and hole into members
// once, and those copies are what the pages then work on. Open resets only the animation side and
// leaves page, cursors and copied values alone, which is why ClosingStep can call it again to
// bring the pane back with the other page. m_bQuit separates the two endings: Open clears it, so a
// closing counts as a page switch unless it is set afterwards. m_nMessage is -1 while the pane is
// out of use and 0 once opened.
CInpaneCore* InpaneHoleSetting_Make() { return GAME_NEW CInpaneHoleSetting; }

CInpaneHoleSetting::CInpaneHoleSetting() {
  m_nArchive = INPANE_ARC_TRAINING;
  AllocItems(kSprites, 1, kPolys, 1);
  m_nMessage = -1;
  InpaneTraining_RestartPulse(m_Fader);
}

CInpaneHoleSetting::~CInpaneHoleSetting() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  m_WindModel.m_pAttachA = nullptr;
  m_WindModel.Unload();
}

// Starts at k = 1, so the present course is not tested. The second addition and remainder are
// needed because C++ keeps the sign: with seven courses, going back from 0 gives -1, then 6.
int CInpaneHoleSetting::StepCourse(int course, int dir) {
  // Bounded: with no other open course the search would never end.
  for (int k = 1; k < kHoleSettingCourses; ++k) {
    const int c = ((course + dir * k) % kHoleSettingCourses + kHoleSettingCourses) % kHoleSettingCourses;
    if (CSaveData::IsCourseOpen(c)) return c;
  }
  return course;
}

// Expects -180 to 180. Rounding comes before the wrap test because it can reach the full circle:
// 179.97 becomes 359.97, rounds to 360.0 and is shown as 0.0.
float CInpaneHoleSetting::ShownDirection(float degrees) {
  const float shown = std::floor((degrees + 180.0f) * 10.0f + 0.5f) / 10.0f;
  return shown >= 360.0f ? 0.0f : shown;
}

void CInpaneHoleSetting::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kHoleSettingSprites, 0, kSprites);
  SetupTexts(m_pText, &kHoleSettingText, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kHoleSettingPolys, 0, kPolys);
  m_ArrowBase.SetPos(0, 0);
  m_ArrowSub.SetPos(0, 0);
  WindArrow_Load(m_WindModel);
}

// The change flag is cleared here and not in Open, so it survives a page switch. Without a game
// state the members keep their earlier values.
void CInpaneHoleSetting::Show() {
  Hide();
  Open();
  if (g_pGameState) {
    const CRoundState& round = g_pGameState->m_Round;
    m_nCourse = round.m_ucCourse;
    m_nHole = round.m_ucHole % 18;
    m_nSituation = round.m_ucCourseVariant;
    m_nTee = round.m_ucTeeChoice;
    const HoleInfo& hole = *g_pGameState->GetCurrentHoleInfo();
    // Radians become degrees here, so m_fWindDir differs in unit from the hole's own field: 1.5708
    // is kept as about 90.
    m_fWindDir = hole.m_fWindDir * 57.2958f;
    m_nWindSpeed = hole.m_ucWindSpeed;
    m_nWeather = hole.m_nWeather;
    m_nCupPos = hole.m_ucPin;
  }
  m_bChanged = 0;
  m_RootNode.SetPriority(7500);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_pText[0].ClearEntries();
  m_RootNode.AddChild(&m_pText[0]);
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  m_pPoly[POLY_WIND].SetPriority(4001);
  m_ArrowBase.SetPriority(4000);
  m_RootNode.AddChild(&m_ArrowBase);
  m_ArrowBase.AddChild(&m_WindModel);
  m_ArrowBase.AddChild(&m_ArrowSub);
  m_WindModel.SetShown(0);
  m_nPage = PAGE_OPTION;
  m_nOptionCursor = 0;
  m_nSelectCursor = 0;
}

// The arrow's nodes are outside DetachDrawNodes and are taken out one by one.
void CInpaneHoleSetting::Hide() {
  DetachDrawNodes(kSprites, 1, kPolys);
  m_ArrowBase.Detach();
  m_ArrowSub.Detach();
  m_WindModel.Detach();
}

void CInpaneHoleSetting::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nMessage = 0;
  InpaneTraining_RestartPulse(m_Fader);
  m_fDirStep = 0.0f;
  m_ArrowAnim = {};
  m_bQuit = 0;
  m_pStateTween[0] = 10;
  m_pStateOfs[0] = kHoleSettingGroupSlide;
  m_pState[0].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kHoleSettingSprites[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = kHoleSettingSlide;
    // Puts the sprite at its slid-out place at once, so it does not stand at rest before the first
    // Refresh.
    m_pSprite[i].SetPos(row.x + kHoleSettingSlide.x, row.y);
    m_pSprite[i].SetColor(CColor(255, 255, 255, 255));
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pTextTween[0] = 10;
  m_pTextOfs[0] = kHoleSettingTextSlide;
  m_pText[0].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyTween[i] = 10;
    // Each poly has its own slide; Animate has to pass the same table for the motion to match this
    // start.
    m_pPolyOfs[i] = kHoleSettingPolySlides[i];
    m_pPoly[i].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
  }
}

// While the picture loader is busy the common step is not reached, so the slide does not advance.
// The wait ends once: after the flag is cleared the loader is not asked again. With no round there
// is nothing to wait for.
void CInpaneHoleSetting::OpeningStep() {
  if (m_bWaitPicture) {
    IInpaneRound* round = Inpane_GetRound();
    if (round && round->IsPictureLoaderBusy()) return;
    m_bWaitPicture = 0;
  }
  CommonOpeningStep();
}

void CInpaneHoleSetting::Close() {
  m_nFrame = 0;
  InpaneTraining_RestartPulse(m_Fader);
  m_pState[0].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
  m_pText[0].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(kHoleSettingIn, kHoleSettingOut, kHoleSettingFrames);
}

// The frame is stepped before the test, so the step that finishes the last timer also ends the
// closing.
void CInpaneHoleSetting::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  if (!m_bQuit) {
    // A page switch: the pane slides in again with the other page.
    const int other = m_nPage == PAGE_OPTION ? PAGE_SELECT : PAGE_OPTION;
    // Open sets the state back to opening and the frame to 0. Hide is not called on this path, so
    // the nodes stay linked and need no new Show.
    Open();
    m_nPage = other;
    return;
  }
  m_bClosed = 1;
  m_bBusy = 0;
  // From here Refresh draws no page, even if it is called again.
  m_nMessage = -1;
  Hide();
}

void CInpaneHoleSetting::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kHoleSettingGroupSlide, m_nFrame, closing);
  Board_Tween(m_pSprite, m_pSpriteTween, m_pSpriteOfs, kHoleSettingSpriteSlides, kSprites, m_nFrame, closing);
  StepTween(m_pText[0], m_pTextTween[0], m_pTextOfs[0], kHoleSettingTextSlide, m_nFrame, closing);
  Board_Tween(m_pPoly, m_pPolyTween, m_pPolyOfs, kHoleSettingPolySlides, kPolys, m_nFrame, closing);
}

// All four kinds of item must have run out, so a page switch cannot begin while one of them is
// still moving.
bool CInpaneHoleSetting::IsAnimDone() {
  return Board_Done(m_pState, 1) && Board_Done(m_pSprite, kSprites) && Board_Done(m_pText, 1) &&
         Board_Done(m_pPoly, kPolys);
}
