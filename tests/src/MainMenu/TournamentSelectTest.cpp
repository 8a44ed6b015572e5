// The tournament selection: slots and their tournaments, the results a row shows, the pages by the
// unlocked tournaments, the round record written on entering and the final tournament's refusal.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/Tournament.h"
#include "MainMenu/Main/TournamentList.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

// Button indices for MenuPads::Set; the shoulder buttons turn the pages.
enum Button { kUp = 0, kDown = 1, kBack = 5, kDecide = 7, kL1 = 10, kR1 = 12 };

// A slot is a place in the list and an id is a tournament. Where a tournament has two rounds, the
// slot names the first and shows the result of the second: slot 3 is id 3 with result id 4, so
// slot 4 continues at id 5. Slots outside 0 to 34 give -1.
TEST(TournamentListTest, SlotsNameTheirTournamentsAndFirstRoundsShowTheSecond) {
  const struct {
    int slot, id, result;
  } cases[] = {{0, 0, 0},    {3, 3, 4},    {4, 5, 5},    {8, 9, 10},   {9, 11, 11},  {13, 15, 16},
               {26, 31, 31}, {32, 37, 38}, {33, 39, 40}, {34, 41, 41}, {35, -1, -1}, {-1, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Tournament_SlotToId(c.slot), c.id) << c.slot;
    EXPECT_EQ(Tournament_ResultId(c.slot), c.result) << c.slot;
  }
  // Page p holds the slots from pages[p] up to, but not including, pages[p + 1]. Page 0 has slots
  // 0 to 3 and page 6 has 33 and 34. The eighth value, 35, is the end of the last page, so the
  // loop asks for it too.
  const int pages[8] = {0, 4, 9, 14, 19, 26, 33, 35};
  for (int p = 0; p <= 7; ++p) EXPECT_EQ(Tournament_PageFirstSlot(p), pages[p]);
}

TEST(TournamentListTest, ResultMarks) {
  const struct {
    // A positive result is a place: 1 is a win, and places down to the target get the target mark,
    // so with target 3 a 4 gets none. 0 gives no mark and -1 marks the row as new without lighting
    // its square.
    int result, target;
    TournamentMark mark;
    bool light;
  } cases[] = {{0, 3, kMarkNone, false},  {-1, 3, kMarkNew, false},  {1, 3, kMarkWin, true},
               {2, 3, kMarkTarget, true}, {3, 3, kMarkTarget, true}, {4, 3, kMarkNone, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Tournament_Mark(c.result, c.target), c.mark) << c.result;
    EXPECT_EQ(Tournament_LightSquare(c.result, c.target), c.light) << c.result;
  }
}

TEST(TournamentListTest, EnteringWritesTheSlotsRoundSettings) {
  CRoundState round{};
  Tournament_Commit(&round, 3);
  // The expected values come from the master record itself, so the test checks the copying and not
  // the data. Slot 3 and tournament 3 happen to share their number.
  const TournamentRecord* rec = MasterData::GetTournamentByte(3);
  EXPECT_EQ(round.m_ucTournament, 3);
  EXPECT_EQ(round.m_ucCourse, rec->m_ucCourse);
  // The same record byte sets both the current hole and the first hole.
  EXPECT_EQ(round.m_ucHole, rec->m_ucB3);
  EXPECT_EQ(round.GetFirstHole(), rec->m_ucB3);
  EXPECT_EQ(round.m_ucHoleCount, rec->m_ucHoles);
  EXPECT_EQ(round.m_ucCourseVariant, rec->m_ucB2);
  EXPECT_EQ(round.m_ucTeeChoice, rec->m_ucTeeChoice);
  // Only golfer ids from 13 up may enter slot 34, and 12 and 13 test both sides of that limit.
  // Slot 33 accepts even golfer 0.
  EXPECT_TRUE(Tournament_IsRefused(34, 12));
  EXPECT_FALSE(Tournament_IsRefused(34, 13));
  EXPECT_FALSE(Tournament_IsRefused(33, 0));
}

TEST(TournamentListTest, GuideModesByPagePosition) {
  std::int32_t ids[8];
  // The arguments are the page and the last page. A single page gives 3; otherwise the first page
  // gives 0, a page between gives 1 and the last gives 2.
  EXPECT_EQ(Tournament_GuideMode(0, 0), 3);
  EXPECT_EQ(Tournament_GuideMode(0, 2), 0);
  EXPECT_EQ(Tournament_GuideMode(1, 2), 1);
  EXPECT_EQ(Tournament_GuideMode(2, 2), 2);
  // Mode 1 writes eight ids, which fills the array exactly, so a caller needs room for eight.
  EXPECT_EQ(Tournament_GuideEntries(1, ids), 8);
  EXPECT_EQ(ids[0], 6);
  EXPECT_EQ(Tournament_GuideEntries(3, ids), 4);
  EXPECT_EQ(ids[0], 3);
}

