// The menu's manager with its real pages, stepped frame by frame as the round steps it: opening,
// page switches on the next draw, the whole menu closing after the frame, the selections, and the
// quit question's way out of the round.
#include "Game/PlayMenu/PlayMenuMgr.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/PlayMenu/PlayMenuCore.h"
#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuReturn.h"
#include "Game/PlayMenu/PlayMenuRound.h"
#include "Lib/Form/TaskList.h"
#include "MenuPads.h"

namespace {

class FakeRound : public IPlayMenuRound {
 public:
  ScreenFade* GetFade() override { return &fade; }
  bool IsPictureLoaderBusy() override { return busy; }
  void SetExitScene(int scene) override { exitScene = scene; }
  ScreenFade fade;
  bool busy = false;
  int exitScene = -1;
};

class PlayMenuMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    PlayMenu_SetRound(&round_);
    mgr_ = std::make_unique<CPlayMenuMgr>();
  }
  void TearDown() override {
    mgr_.reset();
    PlayMenu_SetRound(nullptr);
    g_pGameState = nullptr;
  }

  // One frame of the round: the task list, then the draw hook; `buttons` read as pressed (held-frame
  // count 1), `repeats` as just going down (count 0, which the key repeat answers).
  void Frame(std::initializer_list<int> buttons = {}, std::initializer_list<int> repeats = {}) {
    pads_.ReleaseAll();
    for (int b : buttons) pads_.Set(b, 1);
    for (int b : repeats) pads_.Set(b, 0);
    g_TaskList.CallAll();
    mgr_->Draw();
    pads_.ReleaseAll();
  }
  // Frames until the current page object is open, at most 100.
  int UntilOpen() {
    int n = 0;
    while (mgr_->m_pCurrent && mgr_->m_pCurrent->m_nState != CPlayMenuCore::STATE_OPEN && n < 100) {
      Frame();
      ++n;
    }
    return n;
  }
  int UntilPage(int page) {
    int n = 0;
    while (mgr_->m_nCurrentPage != page && n < 200) {
      Frame();
      ++n;
    }
    return n;
  }

  MenuPads pads_;
  FakeRound round_;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CPlayMenuMgr> mgr_;
};

TEST_F(PlayMenuMgrTest, OpenIsRefusedWhileOpenAndAClosingPageSwitchesOnTheNextDraw) {
  mgr_->Open(PLAYMENU_MAIN);
  EXPECT_EQ(mgr_->m_nCurrentPage, PLAYMENU_MAIN);
  mgr_->Open(PLAYMENU_SYSTEM);
  EXPECT_EQ(mgr_->m_nCurrentPage, PLAYMENU_MAIN);
  EXPECT_EQ(mgr_->m_pCurrent, mgr_->m_apPage[PLAYMENU_MAIN]);
  // The top page's texts make its opening last 30 frames.
  EXPECT_EQ(UntilOpen(), 30);
  Frame({7});
  CPlayMenuCore* top = mgr_->m_apPage[PLAYMENU_MAIN];
  EXPECT_EQ(top->m_nNextPage, PLAYMENU_MANUAL);
  while (!top->m_bClosed) Frame();
  // The page wrote its request in the task list; the draw of the same frame switched.
  EXPECT_EQ(PlayMenuRequestedPage, PLAYMENU_MANUAL);
  EXPECT_EQ(mgr_->m_nCurrentPage, PLAYMENU_MANUAL);
  EXPECT_EQ(mgr_->m_pCurrent, mgr_->m_apPage[PLAYMENU_MANUAL]);
  // The manual opens over at least 25 frames.
  EXPECT_GE(UntilOpen(), 25);
}

