// The top menu on its own with the frame bars beside it, as the task list runs them: the rule tables,
// what leaving writes for each choice, the cursor's wrap and skip, and the cursor kept across visits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "GameSystem/RoundLoadNote.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/TopMenu.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/OtherTask/MenuWarning.h"
#include "MenuPads.h"

namespace {

// These are the button indices that MenuPads::Set takes. The expected screens below fix their
// meaning, for example kBack on the first page leads to MENU_QUIT_CONFIRM.
enum Button { kUp = 0, kDown = 1, kBack = 5, kTitle = 6, kConfirm = 7 };

// Runs one menu object for a whole test. The globals point at members of this fixture, so nothing
// reached through them may be used after TearDown. A test calls Enter first, then Press or
// Presses, and reads the outcome from MenuCurrentId, state_, shared_ and st_.
class TopMenu : public testing::Test {
 protected:
  // The global pointers are set before the frame and the menu are built, so both are constructed
  // with live objects behind them.
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    top_ = std::make_unique<CMenuTop>();
    // The remembered cursor is global and outlives a test. Without this reset a test could start
    // on the page where the previous one left.
    TopMenuLastPage = TopMenuLastEntry = TopMenuLastGroup = 0;
    // The screens the menu leads to exist, so every choice is ready at once.
    for (std::int32_t id : {1, 7, 12, 13, 18, 20, 22, 24, 35, 36, 37}) MenuScreenSlots[id] = &stub_;
    MenuCurrentId = MENU_TOP;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
  }
  void TearDown() override {
    // Only slots that hold this fixture's stub are cleared, because stub_ dies with the fixture
    // and would leave dangling pointers. Slots filled by others stay as they are.
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    top_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  // One game frame: the frame bars update first, then the menu runs.
  void Frame() {
    frame_->Update();
    top_->Exec();
  }
  // Enters the screen (a fresh visit) and runs it until it takes input.
  void Enter() {
    // Reset puts the same object back at phase 0, which the loop below waits to leave. The limit
    // of 60 frames turns a menu that never arrives into a failed assert instead of a hang.
    top_->Reset();
    MenuCurrentId = MENU_TOP;
    for (int n = 0; n < 60 && top_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(top_->m_nPhase, 1);
  }
  // A press, then frames until the screen takes input again or leaves (the menu id changes).
  void Press(int button) {
    // The press is held for a single frame, so one call counts as one key press.
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    Frame();  // released for a frame, as between two presses of a hand
    // Waits out moving labels and page changes, for at most 120 frames. It stops as soon as the
    // menu id changes, so the menu is not run on after it has led to another screen.
    for (int n = 0; n < 120 && (top_->m_bBusy || top_->m_nPhase == 2) && MenuCurrentId == MENU_TOP; ++n)
      Frame();
  }
  void Presses(const std::vector<int>& buttons) {
    for (int b : buttons) Press(b);
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<CMenuTop> top_;
  // Stands in for every screen the menu can lead to; it is only there to fill the slots.
  CMenuScreen stub_;
};

TEST_F(TopMenu, RuleTablesOfSingleAndMultiPlay) {
  // The index is the row on the second page and the value is the game mode. Row 2 of multi play is
  // mode 5, for example, which is why two downs reach skins in the leaving test.
  const std::vector<std::int32_t> single = {6, 0, 7, 8, 9}, multi = {0, 1, 5, 2, 3, 4};
  for (int e = 0; e < 5; ++e) EXPECT_EQ(CMenuTop::RuleMode(0, e), single[e]) << e;
  for (int e = 0; e < 6; ++e) EXPECT_EQ(CMenuTop::RuleMode(1, e), multi[e]) << e;
  // Group 2 is neither single nor multi play, so its row has no rule and gives -1.
  EXPECT_EQ(CMenuTop::RuleMode(2, 0), -1);
}

TEST_F(TopMenu, ArrivesWithTheFrameBarsAndTheGuideRow) {
  // With the bars not yet shown the frame is in mode 0 after arrival; with the flag set, the
  // second visit below finds it in mode 2.
  shared_.m_bBarsShown = 0;
  Enter();
  EXPECT_EQ(frame_->m_nMode, 0);
  EXPECT_EQ(st_.m_nEntryCount, 6);
  EXPECT_EQ(st_.m_anEntry[5], 12);
  // Each label is back at rest and fully shown.
  for (int i = 0; i < 6; ++i) {
    // Both arrays hold distances from the resting state, so 0 alpha means fully shown. A negative
    // value, like the -10 in the skip test, is a label still fading in.
    EXPECT_FLOAT_EQ(top_->m_afOffset[i][0], 0.0f) << i;
    EXPECT_FLOAT_EQ(top_->m_afAlpha[i], 0.0f) << i;
  }
  // Coming back with the bars shown, they stay.
  shared_.m_bBarsShown = 1;
  Enter();
  EXPECT_EQ(frame_->m_nMode, 2);
}

// Each case starts from fresh state on the first page, plays its buttons and compares the screen
// it ends on. The last button is the one that leaves. A suspended stroke round changes only the
// destination, 37 instead of 13, while the mode is still written as 0.
TEST_F(TopMenu, WhatLeavingWrites) {
  struct Case {
    const char* what;
    std::vector<int> buttons;
    // Called for every case, so it must hold a function, if only the empty one. The check may be
    // null, and then only the screen id is compared.
    std::function<void(CGameState&)> before;
    std::int32_t id;
    std::function<void(const CGameState&, const MenuSharedState&)> check;
  };
  const auto none = [](CGameState&) {};
  const std::vector<Case> cases = {
      {"single stroke",
       {kConfirm, kDown, kConfirm},
       none,
       13,
       [](const CGameState& s, const MenuSharedState& m) {
         // Confirm opens group 0, one down goes to row 1, and RuleMode(0, 1) is 0.
         EXPECT_EQ(s.m_Round.m_nPlayStyle, 0);
         EXPECT_EQ(s.m_Round.m_nGameMode, 0);
         EXPECT_EQ(s.m_Round.m_ucPlayerCount, 1);
         EXPECT_EQ(m.m_nPlayerCount, 1);
         EXPECT_EQ(m.m_anPlayerSlot[0], 0);
         EXPECT_EQ(m.m_anPlayerControl[0], -1);
         EXPECT_EQ(m.m_nSinglePlay, 1);
         EXPECT_EQ(m.m_nTopItem, 0);
         // The pad was seeded with 5 before entering, so a 0 shows that leaving wrote it.
         EXPECT_EQ(s.m_aPlayer[0].m_sPad, 0);
       }},
      {"single stroke with a suspended round",
       {kConfirm, kDown, kConfirm},
       [](CGameState& s) { s.m_SaveData.m_Suspend.m_Stroke.m_Head.m_ucInUse = 1; },
       37,
       [](const CGameState& s, const MenuSharedState&) { EXPECT_EQ(s.m_Round.m_nGameMode, 0); }},
      {"single tournament",
       {kConfirm, kConfirm},
       none,
       13,
       [](const CGameState& s, const MenuSharedState&) { EXPECT_EQ(s.m_Round.m_nGameMode, 6); }},
      {"multi best ball",
       {kDown, kConfirm, kDown, kDown, kDown, kConfirm},
       none,
       36,
       [](const CGameState& s, const MenuSharedState& m) {
         EXPECT_EQ(s.m_Round.m_nPlayStyle, 1);
         // Three downs reach row 3, and RuleMode(1, 3) is 2. Best ball and four-some share screen
         // 36 and are told apart by the team select variant.
         EXPECT_EQ(s.m_Round.m_nGameMode, 2);
         EXPECT_EQ(m.m_nTeamSelectVariant, 0);
         EXPECT_EQ(m.m_nSinglePlay, 0);
         EXPECT_EQ(m.m_nTopItem, 1);
       }},
      {"multi four-some",
       {kDown, kConfirm, kUp, kUp, kConfirm},
       none,
       36,
       [](const CGameState& s, const MenuSharedState& m) {
         // Up twice from row 0 wraps to 5 and then 4, and RuleMode(1, 4) is 3.
         EXPECT_EQ(s.m_Round.m_nGameMode, 3);
         EXPECT_EQ(m.m_nTeamSelectVariant, 1);
       }},
      {"multi match",
       {kDown, kConfirm, kDown, kConfirm},
       none,
       35,
       [](const CGameState& s, const MenuSharedState& m) {
         EXPECT_EQ(s.m_Round.m_nGameMode, 1);
         // Match and skins both lead to screen 35; the variant is 1 for match and 0 for skins.
         EXPECT_EQ(m.m_nPlayerSelectVariant, 1);
       }},
      {"multi skins",
       {kDown, kConfirm, kDown, kDown, kConfirm},
       none,
       35,
       [](const CGameState& s, const MenuSharedState& m) {
         EXPECT_EQ(s.m_Round.m_nGameMode, 5);
         EXPECT_EQ(m.m_nPlayerSelectVariant, 0);
       }},
      {"replays",
       {kDown, kDown, kConfirm, kUp, kConfirm},
       none,
       24,
       [](const CGameState& s, const MenuSharedState&) {
         EXPECT_EQ(s.m_Round.m_nPlayStyle, 0);
         // Replays belongs to group 2, where RuleMode gives no rule for row 0, yet leaving for it
         // writes mode 10.
         EXPECT_EQ(s.m_Round.m_nGameMode, 10);
         EXPECT_EQ(s.m_Round.m_ucPlayerCount, 1);
       }},
      {"course records", {kDown, kDown, kConfirm, kConfirm}, none, 22, nullptr},
      {"rivals", {kDown, kDown, kConfirm, kDown, kDown, kConfirm}, none, 18, nullptr},
      {"course", {kDown, kDown, kDown, kConfirm}, none, MENU_HOLE_EDIT, nullptr},
      {"character", {kUp, kUp, kConfirm}, none, 7, nullptr},
      {"options", {kUp, kConfirm}, none, 12, nullptr},
      {"back", {kBack}, none, MENU_QUIT_CONFIRM, nullptr},
      {"button 6", {kTitle}, none, MENU_TITLE, nullptr},
      {"back from a second page, then back",
       {kDown, kConfirm, kBack, kBack},
       none,
       MENU_QUIT_CONFIRM,
       [](const CGameState&, const MenuSharedState& m) { EXPECT_EQ(m.m_nTopItem, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *state_ = CGameState();
    // Assigned in place like the game state above, so the global pointers set in SetUp stay valid.
    shared_ = MenuSharedState();
    state_->m_aPlayer[0].m_sPad = 5;
    c.before(*state_);
    // Each case's buttons are counted from row 0 of the first page, so the position left by the
    // case before must be forgotten.
    TopMenuLastPage = TopMenuLastEntry = TopMenuLastGroup = 0;
    Enter();
    Presses(c.buttons);
    EXPECT_EQ(MenuCurrentId, c.id);
    if (c.check) c.check(*state_, shared_);
  }
}

TEST_F(TopMenu, FirstPageWrapsAndSkipsHiddenEntries) {
  Enter();
  std::vector<int> seen = {top_->m_nCurrent};
  // Six downs over six rows pass each row once and end on row 0 again.
  for (int i = 0; i < 6; ++i) {
    Press(kDown);
    seen.push_back(top_->m_nCurrent);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  Press(kUp);
  EXPECT_EQ(top_->m_nCurrent, 5);
  Press(kDown);
  // The cursor is back on row 0 here. With row 1 hidden, down goes from 0 to 2 and up from 2 to 0.
  top_->m_aSprite[1].SetVisible(0);
  Press(kDown);
  EXPECT_EQ(top_->m_nCurrent, 2);
  Press(kUp);
  EXPECT_EQ(top_->m_nCurrent, 0);
  // An entry still fading in is passed over too.
  top_->m_aSprite[1].SetVisible(1);
  // The sprite is visible again, so only the alpha makes the cursor pass it.
  top_->m_afAlpha[1] = -10.0f;
  Press(kDown);
  EXPECT_EQ(top_->m_nCurrent, 2);
}

TEST_F(TopMenu, BackOnTheSecondPageReturnsToItsGroup) {
  Enter();
  Presses({kDown, kConfirm});
  EXPECT_EQ(top_->Page(), 1);
  EXPECT_EQ(top_->Group(), 1);
  EXPECT_EQ(st_.m_nEntryCount, 4);
  Press(kBack);
  EXPECT_EQ(top_->Page(), 0);
  // Back lands on the row that opened the page, not on row 0.
  EXPECT_EQ(top_->m_nCurrent, 1);
  EXPECT_EQ(MenuCurrentId, MENU_TOP);
}

TEST_F(TopMenu, TheCursorComesBackWhereItWasLeft) {
  Enter();
  Presses({kDown, kConfirm, kDown, kDown, kConfirm});  // multi skins
  ASSERT_EQ(MenuCurrentId, 35);
  // The visit starts with a Reset, so the page, group and row have to survive it.
  Enter();
  EXPECT_EQ(top_->Page(), 1);
  EXPECT_EQ(top_->Group(), 1);
  EXPECT_EQ(top_->m_nCurrent, 2);
  Presses({kBack});
  // Back from group 1 leaves the cursor on row 1, so three downs reach row 4.
  Presses({kDown, kDown, kDown, kConfirm});  // character
  ASSERT_EQ(MenuCurrentId, 7);
  Enter();
  EXPECT_EQ(top_->Page(), 0);
  EXPECT_EQ(top_->m_nCurrent, 4);
}

// A round that could not load its hole came back: the top menu has the warning box say so once, and
// takes no keys while the box is open.
TEST_F(TopMenu, SaysOnceThatTheRoundCouldNotLoadItsCourse) {
  // The note is left before the visit, as a failed round would leave it, and the menu picks it up
  // on arrival.
  NoteRoundNotLoaded();
  Enter();
  EXPECT_EQ(st_.m_bWarningRequest, 1);
  EXPECT_EQ(st_.m_nWarningKind, CMenuTop::kWarningRoundNotLoaded);
  EXPECT_STREQ(MenuWarningKinds[CMenuTop::kWarningRoundNotLoaded].message,
               "コースのデータを\n読み込めませんでした");
  Press(kConfirm);
  EXPECT_EQ(top_->Page(), 0);
  EXPECT_EQ(MenuCurrentId, MENU_TOP);
  // The box closed: the menu takes keys again, and the next visit says nothing.
  st_.m_bWarningRequest = 0;
  Presses({kConfirm, kConfirm});
  EXPECT_EQ(MenuCurrentId, 13);
  // A fresh guide state, so a request seen after the next Enter could only come from that visit.
  st_ = CMenuGuideState();
  Enter();
  EXPECT_EQ(st_.m_bWarningRequest, 0);
}

}  // namespace