// Runs the screen on a save whose unlock bits the test chooses. The order is Open, then Enter,
// because Enter builds a new screen; Press and Leave need that screen to exist.
class TournamentScreen : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    // Only the golfer selection, where cancelling leads, needs a screen in its slot.
    for (std::int32_t id : {13}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    // Locks all 42 tournaments, so just those passed to Open are available. The bit for a
    // tournament is 570 plus its id.
    for (int t = 0; t < 42; ++t) state_->m_SaveData.SetBit(570 + t, 0);
  }
  void TearDown() override {
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    screen_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  // Takes tournament ids, not slots: 5 opens slot 4.
  void Open(std::initializer_list<int> ids) {
    for (int t : ids) state_->m_SaveData.SetBit(570 + t, 1);
  }
  void Frame() {
    frame_->Update();
    screen_->Exec();
  }
  void Enter() {
    screen_ = std::make_unique<CTournament>();
    MenuCurrentId = 9;
    for (int n = 0; n < 200 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  void Press(int button) {
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    // Runs a fixed 30 frames, long enough for a page turn to finish before the test looks.
    for (int n = 0; n < 30; ++n) Frame();
  }
  // Returns the screen that was reached, or 9 if this one has not left after 200 frames.
  std::int32_t Leave() {
    for (int n = 0; n < 200 && MenuCurrentId == 9; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<CTournament> screen_;
  CMenuScreen stub_;
};

TEST_F(TournamentScreen, OnlyTheFirstTournamentOpenGivesOnePageWithoutArrows) {
  Open({0});
  Enter();
  // Pages count from 0 inside, while the printed numbers start at 1.
  EXPECT_EQ(screen_->m_nLastPage, 0);
  EXPECT_EQ(screen_->m_nGuideMode, 3);
  EXPECT_STREQ(screen_->m_aszPageNumber[0], "1");
  EXPECT_STREQ(screen_->m_aszPageNumber[1], "1");
  EXPECT_FALSE(screen_->m_aSprite[CTournament::kPageBack].IsVisible());
  EXPECT_FALSE(screen_->m_aSprite[CTournament::kPageForward].IsVisible());
  // With one open row the cursor wraps onto itself, and there is no page to turn to.
  for (int b : {kUp, kDown, kR1, kL1}) {
    Press(b);
    EXPECT_EQ(screen_->m_nRow, 0);
    EXPECT_EQ(screen_->m_nPage, 0);
  }
  Press(kDecide);
  EXPECT_EQ(Leave(), MENU_ROUND);
  EXPECT_EQ(state_->m_Round.m_ucTournament, 0);
}

TEST_F(TournamentScreen, RowsWrapAndPagesTurnByTheShoulders) {
  // Slots 0, 1 and 3 are open on the first page and slot 4, tournament 5, on the second. Rows
  // count open slots only, so row 2 is slot 3 because slot 2 is locked.
  Open({0, 1, 3, 5});
  state_->m_SaveData.SetBestPlace(4, 1);  // slot 3's second round won
  state_->m_SaveData.SetBestPlace(1, -1);
  Enter();
  EXPECT_EQ(screen_->m_nLastPage, 1);
  EXPECT_EQ(screen_->m_nGuideMode, 0);
  EXPECT_STREQ(screen_->m_aszPageNumber[0], "1");
  EXPECT_STREQ(screen_->m_aszPageNumber[1], "2");
  EXPECT_EQ(screen_->RowMark(1), kMarkNew);
  EXPECT_EQ(screen_->RowMark(2), kMarkWin);
  Press(kUp);
  // Up from row 0 wraps to the last open row.
  EXPECT_EQ(screen_->m_nRow, 2);
  EXPECT_EQ(screen_->CursorSlot(), 3);
  Press(kDown);
  EXPECT_EQ(screen_->m_nRow, 0);
  Press(kR1);
  EXPECT_EQ(screen_->m_nPage, 1);
  EXPECT_EQ(screen_->m_nGuideMode, 2);
  EXPECT_STREQ(screen_->m_aszPageNumber[0], "2");
  EXPECT_EQ(screen_->CursorSlot(), 4);
  Press(kDecide);
  EXPECT_EQ(Leave(), MENU_ROUND);
  EXPECT_EQ(state_->m_Round.m_ucTournament, 5);
}

// The cursor's badge sways while its slot is open; the reward panel turns with a page.
TEST_F(TournamentScreen, TheBadgeSwaysAndTheRewardPanelFlipsWithThePage) {
  Open({0, 5});
  Enter();
  // The sway first heads for -30 by half a degree a frame, so it is below 0 by now.
  for (int n = 0; n < 10; ++n) Frame();
  EXPECT_LT(screen_->m_Sway.angle, 0.0f);
  EXPECT_GE(screen_->m_Sway.angle, -30.0f);
  // Press is not used here, because its 30 frames would run the flip to its end.
  pads_.Set(kR1, 1);
  Frame();
  pads_.Set(kR1, -1);
  // The frame that sees the button both starts the flip and takes its first step, leaving 15 of
  // 16.
  EXPECT_EQ(screen_->m_Flip.left, TournamentPanelFlip::kFrames - 1);
  for (int n = 0; n < 30; ++n) Frame();
  EXPECT_EQ(screen_->m_nPage, 1);
  EXPECT_EQ(screen_->m_Flip.left, 0);
  EXPECT_EQ(screen_->m_Flip.angle, 0.0f);
}

// The shown row names cast shadows two pixels lower right, drawn under them; a locked slot has
// neither. (Their dark grey is seen on the real program's frames.)
TEST_F(TournamentScreen, CupNamesCastTheirShadowsLowerRight) {
  Open({0, 1, 3});
  Enter();
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    const CMenuSprite& name = screen_->m_aSprite[CTournament::kCupName + slot];
    const CMenuSprite& shadow = screen_->m_aSprite[CTournament::kCupShadow + slot];
    // Slot 2 was left locked. On this page slots and tournament ids are the same numbers.
    EXPECT_EQ(shadow.IsVisible(), slot != 2);
    EXPECT_EQ(shadow.IsVisible(), name.IsVisible());
    if (!shadow.IsVisible()) continue;
    // Row 3 of the matrix holds the translation, x first and then y.
    EXPECT_FLOAT_EQ(shadow.m_Matrix.m[3][0] - name.m_Matrix.m[3][0], 2.0f);
    EXPECT_FLOAT_EQ(shadow.m_Matrix.m[3][1] - name.m_Matrix.m[3][1], 2.0f);
    // Drawn under the name.
    EXPECT_LT(static_cast<const CSceneNode&>(shadow).GetPriority(),
              static_cast<const CSceneNode&>(name).GetPriority());
  }
}

// The reward picture shows the cursor row's reward; a page turn turns it away and the next page's
// first row's reward in, which stays once the page has changed; a cursor move shows the new row's.
TEST_F(TournamentScreen, TheRewardPictureTurnsOverToTheNextPagesOnAPageChange) {
  Open({0, 1, 5});
  Enter();
  const CSaveData& save = state_->m_SaveData;
  // Rewards are looked up by tournament id, so the first row of the next page is asked for as 5,
  // not as slot 4.
  const int first = save.FindNewReward(0), second = save.FindNewReward(1), next = save.FindNewReward(5);
  ASSERT_GT(first, 0);
  ASSERT_GT(next, 0);
  EXPECT_EQ(screen_->ShownReward(), first);
  EXPECT_EQ(screen_->ShownRewardAngle(), 0.0f);
  Press(kDown);
  EXPECT_EQ(screen_->ShownReward(), second);
  Press(kUp);
  pads_.Set(kR1, 1);
  Frame();
  pads_.Set(kR1, -1);
  EXPECT_EQ(screen_->ShownReward(), first);
  // The picture turns 11.25 degrees a frame, which is 90 over eight frames.
  EXPECT_FLOAT_EQ(screen_->ShownRewardAngle(), 11.25f);
  for (int n = 0; n < 8; ++n) Frame();
  // Nine frames have run, which makes 101.25 degrees. Past 90 the next picture is shown, turned by
  // 180 less: -78.75.
  EXPECT_EQ(screen_->ShownReward(), next);
  EXPECT_FLOAT_EQ(screen_->ShownRewardAngle(), -78.75f);
  EXPECT_EQ(screen_->m_nPage, 0);  // the rows are still sliding out
  for (int n = 0; n < 30; ++n) Frame();
  EXPECT_EQ(screen_->m_nPage, 1);
  EXPECT_EQ(screen_->ShownReward(), next);
  EXPECT_EQ(screen_->ShownRewardAngle(), 0.0f);
}

TEST_F(TournamentScreen, TheFinalIsRefusedToAStockGolferAndEnteredByACustomOne) {
  for (int golfer : {3, 13}) {
    SCOPED_TRACE(golfer);
    state_ = std::make_unique<CGameState>();
    // The assignment above frees the old state, so the global has to follow to the new one.
    g_pGameState = state_.get();
    // Drops the warning left by the refused golfer, so the second pass starts without one.
    st_ = CMenuGuideState();
    for (int t = 0; t < 42; ++t) state_->m_SaveData.SetBit(570 + t, 0);
    // Each id opens one slot on a different page, so all seven pages can be reached. On the last
    // page slot 33 stays locked, which puts row 0 on slot 34.
    Open({0, 5, 11, 17, 23, 31, 41});  // one of each class
    state_->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(golfer);
    Enter();
    for (int p = 0; p < 6; ++p) Press(kR1);
    ASSERT_EQ(screen_->m_nPage, 6);
    EXPECT_EQ(screen_->CursorSlot(), 34);
    Press(kDecide);
    EXPECT_EQ(state_->m_Round.m_ucTournament, 41);  // kept even when refused
    if (golfer < 13) {
      EXPECT_EQ(st_.m_bWarningRequest, 1);
      EXPECT_EQ(st_.m_nWarningKind, 3);
      // The refused screen stays in the phase that takes input instead of leaving.
      EXPECT_EQ(screen_->m_nPhase, 1);
    } else {
      EXPECT_EQ(Leave(), MENU_ROUND);
    }
  }
}

TEST_F(TournamentScreen, CancelGoesBackToTheGolferSelection) {
  Open({0});
  Enter();
  Press(kBack);
  EXPECT_EQ(Leave(), 13);
}

}  // namespace
