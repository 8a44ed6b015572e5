// The collection screens: the item data viewer's cells, moves, gauge and pictures; the rival data
// screen's moves, profiles and biography panel; the replay menu's moves, detail texts, locks, page
// turns, and the start of a replay with the return to the same page and cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Main/ItemData.h"
#include "MainMenu/Main/ItemDataTurn.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/RivalData.h"
#include "MainMenu/Main/VTRLockWobble.h"
#include "MainMenu/Main/VTRMenu.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

// Button numbers as the pad helper takes them. They must agree with what the screens read, so the
// gaps (6, 8, 9 and 11) are simply buttons these tests don't press.
enum Button {
  kUp = 0,
  kDown = 1,
  kLeft = 2,
  kRight = 3,
  kTriangle = 4,
  kBack = 5,
  kOk = 7,
  kL1 = 10,
  kR1 = 12
};
using Sounds = std::vector<std::pair<int, int>>;

// ---- Item data: cells, moves, gauge, pictures ----

TEST(ItemDataGridTest, CellsMapToItemIndicesAndTabsHoldNone) {
  // On page 0 the index equals the cell, up to 19. Page 1 starts at 20 + cell, but its cell 14
  // holds no item, so from cell 15 on it is 19 + cell: cell 13 gives 33, 15 gives 34 and 20 gives
  // 39.
  const struct {
    int page, cell, index;
  } cases[] = {{0, 0, 0},   {0, 19, 19}, {0, 20, -1}, {1, 0, 20},
               {1, 13, 33}, {1, 14, -1}, {1, 15, 34}, {1, 20, 39}};
  for (const auto& c : cases)
    EXPECT_EQ(ItemData_CellIndex(c.page, c.cell), c.index) << c.page << "/" << c.cell;
  // Page 1 of the accessories (last index 28) uses cells 0-8 only; clubs end at index 38 (cell 19).
  for (int cell = 0; cell < kItemDataCells; ++cell) {
    // Index 28 lies at page 1, cell 28 - 20 = 8, so the cells after 8 are empty.
    EXPECT_EQ(ItemData_CellEmpty(2, 1, cell), cell > 8) << cell;
    // Two different reasons for emptiness: cell 14 has no index at all, while cell 20 maps to
    // index 39, one past the last club.
    EXPECT_EQ(ItemData_CellEmpty(0, 1, cell), cell == 14 || cell == 20) << cell;
  }
}

TEST(ItemDataGridTest, MovesWrapWithinRowOrColumnAndSkipEmptyCells) {
  // Rows start at cells 0, 7 and 14. A move that lands on an empty cell keeps going the same way:
  // on page 1, up from 0 would wrap to 14, which holds nothing, so it ends at 7. On page 0 the
  // same move stops at 14.
  const struct {
    int category, page, cell, direction, to;
  } cases[] = {
      {2, 1, 8, kItemDataRight, 7},  // accessories' last cell: the empty rest of the row is skipped
      {0, 0, 6, kItemDataRight, 0},   {0, 0, 7, kItemDataLeft, 13},  {0, 0, 14, kItemDataLeft, 19},
      {0, 0, 19, kItemDataRight, 14}, {0, 1, 15, kItemDataLeft, 19},  // cell 20 holds no club
      {1, 1, 10, kItemDataRight, 7},  {0, 0, 6, kItemDataUp, 13},    {0, 1, 0, kItemDataUp, 7},
      {0, 0, 13, kItemDataDown, 6},   {0, 1, 7, kItemDataDown, 0},   {0, 0, 0, kItemDataUp, 14},
      {0, 0, 16, kItemDataDown, 2},   {2, 1, 3, kItemDataDown, 3},  // a column with one item stays
  };
  for (const auto& c : cases)
    EXPECT_EQ(ItemData_Move(c.category, c.page, c.cell, c.direction), c.to)
        << c.category << " " << c.page << " " << c.cell << " dir " << c.direction;
}

TEST(ItemDataGridTest, GaugeAndPictureReadiness) {
  // The gauge has ten segments, so a grade of 12 is cut to 10.
  EXPECT_EQ(ItemData_GaugeSegments(4), 4);
  EXPECT_EQ(ItemData_GaugeSegments(12), 10);
  // The second argument is the archive count. Index 0 is ready whatever the count, even -1; index
  // 5 needs all three.
  EXPECT_TRUE(ItemData_PictureReady(0, -1));
  EXPECT_FALSE(ItemData_PictureReady(5, 2));
  EXPECT_TRUE(ItemData_PictureReady(5, 3));
}

// Steps a screen with the frame bars beside it and records its sounds.
template <class Base>
class Recorded : public Base {
 public:
  // Bank and id pairs in the order played. Tests compare the whole list, so an extra sound fails
  // them as surely as a missing one.
  Sounds sounds;

 protected:
  // Replaces the screen's own Sound without calling it, so nothing is played and only the list
  // grows.
  void Sound(int bank, int id) override { sounds.emplace_back(bank, id); }
};

