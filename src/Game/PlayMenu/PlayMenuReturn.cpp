// The quit question of the in-play menu.
#include "Game/PlayMenu/PlayMenuReturn.h"

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuRound.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Thread/JobThread.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Asks whether to quit and carries out the answer; selection 0 is yes and 1 is no. No, or the back
// key, leaves through BeginClose and ClosingStep to the top page. Yes sets m_bConfirmed, after
// which OpenTick ignores the keys and only counts frames through the fade until the round gets its
// exit scene. Both ways wait for the picture loader to be idle before they clear the job thread's
// job.
const MenuLayoutEntry kSprites[1] = {
    {"Return_Frame", 160, 172, 320, 104, 3.0f, 10, 10, 10, 0, {255, 255, 255, 255}},
};
const PolyLayoutEntry kPolys[1] = {
    {nullptr, 0, 0, 40, 20, 3.0f, 10, 10, 10, 0, 0xFFFFFF00u, 6, 1},
};
constexpr PlayMenuSlide kItemSlide = {10, 10, 10, {600.0f, 0.0f}};
constexpr PlayMenuSlide kTextSlide = {10, 10, 10, {-300.0f, 0.0f}};

struct Label {
  const char* text;
  float x, y, boxWidth;
};
const Label kLabels[2] = {{"はい", 120, 64, 40}, {"いいえ", 200, 64, 56}};

constexpr std::int32_t kTopGuide[4] = {0, 11, 3, 10};
constexpr std::int32_t kLongGuide[8] = {9, 12, 8, 12, 0, 11, 3, 10};
constexpr int kFadeFrames = 60;
constexpr float kDepth = kInpaneDepth;

// With no round registered the loader counts as idle, so the waits on it can't hang.
bool LoaderBusy() {
  IPlayMenuRound* round = PlayMenu_GetRound();
  return round && round->IsPictureLoaderBusy();
}

}  // namespace

const char* PlayMenuReturnQuestion(int mode) {
  return mode == GAMEMODE_TESTPLAY ? "コースエディットに戻りますか？" : "本当にメニュー画面に戻りますか？";
}

CPlayMenuReturn::CPlayMenuReturn() {
  CreateItems(1, 0, 1, 1);
  m_pSlide[GROUP_SPRITE][0] = kItemSlide;
  m_pSlide[GROUP_POLY][0] = kItemSlide;
  m_pSlide[GROUP_STATE][0] = kTextSlide;
}

CPlayMenuReturn::~CPlayMenuReturn() {
  if (m_pSpriteTex[0]) Texture_Release(m_pSpriteTex[0]);
  m_pSpriteTex[0] = nullptr;
}

void CPlayMenuReturn::Load() {
  LoadCommon();
  WithCommonPack([this] {
    CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, 1);
    CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 1);
  });
}

void CPlayMenuReturn::Prepare() {
  CPlayMenuCore::Prepare();
  m_Pulse.Set(60, CColor(0xFFFFFFFFu), CColor(0xFFFFFF00u));
  // Starts on "no", so pressing confirm straight away goes back to the top page instead of leaving
  // the round.
  m_nSelection = 1;
  m_bConfirmed = false;
}

void CPlayMenuReturn::OpenTick() {
  m_Pulse.Step();
  if (m_bConfirmed) {
    ++m_nFrame;
    IPlayMenuRound* round = PlayMenu_GetRound();
    // OpenTick zeroes m_nFrame on the confirming tick, so the next tick counts 1 and starts the
    // fade exactly once.
    if (m_nFrame == 1 && round && round->GetFade()) {
      round->GetFade()->SetColor(ScreenFade::FADE_BLACK);
      round->GetFade()->Start(ScreenFade::FADE_TO_OPAQUE, kFadeFrames, 0, 0);
    }
    // Frame 60 is the earliest exit, when the 60-frame fade has run its length. A busy loader only
    // delays it, as the test is repeated on each later tick.
    if (m_nFrame >= kFadeFrames && !LoaderBusy()) {
      g_JobThread.SetJob(nullptr);
      if (round) round->SetExitScene(PlayMenu_GameMode() == GAMEMODE_TESTPLAY ? 7 : 2);
    }
    return;
  }
  if (PlayMenu_Pressed(2) || PlayMenu_Pressed(20) || PlayMenu_Pressed(3) || PlayMenu_Pressed(21)) {
    // With two answers both directions do the same: 1 - 1 = 0 and 1 - 0 = 1.
    m_nSelection = 1 - m_nSelection;
    GameSe_Play(1, 0, 0);
  }
  if (PlayMenu_Pressed(7)) {
    if (m_nSelection == 0) {
      m_bConfirmed = true;
      // The round is stored on the confirming tick, before the fade begins; there is no way back
      // to the question after this.
      if (g_pGameState) g_pGameState->SuspendRound();
      m_nFrame = 0;
      GameSe_Play(1, 6, 0);
    } else {
      Leave(PLAYMENU_MAIN, 2);
    }
  } else if (PlayMenu_Pressed(5)) {
    Leave(PLAYMENU_MAIN, 2);
  }
}