TEST_F(PlayMenuMgrTest, TopCursorSurvivesSubPagesAndEverySelectionIsClearedWhenTheMenuCloses) {
  mgr_->Open(PLAYMENU_MAIN);
  UntilOpen();
  CPlayMenuCore* top = mgr_->m_apPage[PLAYMENU_MAIN];
  Frame({}, {0});
  EXPECT_EQ(top->m_nSelection, 3);  // up from the first entry wraps to the last
  Frame({}, {1});
  Frame({}, {1});
  Frame({}, {1});
  EXPECT_EQ(top->m_nSelection, 2);
  Frame({7});
  UntilPage(PLAYMENU_SYSTEM);
  UntilOpen();
  Frame({}, {1});
  EXPECT_EQ(mgr_->m_apPage[PLAYMENU_SYSTEM]->m_nSelection, 1);
  Frame({5});
  UntilPage(PLAYMENU_MAIN);
  EXPECT_EQ(top->m_nSelection, 2);
  UntilOpen();
  Frame({15});
  // The frame's bands leave last: the menu is gone about 30 frames after the press.
  const int frames = UntilPage(PLAYMENU_NONE) + 1;
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
  for (CPlayMenuCore* page : mgr_->m_apPage)
    if (page) EXPECT_EQ(page->m_nSelection, 0);
  // Closed, it can open again.
  mgr_->Open(PLAYMENU_MAIN);
  EXPECT_EQ(mgr_->m_nCurrentPage, PLAYMENU_MAIN);
}

TEST_F(PlayMenuMgrTest, BackOnTheTopPageClosesTheMenuWithTheFrame) {
  mgr_->Open(PLAYMENU_MAIN);
  UntilOpen();
  Frame({5});
  EXPECT_EQ(mgr_->m_apPage[PLAYMENU_MAIN]->m_nNextPage, PLAYMENU_NONE);
  EXPECT_EQ(mgr_->m_pFrame->m_nState, CPlayMenuCore::STATE_CLOSING);
  // The page has closed long before the frame; the manager waits for the frame.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(PlayMenuRequestedPage, PLAYMENU_NONE);
  EXPECT_NE(mgr_->m_nCurrentPage, PLAYMENU_NONE);
  UntilPage(PLAYMENU_NONE);
  EXPECT_EQ(mgr_->m_pCurrent, nullptr);
}

TEST_F(PlayMenuMgrTest, QuitQuestionOpensOnNoAndOneConfirmGoesBack) {
  mgr_->Open(PLAYMENU_MAIN);
  UntilOpen();
  Frame({}, {0});
  Frame({7});
  UntilPage(PLAYMENU_RETURN);
  auto* quit = static_cast<CPlayMenuReturn*>(mgr_->m_pCurrent);
  EXPECT_EQ(quit->m_nSelection, 1);
  UntilOpen();
  Frame({7});
  EXPECT_FALSE(quit->m_bConfirmed);
  UntilPage(PLAYMENU_MAIN);
  EXPECT_EQ(round_.exitScene, -1);
}

TEST_F(PlayMenuMgrTest, YesSuspendsFadesAndLeavesForTheMainMenuOnceTheLoaderIsIdle) {
  mgr_->Open(PLAYMENU_RETURN);
  UntilOpen();
  auto* quit = static_cast<CPlayMenuReturn*>(mgr_->m_pCurrent);
  // A toggle and the confirm in one frame: the answer after the toggle counts.
  Frame({2, 7});
  EXPECT_TRUE(quit->m_bConfirmed);
  EXPECT_EQ(quit->m_nSelection, 0);
  Frame();
  EXPECT_EQ(round_.fade.m_nColorIndex, ScreenFade::FADE_BLACK);
  EXPECT_EQ(round_.fade.m_nMode, ScreenFade::FADE_TO_OPAQUE);
  EXPECT_EQ(round_.fade.m_nLength, 60);
  round_.busy = true;
  for (int f = 2; f <= 70; ++f) Frame({7, 5});
  EXPECT_EQ(round_.exitScene, -1);
  round_.busy = false;
  Frame();
  EXPECT_EQ(round_.exitScene, 2);
  // The page stays on until the round leaves.
  EXPECT_EQ(mgr_->m_nCurrentPage, PLAYMENU_RETURN);
}

TEST_F(PlayMenuMgrTest, YesExactlyFromTheSixtiethFrameAndToTheEditorInATestPlay) {
  for (int mode : {0, static_cast<int>(GAMEMODE_TESTPLAY)}) {
    state_->m_Round.m_nGameMode = mode;
    round_.exitScene = -1;
    mgr_ = std::make_unique<CPlayMenuMgr>();
    mgr_->Open(PLAYMENU_RETURN);
    UntilOpen();
    Frame({3});
    Frame({7});
    int frames = 0;
    while (round_.exitScene < 0 && frames < 100) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 60) << mode;
    EXPECT_EQ(round_.exitScene, mode == GAMEMODE_TESTPLAY ? 7 : 2);
  }
}

}  // namespace