// Fixture shared by the three screens. It owns the state objects that the menu globals point at,
// opens a screen with Enter, drives it frame by frame with Press and Frame, and follows its exit
// with Leave.
template <class Screen>
class SteppedScreen : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    screen_ = std::make_unique<Recorded<Screen>>();
    // Gives the top menu's slot a plain screen, so that the slot is filled when a tested screen
    // leaves for MENU_TOP.
    MenuScreenSlots[MENU_TOP] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    // The return point is a global that outlives a test. It is cleared here and in TearDown, or a
    // pending replay from one test could decide the page and cell another opens at.
    MenuReturnPoint = MenuReturnPointRecord{};
  }
  void TearDown() override {
    // stub_ is a member of the fixture, so a slot still holding its address would dangle once the
    // fixture is gone. Slots that hold other screens are left alone.
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    // The screen and the frame go while the globals still point at live objects; only then are the
    // globals nulled.
    screen_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
    MenuReturnPoint = MenuReturnPointRecord{};
  }
  // One game frame. The frame bars are stepped before the screen, and tests that count frames rely
  // on one step of each per call.
  void Frame() {
    frame_->Update();
    screen_->Exec();
  }
  // Opens the screen under the given menu id and steps it until the opening (phase 0) gives way to
  // phase 1. Sounds of the opening are dropped, so a test's list starts empty. A failed assertion
  // returns from Enter only; the calling test carries on.
  void Enter(std::int32_t id) {
    screen_->Reset();
    MenuCurrentId = id;
    // The limit of 120 frames turns an opening that never ends into a failed assertion instead of
    // a hang.
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
    screen_->sounds.clear();
  }
  // Runs two frames, one with the button down and one after its release. Whatever moves by frame
  // has therefore advanced twice when Press returns; tests that need the state after a single
  // frame set the pad themselves.
  void Press(int button) {
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    Frame();
  }
  // Steps until the menu id changes and returns the new one. After 200 frames without a change it
  // returns the id passed in, so a comparison with MENU_TOP fails.
  std::int32_t Leave(std::int32_t id) {
    for (int n = 0; n < 200 && MenuCurrentId == id; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<Recorded<Screen>> screen_;
  CMenuScreen stub_;
};

using ItemDataScreen = SteppedScreen<CItemData>;

TEST_F(ItemDataScreen, AnOwnedItemLightsItsGradeAndAnUnownedOneShowsOnlyItsMark) {
  // Club index 5 (item 6) has grade 4 and is owned; club index 1 is not.
  const int index = 5;
  // Guards the test's premise: the four lit segments expected below come from the master data's
  // grade for this item.
  ASSERT_EQ(MasterData::GetItemGrade(1 + index), 4);
  // An item's owned bit is 170 + its id, and a club's id is its index + 1, so club index 5 uses
  // bit 176. All 99 are cleared first so that ownership comes from this test alone.
  for (int id = 1; id <= 99; ++id) state_->m_SaveData.SetBit(170 + id, 0);
  state_->m_SaveData.SetBit(170 + 1 + index, 1);
  Enter(20);
  screen_->m_nArchivesLoaded = 3;
  // Confirm on the category list enters the grid, which is mode 1.
  Press(kOk);
  ASSERT_EQ(screen_->m_nMode, 1);
  EXPECT_EQ(screen_->sounds, (Sounds{{1, 1}}));
  // Sets the cell directly instead of steering there; the frames that follow let the screen take
  // up the new cell.
  screen_->m_nCell = static_cast<std::int16_t>(index);
  Frame();
  Frame();
  EXPECT_TRUE(screen_->ItemShown());
  EXPECT_EQ(screen_->LitSegments(), 4);
  // Checks both sides of the limit: segments 0 to 3 are lit and 4 to 9 stay dark.
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(screen_->m_aSprite[CItemData::kSegment + k].IsVisible() != 0, k < 4) << k;
  // The mark is for items not owned, so it is hidden at index 5 and shown at index 1 whether or
  // not the cursor is there.
  EXPECT_FALSE(screen_->m_aSprite[CItemData::kMark + index].IsVisible());
  EXPECT_TRUE(screen_->m_aSprite[CItemData::kMark + 1].IsVisible());
  screen_->m_nCell = 1;
  Frame();
  EXPECT_FALSE(screen_->ItemShown());
  EXPECT_EQ(screen_->LitSegments(), 0);
}

TEST_F(ItemDataScreen, APictureWaitsForAllArchivesWhileEachCategorysFirstShowsAtOnce) {
  // Items 1 and 2 are club indices 0 and 1. The clubs end at index 38, which is item 39, so item
  // 40 is the first ball.
  for (int id : {1, 2, 40}) state_->m_SaveData.SetBit(170 + id, 1);
  Enter(20);
  screen_->m_nArchivesLoaded = 1;
  Press(kOk);
  Frame();
  EXPECT_TRUE(screen_->PictureShown());  // club index 0
  Press(kRight);
  ASSERT_EQ(screen_->m_nCell, 1);
  // The item counts as shown although its picture is not: with one archive loaded, index 1 still
  // has to wait.
  EXPECT_TRUE(screen_->ItemShown());
  EXPECT_FALSE(screen_->PictureShown());
  screen_->m_nArchivesLoaded = 3;
  Frame();
  EXPECT_TRUE(screen_->PictureShown());
  // The balls' first, before the archives: back to the list, down, into the grid.
  screen_->m_nArchivesLoaded = 0;
  Press(kBack);
  Press(kDown);
  Press(kOk);
  Frame();
  ASSERT_EQ(screen_->m_nCurrent, 1);
  EXPECT_TRUE(screen_->PictureShown());
}

TEST_F(ItemDataScreen, TheNewPictureSlidesInFromTheRightAsTheOldOneLeavesLeft) {
  for (int id : {1, 2}) state_->m_SaveData.SetBit(170 + id, 1);
  Enter(20);
  screen_->m_nArchivesLoaded = 3;
  Press(kOk);
  // A sprite's matrix holds its centre, measured from the middle of a 640-wide screen. Adding 320
  // and taking off half the width gives the left edge: a sprite 100 wide with x = -25 starts at
  // 245.
  const auto left = [](const CMenuSprite& s) { return s.m_Matrix.m[3][0] + 320.0f - s.GetWidth() / 2; };
  // Brings the sprites in line with the current state before their positions and visibility are
  // read.
  screen_->PlaceItems();
  // The pointer is kept because the front index moves to another picture on the next step, while
  // this one is still needed to follow the old picture out.
  CMenuSprite* first = &screen_->m_aPicture[screen_->m_nPictureFront];
  ASSERT_TRUE(first->IsVisible());
  Press(kRight);
  screen_->PlaceItems();
  CMenuSprite* second = &screen_->m_aPicture[screen_->m_nPictureFront];
  ASSERT_NE(first, second);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_TRUE(second->IsVisible());
  // 245 is the resting left edge. Two frames into the slide the new picture is still to its right
  // and the old one already to its left.
  EXPECT_GT(left(*second), 245.0f);
  EXPECT_LT(left(*first), 245.0f);
  // With the two frames of Press, the slide is over within eight frames.
  for (int n = 0; n < 6; ++n) Frame();
  screen_->PlaceItems();
  EXPECT_FALSE(first->IsVisible());
  EXPECT_FLOAT_EQ(left(*second), 245.0f);
  // Onto an item not owned: the old picture leaves and nothing comes in.
  Press(kRight);
  screen_->PlaceItems();
  EXPECT_TRUE(second->IsVisible());
  // The front picture already belongs to the third club, whose owned bit was not set, so it stays
  // hidden while the old one slides away.
  EXPECT_FALSE(screen_->m_aPicture[screen_->m_nPictureFront].IsVisible());
}

TEST_F(ItemDataScreen, ConfirmOnBackLeavesAsCancelDoes) {
  // Both ways out run on the same screen object; Enter resets it for the second pass.
  for (bool viaBack : {false, true}) {
    Enter(20);
    if (viaBack) {
      // Up from the first entry wraps to entry 3, the Back entry.
      Press(kUp);
      ASSERT_EQ(screen_->m_nCurrent, 3);
      // Drops the sound of the cursor move, so both passes can expect the leaving sound alone.
      screen_->sounds.clear();
      Press(kOk);
    } else {
      Press(kBack);
    }
    EXPECT_EQ(screen_->m_nMode, -1);
    EXPECT_EQ(screen_->sounds, (Sounds{{1, 8}})) << viaBack;
    EXPECT_EQ(Leave(20), MENU_TOP) << viaBack;
  }
}

TEST_F(ItemDataScreen, ShouldersTurnThePageOnlyTowardTheOtherPage) {
  Enter(20);
  Press(kOk);
  Press(kL1);  // page 0: nothing
  EXPECT_FALSE(screen_->m_bTurning);
  Press(kR1);
  EXPECT_TRUE(screen_->m_bTurning);
  for (int n = 0; n < 40 && screen_->m_bTurning; ++n) Frame();
  EXPECT_EQ(screen_->m_nPage, 1);
  EXPECT_EQ(screen_->m_nCell, 0);
  // The first sound is from entering the grid and the second from the page turn; the refused L1
  // adds none.
  EXPECT_EQ(screen_->sounds, (Sounds{{1, 1}, {1, 3}}));
}

TEST(ItemDataTurnTest, CellsTurnInTheirSweepAndTheNewIconsComeRoundBehindThem) {
  // The backings' layout rows: cell 0 starts at once, cell 20 eight frames later, six frames each.
  const MenuLayoutEntry* cells = ItemDataLayout() + CItemData::kCellBack;
  // The angles in the table below hold only for these start frames, so a changed layout fails here
  // first.
  ASSERT_EQ(cells[0].inStart, 0.0f);
  ASSERT_EQ(cells[20].inStart, 8.0f);
  ItemDataTurn turn;
  turn.Start(cells);
  // A cell turns 180 degrees in steps of 15. Its icon waits at -90 until the cell has passed 90,
  // then stands at the cell's angle less 180: at frame 7 cell 0 is at 105 and its icon at -75.
  // Cell 20 starts eight frames later, so at frame 15 it has made seven steps and shows the same
  // pair.
  const struct {
    int frame;
    float cell0, icon0, cell20, icon20;
    bool pageChange;
  } rows[] = {
      {1, 15.0f, -90.0f, 0.0f, -90.0f, false},   {3, 45.0f, -90.0f, 0.0f, -90.0f, false},
      {6, 90.0f, -90.0f, 0.0f, -90.0f, true},    {7, 105.0f, -75.0f, 0.0f, -90.0f, false},
      {9, 135.0f, -45.0f, 15.0f, -90.0f, false}, {12, 180.0f, 0.0f, 60.0f, -90.0f, false},
      {15, 180.0f, 0.0f, 105.0f, -75.0f, false}, {20, 180.0f, 0.0f, 180.0f, 0.0f, false},
  };
  int frame = 0, changes = 0;
  for (const auto& r : rows) {
    while (frame < r.frame) {
      ASSERT_TRUE(turn.Step()) << frame;
      // Polled on each step, including frames the table skips, so a second page change anywhere in
      // the turn would be counted.
      changes += turn.PageChangeDue() ? 1 : 0;
      ++frame;
    }
    EXPECT_NEAR(turn.CellAngle(0), r.cell0, 0.01f) << r.frame;
    EXPECT_NEAR(turn.IconAngle(0), r.icon0, 0.01f) << r.frame;
    EXPECT_NEAR(turn.CellAngle(20), r.cell20, 0.01f) << r.frame;
    EXPECT_NEAR(turn.IconAngle(20), r.icon20, 0.01f) << r.frame;
    EXPECT_EQ(turn.PageChangeDue(), r.pageChange) << r.frame;
  }
  EXPECT_FALSE(turn.Step());  // nothing moved: the turn is over
  EXPECT_EQ(changes, 1);
  // Facing is the cosine of the angle, the share of its width that a turned cell shows: nothing at
  // 90 degrees, about 0.71 at 45 either way.
  EXPECT_NEAR(ItemDataTurn::Facing(90.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(ItemDataTurn::Facing(-45.0f), 0.70710678f, 1e-5f);
}

TEST_F(ItemDataScreen, APageTurnFoldsTheOldIconsAwayAndBringsTheNewPageRound) {
  // Club index 0 sits on page 0, cell 0; club index 20 on page 1, cell 0.
  for (int id = 1; id <= 99; ++id) state_->m_SaveData.SetBit(170 + id, id == 1 || id == 21);
  Enter(20);
  Press(kOk);
  // Set by hand because Press would run a second frame, and the checks below count frames from the
  // start of the turn.
  pads_.Set(kR1, 1);
  Frame();  // the turn starts and takes its first step
  pads_.Set(kR1, -1);
  ASSERT_TRUE(screen_->m_bTurning);
  Frame();
  Frame();
  screen_->PlaceItems();
  // Three frames in: cell 0 stands at 45 degrees, its icon with it; cell 20 has not started.
  EXPECT_NEAR(screen_->m_aSprite[CItemData::kCellBack].GetWidth(), 48.0f * 0.70710678f, 0.01f);
  // The old icon shares its cell's angle on the way out: 48 * 0.707 gives a width of about 33.9.
  EXPECT_NEAR(screen_->m_aIcon[0].GetWidth(), 48.0f * 0.70710678f, 0.01f);
  EXPECT_TRUE(screen_->m_aIcon[0].IsVisible());
  EXPECT_NEAR(screen_->m_aSprite[CItemData::kCellBack + 20].GetWidth(), 48.0f, 0.01f);
  while (screen_->m_nPage == 0) Frame();
  screen_->PlaceItems();
  // The page changes as cell 0 stands edge-on: the old icon is gone, the new one waits edge-on.
  EXPECT_NEAR(screen_->m_aSprite[CItemData::kCellBack].GetWidth(), 0.0f, 0.01f);
  EXPECT_FALSE(screen_->m_aIcon[0].IsVisible());
  // Icons are numbered by item index and not by cell, so icon 20 is the one that will appear in
  // cell 0 of page 1.
  EXPECT_FALSE(screen_->m_aIcon[20].IsVisible());
  EXPECT_EQ(screen_->m_nCell, 0);
  // Three more steps bring cell 0 to 135 degrees and the new icon to -45, the same width as at 45.
  for (int n = 0; n < 3; ++n) Frame();
  screen_->PlaceItems();
  EXPECT_TRUE(screen_->m_aIcon[20].IsVisible());
  EXPECT_NEAR(screen_->m_aIcon[20].GetWidth(), 48.0f * 0.70710678f, 0.01f);
  for (int n = 0; n < 40 && screen_->m_bTurning; ++n) Frame();
  ASSERT_FALSE(screen_->m_bTurning);
  screen_->PlaceItems();
  for (int c = 0; c < kItemDataCells; ++c)
    EXPECT_NEAR(screen_->m_aSprite[CItemData::kCellBack + c].GetWidth(), 48.0f, 0.01f) << c;
  EXPECT_TRUE(screen_->m_aIcon[20].IsVisible());
  EXPECT_NEAR(screen_->m_aIcon[20].GetWidth(), 48.0f, 0.01f);
  // Twenty steps move cells, and a twenty-first finds nothing left to move and ends the turn.
  EXPECT_EQ(screen_->m_nTurnFrame, 21);
}

TEST_F(ItemDataScreen, TheCategoryCursorsHighlightFadesOutOverTenFramesOnLeaving) {
  Enter(20);
  // Starts the fade from a known brightness that is already falling, instead of wherever the pulse
  // happens to be.
  screen_->m_fGlow = 100.0f;
  screen_->m_bGlowFalling = 1;
  Press(kBack);
  for (int n = 0; n < 20 && screen_->m_nPhase != 2; ++n) Frame();
  ASSERT_EQ(screen_->m_nPhase, 2);
  // Ten frames of falling alpha, not a jump to nothing.
  float last = screen_->CursorHighlight();
  EXPECT_GT(last, 50.0f);
  // Counts the frames that strictly darken. Nine of ten are enough, so one frame may hold its
  // value, but the value must never rise and must end at zero.
  int falling = 0;
  for (int n = 0; n < 10; ++n) {
    Frame();
    EXPECT_LE(screen_->CursorHighlight(), last) << n;
    falling += screen_->CursorHighlight() < last ? 1 : 0;
    last = screen_->CursorHighlight();
  }
  EXPECT_GE(falling, 9);
  EXPECT_FLOAT_EQ(last, 0.0f);
}

// ---- Rival data ----

TEST(RivalDataProfileTest, MovesSwapRowsAndWrapEachRow) {
  // Cells 0 to 6 form one row and 7 to 12 the other. Up and down go between cells six apart, as 3
  // and 9 do; cell 0 has no partner and stays put. Left and right wrap inside the row, so 0 goes
  // to 6 and 7 to 12.
  const struct {
    int cell, direction, to;
  } cases[] = {{0, kRivalUp, 0},    {0, kRivalDown, 0},  {3, kRivalDown, 9},  {9, kRivalUp, 3},
               {0, kRivalLeft, 6},  {7, kRivalLeft, 12}, {6, kRivalRight, 0}, {12, kRivalRight, 7},
               {4, kRivalRight, 5}, {8, kRivalLeft, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(RivalData_Move(c.cell, c.direction), c.to) << c.cell << " " << c.direction;
}

TEST(RivalDataProfileTest, UnknownBirthplacesAndAges) {
  const RivalProfile* six = RivalData_Profile(6);
  ASSERT_NE(six, nullptr);
  EXPECT_STREQ(six->birthplace, "不明");
  EXPECT_STREQ(six->age, "不明");
  EXPECT_FALSE(RivalData_AgeKnown(*six));
  // Birthplace and age are independent: these two have an unknown birthplace but a known age.
  for (int id : {11, 12}) {
    EXPECT_STREQ(RivalData_Profile(id)->birthplace, "不明");
    EXPECT_TRUE(RivalData_AgeKnown(*RivalData_Profile(id)));
  }
  // Ids run from 0 to 12; the first one past the end gives null, so callers must check before
  // using the profile.
  EXPECT_EQ(RivalData_Profile(13), nullptr);
  for (int id = 0; id < kRivalCells; ++id) {
    const std::string bio = RivalData_Profile(id)->biography;
    int lines = 0;
    // Counts line breaks, each true comparison adding one. The biographies must have four or five
    // of them.
    for (char ch : bio) lines += ch == '\n';
    EXPECT_TRUE(lines == 4 || lines == 5) << id;
  }
}

using RivalDataScreen = SteppedScreen<CRivalData>;

// Finds the cell of a golfer by searching the cell order, the reverse of
// CharSelect_OrderToStockChara. Returns -1 when no cell has the golfer, so check the result before
// using it as an index.
int CellOf(int chara) {
  for (int c = 0; c < kRivalCells; ++c)
    if (CharSelect_OrderToStockChara(c) == chara) return c;
  return -1;
}

TEST_F(RivalDataScreen, GolferSixShowsUnknownBirthplaceAndAgeAndAnUnmetGolferTheMark) {
  // Bits 0 to 12 of the save say which golfers are known. They go by golfer id, not by cell.
  for (int id = 0; id < 13; ++id) state_->m_SaveData.SetBit(id, id == 6);
  Enter(18);
  const int six = CellOf(6);
  ASSERT_GE(six, 0);
  screen_->m_nCurrent = static_cast<std::int16_t>(six);
  Frame();
  EXPECT_TRUE(screen_->Known(six));
  EXPECT_TRUE(screen_->m_aSprite[CRivalData::kFace + six].IsVisible());
  EXPECT_FALSE(screen_->m_aSprite[CRivalData::kAge].IsVisible());  // no age glyphs
  EXPECT_EQ(st_.m_nShownChara, 6);
  // The player number is the golfer id plus 4, here 6 + 4.
  EXPECT_EQ(st_.m_nShownPlayer, 10);
  // Picks a cell that is certain not to be golfer six's.
  const int other = six == 0 ? 1 : 0;
  EXPECT_FALSE(screen_->Known(other));
  EXPECT_FALSE(screen_->m_aSprite[CRivalData::kFace + other].IsVisible());
  EXPECT_TRUE(screen_->m_aSprite[CRivalData::kMark + other].IsVisible());
}

TEST_F(RivalDataScreen, ConfirmIsIgnoredWhileThePanelSlidesAndCancelLeavesItHidden) {
  for (int id = 0; id < 13; ++id) state_->m_SaveData.SetBit(id, 1);
  // Nothing here steps the status panel, so the test plays its part and sets this flag whenever
  // the panel should be at rest or moving.
  st_.m_bSettled = 1;
  Enter(18);
  // A single frame with the button down, so the checks see the slide just after it began.
  pads_.Set(kOk, 1);
  Frame();
  pads_.Set(kOk, -1);
  EXPECT_FALSE(screen_->m_bPanelShown);
  EXPECT_TRUE(screen_->m_bSliding);
  // The status panel is asked in and has no golfer until the biography is away.
  EXPECT_EQ(st_.m_bPanelRequest, 1);
  EXPECT_EQ(st_.m_nPanelMode, 0);
  EXPECT_EQ(st_.m_nPanelDirection, 0);
  EXPECT_EQ(st_.m_nShownChara, CRivalData::kNoGolfer);
  st_.m_bSettled = 0;  // the status panel slides in
  Press(kOk);          // still sliding: ignored
  EXPECT_FALSE(screen_->m_bPanelShown);
  // One sound in all: the second confirm was not only ignored but silent.
  EXPECT_EQ(screen_->sounds, (Sounds{{1, 3}}));
  // Cleared so that the 1 expected below can come only from the hand-over of the golfer.
  st_.m_bRefresh = 0;
  for (int n = 0; n < 40 && screen_->m_nSlideFrame < CRivalData::kHandOverFrame; ++n) Frame();
  EXPECT_TRUE(screen_->m_bSliding);  // the box is away, the status panel still moving
  EXPECT_FLOAT_EQ(screen_->m_fPanelOffset, CRivalData::kPanelAway);
  EXPECT_EQ(st_.m_nShownChara, screen_->Golfer());
  EXPECT_EQ(st_.m_bRefresh, 1);
  st_.m_bSettled = 1;
  // With the box already away, the slide ends on the first frame that finds the status panel
  // settled.
  Frame();
  EXPECT_FALSE(screen_->m_bSliding);
  EXPECT_EQ(st_.m_anEntry[3], 31);  // the hidden panel's guide
  // Cleared so that the request checked at the end must come from leaving.
  st_.m_bPanelRequest = 0;
  Press(kBack);
  EXPECT_EQ(screen_->m_nMode, -1);
  // Does the work of Leave by hand, to check on every frame that the biography does not slide back
  // in during the exit.
  for (int n = 0; n < 200 && MenuCurrentId == 18; ++n) {
    Frame();
    ASSERT_FALSE(screen_->m_bSliding);
    ASSERT_FLOAT_EQ(screen_->m_fPanelOffset, CRivalData::kPanelAway);
  }
  EXPECT_EQ(MenuCurrentId, MENU_TOP);
  // Leaving with the biography away sends the status panel out; the golfer is no longer shown.
  EXPECT_EQ(st_.m_bPanelRequest, 1);
  // Direction 1 sends the panel out; it was 0 when the panel was asked in.
  EXPECT_EQ(st_.m_nPanelDirection, 1);
  EXPECT_EQ(st_.m_bShowAll, 0);
}

TEST_F(RivalDataScreen, TheProfileTextsSlideInWithTheScreenAndOutAsItLeaves) {
  // Enter is not used because it would run through the opening, whose first frame is what matters
  // here.
  screen_->Reset();
  MenuCurrentId = 18;
  Frame();
  // Opening: the texts start off to the left, the age glyphs furthest.
  EXPECT_LT(screen_->TextSlide(0), -300.0f);
  EXPECT_LT(screen_->TextSlide(4), screen_->TextSlide(0));
  for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
  ASSERT_EQ(screen_->m_nPhase, 1);
  for (int item = 0; item < 5; ++item) EXPECT_EQ(screen_->TextSlide(item), 0.0f) << item;
  Press(kBack);
  for (int n = 0; n < 12; ++n) Frame();
  EXPECT_LT(screen_->TextSlide(0), -300.0f);
  EXPECT_FLOAT_EQ(screen_->TextSlide(3), CRivalData::kPanelAway);
}

TEST_F(RivalDataScreen, AnUnknownGolferGivesTheStatusPanelNothingToShow) {
  // Every golfer is known except the one in cell 1, so the cursor passes from known to unknown and
  // back to known.
  for (int id = 0; id < 13; ++id) state_->m_SaveData.SetBit(id, id != CharSelect_OrderToStockChara(1));
  Enter(18);
  EXPECT_EQ(st_.m_bShowAll, 1);
  EXPECT_EQ(st_.m_nShownPlayer, CharSelect_OrderToStockChara(0) + 4);
  Press(kRight);
  ASSERT_EQ(screen_->m_nCurrent, 1);
  EXPECT_EQ(st_.m_bShowAll, 0);
  EXPECT_EQ(st_.m_nShownChara, CRivalData::kNoGolfer);
  Press(kRight);
  // Moving on restores the display, so an unknown golfer leaves nothing switched off.
  EXPECT_EQ(st_.m_bShowAll, 1);
  EXPECT_EQ(st_.m_nShownChara, CharSelect_OrderToStockChara(2));
  EXPECT_EQ(st_.m_nShownPlayer, CharSelect_OrderToStockChara(2) + 4);
}

// ---- Replay menu ----

TEST(VTRMenuTextTest, MovesWrapByRowsAndColumns) {
  // Nine cells in rows of three, wrapping both ways: up from 0 gives 6, down from 7 gives 1, and
  // right from 5 gives 3.
  const struct {
    int cell, direction, to;
  } cases[] = {{0, kVtrUp, 6},   {4, kVtrUp, 1},   {7, kVtrDown, 1},  {2, kVtrDown, 5},
               {3, kVtrLeft, 5}, {4, kVtrLeft, 3}, {5, kVtrRight, 3}, {7, kVtrRight, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(VTRMenu_Move(c.cell, c.direction), c.to) << c.cell << " " << c.direction;
}

TEST(VTRMenuTextTest, DateDistanceAndScoreTexts) {
  ReplayRecord r{};
  // The date bytes hold decimal digits as hex: 0x26 reads as 26, and the text puts 20 in front.
  // Year, month and day sit at indices 7, 6 and 5, in falling order.
  r.m_aucDate[7] = 0x26;
  r.m_aucDate[6] = 0x05;
  r.m_aucDate[5] = 0x09;
  EXPECT_EQ(VTRMenu_DateText(r), "2026/05/09");
  // The stored distance is in metres. With flag 0 it is turned into yards, 150 * 1.0936 = 164.04,
  // and the fraction is dropped; with flag 1 it stays in metres.
  EXPECT_EQ(VTRMenu_Distance(150.0f, 0), 164);
  EXPECT_EQ(VTRMenu_Distance(150.0f, 1), 150);
  // Kinds 6 to 9 have fixed names. From 11 on the text is the kind less 7 in full-width digits: 11
  // gives +4 and 20 gives +13. Kind 13 on a par 3 is six over, nine strokes, three times par, and
  // that name wins over +6. The kinds with empty text have no label.
  const struct {
    int kind, par;
    const char* text;
  } cases[] = {{6, 4, "パー"},
               {7, 4, "ボギー"},
               {8, 4, "ダブルボギー"},
               {9, 4, "トリプルボギー"},
               {11, 4, "＋４"},
               {13, 3, "トリプルスコア"},
               {0, 4, ""},
               {5, 4, ""},
               {255, 4, ""},
               {20, 7, "＋１３"}};
  for (const auto& c : cases) EXPECT_EQ(VTRMenu_ScoreText(c.kind, c.par), c.text) << c.kind;
}

TEST(VTRMenuTextTest, TheLastShotsLabelIsReadOnlyWithinTheTenShots) {
  ReplayRecord r{};
  for (int n = 0; n < REPLAY_SHOTS; ++n) {
    r.m_ausShotA[n] = 1;
    r.m_ausShotB[n] = 2;
  }
  // A 3 in this field makes the shot take its label from m_ausShotB instead of m_ausShotA. Only
  // the third shot has it.
  r.m_aShot[2].m_adwValue[3] = 3;
  // Strokes count from 1, so 3 reads shot index 2 and gives label 2, while 10 reads the last
  // index, 9. Zero, negative counts and 11 fall outside the record and give -1 without reading it.
  const struct { int strokes, label; } cases[] = {{3, 2}, {2, 1}, {10, 1}, {0, -1}, {11, -1}, {-5, -1}};
  for (const auto& c : cases) EXPECT_EQ(VTRMenu_LastShotLabel(r, c.strokes), c.label) << c.strokes;
}

using VTRMenuScreen = SteppedScreen<CVTRMenu>;

// Fills a slot with the fields the tests need for it to count as used. m_fRank holds the distance
// in metres.
void UseSlot(CSaveData& save, int slot) {
  ReplayRecord& r = save.m_aReplay[slot];
  r.m_ucFlags = 1;
  r.m_ucCourse = 6;  // present in every edition
  r.m_ucHole = 2;
  r.m_ucScoreClass = 6;
  r.m_fRank = 150.0f;
}

// A page has nine cells, so page 2, cell 4 is slot 2 * 9 + 4 = 22.
TEST_F(VTRMenuScreen, ConfirmOnPageTwoCellFourPlaysSlotTwentyTwoAndTheMenuReopensThere) {
  UseSlot(state_->m_SaveData, 22);
  Enter(24);
  Press(kOk);  // slot 0 is empty: nothing
  EXPECT_EQ(MenuCurrentId, 24);
  Press(kR1);
  for (int n = 0; n < 40 && screen_->m_bFlip; ++n) Frame();
  Press(kR1);
  for (int n = 0; n < 40 && screen_->m_bFlip; ++n) Frame();
  ASSERT_EQ(screen_->m_nPage, 2);
  // From cell 0, down leads to 3 and right to 4.
  Press(kDown);
  Press(kRight);
  ASSERT_EQ(screen_->m_nCurrent, 4);
  Press(kOk);
  EXPECT_EQ(MenuCurrentId, MENU_ROUND);
  EXPECT_EQ(state_->m_Round.m_nReplaySlot, 22);
  EXPECT_EQ(MenuReturnPoint.m_bReplayPending, 1);
  EXPECT_EQ(MenuReturnPoint.m_nReplayPage, 2);
  EXPECT_EQ(MenuReturnPoint.m_nReplayCursor, 4);
  // Back from the round: the same page and cell, once.
  screen_ = std::make_unique<Recorded<CVTRMenu>>();
  // The screen object is new, so the page and cell can only have come from MenuReturnPoint.
  Enter(24);
  EXPECT_EQ(screen_->m_nPage, 2);
  EXPECT_EQ(screen_->m_nCurrent, 4);
  // Opening the menu uses up the pending flag, which is why the next opening starts at page 0,
  // cell 0.
  EXPECT_EQ(MenuReturnPoint.m_bReplayPending, 0);
  screen_ = std::make_unique<Recorded<CVTRMenu>>();
  Enter(24);
  EXPECT_EQ(screen_->m_nPage, 0);
  EXPECT_EQ(screen_->m_nCurrent, 0);
}

TEST_F(VTRMenuScreen, TriangleTogglesTheLockWithItsSoundsAndShouldersStopAtTheEnds) {
  UseSlot(state_->m_SaveData, 0);
  Enter(24);
  Press(kTriangle);
  EXPECT_TRUE(state_->m_SaveData.IsReplayLocked(0));
  // Item 12 of a cell's group of sprites is its lock.
  EXPECT_TRUE(screen_->m_aSprite[CVTRMenu::kCells + 12].IsVisible());
  Press(kTriangle);
  EXPECT_FALSE(state_->m_SaveData.IsReplayLocked(0));
  EXPECT_EQ(screen_->sounds, (Sounds{{1, 5}, {1, 7}}));
  screen_->sounds.clear();
  Press(kL1);  // page 0
  EXPECT_FALSE(screen_->m_bFlip);
  // Jumps to the last page. Its cell 0 is slot 45, which is empty, and the last triangle press
  // below relies on that.
  screen_->m_nPage = 5;
  Frame();
  Press(kR1);  // page 5
  EXPECT_FALSE(screen_->m_bFlip);
  EXPECT_TRUE(screen_->sounds.empty());
  // An empty slot: triangle only rebuilds the guide.
  Press(kTriangle);
  EXPECT_TRUE(screen_->sounds.empty());
}

TEST(VTRLockWobbleTest, TipsOverFourDegreesAFrameForHalfItsTimeAndComesBack) {
  VtrLockWobble w;
  w.Step();  // not started: still
  EXPECT_EQ(w.angle, 0.0f);
  w.Start(CVTRMenu::kWobbleFrames);
  // Five steps of four degrees up to 20, five back to 0, and then further steps leave it still.
  const float angles[] = {4, 8, 12, 16, 20, 16, 12, 8, 4, 0, 0, 0};
  for (float a : angles) {
    w.Step();
    EXPECT_FLOAT_EQ(w.angle, a);
  }
}

TEST_F(VTRMenuScreen, ALockWobblesWhenSetAndWhenTheCursorComesOntoIt) {
  UseSlot(state_->m_SaveData, 0);
  UseSlot(state_->m_SaveData, 1);
  Enter(24);
  // Places the sprites, then reads the matrix entry that holds the sine of the lock's rotation, so
  // the drawn turn is checked as well as the stored angle.
  const auto lockTurn = [&](int cell) {
    screen_->PlaceItems();
    return screen_->m_aSprite[CVTRMenu::kCells + cell * CVTRMenu::kPerCell + 12].m_Matrix.m[0][1];
  };
  // One frame only, so that the wobble is seen after its first step, at 4 degrees; Press would
  // leave it at 8.
  pads_.Set(kTriangle, 1);
  Frame();
  pads_.Set(kTriangle, -1);
  ASSERT_TRUE(state_->m_SaveData.IsReplayLocked(0));
  EXPECT_FLOAT_EQ(screen_->m_aWobble[0].angle, 4.0f);
  // Four more frames make five steps, the peak of 20 degrees.
  for (int n = 0; n < 4; ++n) Frame();
  EXPECT_FLOAT_EQ(screen_->m_aWobble[0].angle, 20.0f);
  EXPECT_NEAR(lockTurn(0), std::sin(20.0f * 3.14159265f / 180.0f), 1e-4f);
  for (int n = 0; n < 6; ++n) Frame();
  EXPECT_FLOAT_EQ(screen_->m_aWobble[0].angle, 0.0f);
  EXPECT_NEAR(lockTurn(0), 0.0f, 1e-6f);
  // Away to the unlocked slot: nothing wobbles; back onto the locked one: it wobbles again.
  Press(kRight);
  EXPECT_FLOAT_EQ(screen_->m_aWobble[1].angle, 0.0f);
  EXPECT_FLOAT_EQ(screen_->m_aWobble[0].angle, 0.0f);
  Press(kLeft);
  // Only the sign is checked: the wobble has begun again, however many steps Press gave it.
  EXPECT_GT(screen_->m_aWobble[0].angle, 0.0f);
}

TEST_F(VTRMenuScreen, TheCursorsBackingBrightensOverFramesThirtyToThirtyNineOfTheOpening) {
  // Opened by hand because every frame of the opening has to be recorded. alpha[n] is the value
  // after n + 1 frames.
  screen_->Reset();
  MenuCurrentId = 24;
  std::vector<float> alpha;
  for (int n = 0; n < 45; ++n) {
    Frame();
    alpha.push_back(screen_->HighlightAlpha());
  }
  EXPECT_FLOAT_EQ(alpha[28], 128.0f);  // the other backings' alpha
  EXPECT_GT(alpha[30], alpha[29]);
  EXPECT_LT(alpha[36], 255.0f);
  EXPECT_FLOAT_EQ(alpha[40], 255.0f);
  // The highlight may hold its value from one frame to the next but must not dip.
  for (std::size_t n = 1; n < alpha.size(); ++n) EXPECT_GE(alpha[n], alpha[n - 1]) << n;
}

// The distance's unit mark stands at the start of its label (18 further for labels 1 and 2), within
// the label's picture; a shot that ended within 2 metres of the
// pin shows its own label without the mark.
TEST_F(VTRMenuScreen, TheUnitMarkStandsAtItsLabelsStart) {
  // The last case asks for label 2, but 1.5 metres is close enough to the pin for item 3 to be
  // shown instead. A negative offset means that no unit mark is expected.
  const struct {
    int label;
    float metres;
    int shown;  // the label item shown
    float offset;
  } cases[] = {{0, 150.0f, 0, 0.0f}, {1, 150.0f, 1, 18.0f}, {2, 150.0f, 2, 18.0f}, {2, 1.5f, 3, -1.0f}};
  const auto left = [](const CMenuSprite& s) { return s.m_Matrix.m[3][0] + 320.0f - s.GetWidth() / 2.0f; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UseSlot(state_->m_SaveData, 0);
    ReplayRecord& r = state_->m_SaveData.m_aReplay[0];
    r.m_fRank = c.metres;
    // All ten shots get the same label, so the result does not depend on which of them is taken as
    // the last.
    for (int n = 0; n < REPLAY_SHOTS; ++n) r.m_ausShotA[n] = static_cast<std::uint16_t>(c.label);
    Enter(24);
    screen_->PlaceItems();
    const CMenuSprite& label = screen_->m_aSprite[CVTRMenu::kDistanceLabel + c.shown];
    const CMenuSprite& mark = screen_->m_aSprite[CVTRMenu::kUnitMark];
    EXPECT_TRUE(label.IsVisible());
    EXPECT_EQ(mark.IsVisible(), c.offset >= 0.0f);
    if (c.offset < 0.0f) continue;
    EXPECT_FLOAT_EQ(left(mark), left(label) + c.offset);
    EXPECT_LE(left(mark) + mark.GetWidth(), left(label) + label.GetWidth());
  }
}

TEST_F(VTRMenuScreen, AUsedSlotShowsItsCourseBackingAndAnEmptyOneTheEmptyBacking) {
  UseSlot(state_->m_SaveData, 1);
  Enter(24);
  // In a cell's group the course backings are numbered by course, so item 6 is course 6, and item
  // 7 is the backing of an empty slot.
  EXPECT_TRUE(screen_->m_aSprite[CVTRMenu::kCells + 7].IsVisible());                       // cell 0 empty
  EXPECT_TRUE(screen_->m_aSprite[CVTRMenu::kCells + CVTRMenu::kPerCell + 6].IsVisible());  // cell 1 course 6
  Press(kRight);
  EXPECT_EQ(screen_->m_nCurrent, 1);
  EXPECT_TRUE(screen_->m_aSprite[CVTRMenu::kCourseName + 6].IsVisible());
  Press(kBack);
  EXPECT_EQ(Leave(24), MENU_TOP);
}

}  // namespace