void CPlayMenuReturn::SetLeavingGuide() {
  if (PlayMenuFrameInstance) PlayMenuFrameInstance->SetNextGuideIcons(4, kTopGuide);
}

void CPlayMenuGuide::SetLeavingGuide() {
  if (PlayMenuFrameInstance) PlayMenuFrameInstance->SetNextGuideIcons(8, kLongGuide);
}

void CPlayMenuReturn::BeginClose() {
  CPlayMenuCore::BeginClose();
  SetLeavingGuide();
  if (PlayMenuFrameInstance) PlayMenuFrameInstance->SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
}

void CPlayMenuReturn::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  // The closing waits for an idle picture loader, then lets go of the job thread's job.
  if (IsAnimDone() && !LoaderBusy()) {
    g_JobThread.SetJob(nullptr);
    // The manager's ApplyPage reads this request at its next call and puts the next page in place
    // of this one.
    PlayMenuRequestedPage = m_nNextPage;
    m_bClosed = true;
  }
}

void CPlayMenuReturn::Refresh() { DrawTexts(); }

void CPlayMenuReturn::DrawTexts() {
  // Frame, highlight, answers and question all ride on the sprite's offset, so they slide as one
  // piece.
  const PlayMenuVec2 s = m_pOffset[GROUP_SPRITE][0];
  const float sx = kSprites[0].x + s.x, sy = kSprites[0].y + s.y;
  m_pSprite[0].SetPos(sx, sy);
  const CColor pulse = m_Pulse.GetColor();
  const Label& chosen = kLabels[m_nSelection == 0 ? 0 : 1];
  // The polygon's coordinates count from the middle of a 640 by 448 screen, hence the 320 and 224.
  // At rest "yes" gives x = 160 + 120 - 20 - 320 = -60 and y = 172 + 64 - 224 = 12, and the box
  // runs to -20 and 32.
  const float bx = sx + chosen.x - chosen.boxWidth / 2 - 320.0f, by = sy + chosen.y - 224.0f;
  const float p0[3] = {bx, by, kDepth}, p1[3] = {bx + chosen.boxWidth, by + 20.0f, kDepth};
  m_pPoly[0].SetXYZ(0, p0);
  m_pPoly[0].SetXYZ(1, p1);
  m_pPoly[0].SetColorAll(pulse.ToPacked());
  if (!PlayMenuText) return;
  // Print applies the centring; the answers are centred on their anchors like their highlight.
  PlayMenuText->SetAlignH(1);
  PlayMenuText->SetColor(m_Color[2]);
  for (const Label& label : kLabels) PlayMenuText->Print(sx + label.x, sy + label.y, 0.0f, "%s", label.text);
  // The chosen answer is printed a second time in black with the pulse's alpha, the low byte, so
  // it darkens as the highlight behind it grows stronger.
  PlayMenuText->SetColor(CColor(0x00000000u | (pulse.ToPacked() & 0xFFu)));
  PlayMenuText->Print(sx + chosen.x, sy + chosen.y, 0.0f, "%s", chosen.text);
  // Back to the page's own colour, or the question would pulse with the answer.
  PlayMenuText->SetColor(m_Color[2]);
  PlayMenuText->Print(320.0f + s.x, 204.0f + s.y, 0.0f, "%s", PlayMenuReturnQuestion(PlayMenu_GameMode()));
}
