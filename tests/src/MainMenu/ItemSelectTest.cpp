// The item selection: the grid's moves over cells past the end of the list and its page turns, the
// icon names, and the screen driven by pads: equipping as the cursor moves, cancel putting back the
// entry item, the duplicate accessory warning, taking an accessory off, the page keys during a turn,
// the one-player flag, the cells turning one after the other, the mastery gauge and the points.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Main/ItemDataGrid.h"
#include "MainMenu/Main/ItemSelect.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemGrid.h"
#include "MainMenu/Other/ItemPageTurn.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

TEST(ItemGrid, MovesStepOverCellsPastTheEndAndWrapInTheirRow) {
  struct Case {
    int slot, page, from;
    bool (ItemGrid::*move)();
    int to;
  } cases[] = {
      {0, 0, 0, &ItemGrid::Left, 5},
      {0, 0, 5, &ItemGrid::Right, 0},
      {0, 0, 6, &ItemGrid::Left, 9},
      {0, 0, 9, &ItemGrid::Right, 6},
      {0, 0, 2, &ItemGrid::UpDown, 7},
      {0, 0, 7, &ItemGrid::UpDown, 2},
      {0, 0, 0, &ItemGrid::UpDown, 0},
      {0, 0, 5, &ItemGrid::UpDown, 5},
      // The last ball page holds one item: every direction stays on it.
      {1, 3, 0, &ItemGrid::Left, 0},
      {1, 3, 0, &ItemGrid::Right, 0},
      {1, 3, 0, &ItemGrid::UpDown, 0},
      // The last club page holds nine: cell 9 is past the end.
      {0, 3, 8, &ItemGrid::Right, 6},
      {0, 3, 6, &ItemGrid::Left, 8},
      {0, 3, 4, &ItemGrid::UpDown, 4},
  };
  for (const Case& c : cases) {
    ItemGrid g = ItemGrid::ForSlot(c.slot, 0);
    g.page = c.page;
    g.cursor = c.from;
    (g.*c.move)();
    EXPECT_EQ(g.cursor, c.to) << c.slot << " page " << c.page << " from " << c.from;
  }
}

TEST(ItemGrid, PagesStartAtTheEquippedItemAndATurnPutsACursorPastTheEndOnCellZero) {
  ItemGrid balls = ItemGrid::ForSlot(1, 40 + 27);
  EXPECT_EQ(balls.Pages(), 4);
  EXPECT_EQ(balls.page, 2);
  EXPECT_EQ(balls.cursor, 7);
  EXPECT_TRUE(balls.Turn(+1));
  EXPECT_EQ(balls.cursor, 0);
  EXPECT_FALSE(balls.Turn(+1));
  EXPECT_TRUE(balls.Turn(-1));
  EXPECT_EQ(balls.page, 2);
  ItemGrid accessories = ItemGrid::ForSlot(3, 0);
  EXPECT_EQ(accessories.Pages(), 3);
  EXPECT_EQ(accessories.Item(), 71);
  EXPECT_FALSE(accessories.Turn(-1));
}

TEST(ItemPageTurn, CellsStartAlongTheRowsAndInReverseOrderForThePreviousPage) {
  const int next[10] = {0, 2, 4, 6, 8, 10, 2, 4, 6, 8};
  const int previous[10] = {8, 6, 4, 2, 10, 8, 6, 4, 2, 0};
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(ItemTurn_CellStart(c, +1), next[c]) << c;
    EXPECT_EQ(ItemTurn_CellStart(c, -1), previous[c]) << c;
    EXPECT_FALSE(ItemTurn_Turning(c, +1, next[c] - 1)) << c;
    EXPECT_TRUE(ItemTurn_Turning(c, +1, next[c] + 5)) << c;
    EXPECT_FALSE(ItemTurn_Turning(c, +1, next[c] + 6)) << c;
  }
  EXPECT_EQ(ItemTurn_Length(), 16);
}

TEST(ItemIcons, EachKindRunsFromItsFirstNameToItsLast) {
  struct Case {
    int item;
    const char* name;
  } cases[] = {{1, "19_002_club_001"},  {39, "19_041_club_040"}, {40, "19_042_ball_101"},
               {70, "19_078_ball_139"}, {71, "19_079_item_201"}, {99, "19_108_item_230"}};
  for (const Case& c : cases) {
    char name[32];
    ItemData_IconName(c.item, name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.item;
  }
  // Every icon of the balls has a name of its own.
  char a[32], b[32];
  for (int id = 41; id <= 70; ++id) {
    ItemData_IconName(id - 1, a, sizeof a);
    ItemData_IconName(id, b, sizeof b);
    EXPECT_LT(std::string(a).substr(3, 3), std::string(b).substr(3, 3)) << id;
  }
}

enum Button {
  kUp = 0,
  kDown = 1,
  kLeft = 2,
  kRight = 3,
  kOff = 4,
  kBack = 5,
  kConfirm = 7,
  kPrev = 10,
  kNext = 12
};

class RecordingItemSelect : public CItemSelect {
 public:
  std::vector<int> sounds;

 protected:
  void Sound(int, int id) override { sounds.push_back(id); }
};

class ItemSelectScreen : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    screen_ = std::make_unique<RecordingItemSelect>();
    for (std::int32_t id : {13, 14}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    state_->m_SaveData.SetAllUnlocks(0);
    // Owned: club sets 1 and 3, ball 40, accessories 71 and 72.
    for (int item : {1, 3, 40, 71, 72}) state_->m_SaveData.SetBit(170 + item, 1);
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
  void Frame() {
    frame_->Update();
    screen_->Exec();
  }
  void Enter(int slot, std::int16_t item) {
    shared_.m_nItemSelectSlot = slot;
    shared_.m_nItemSelectReturn = 14;
    Items()[slot] = item;
    screen_->Reset();
    MenuCurrentId = 17;
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  void Press(int button) {
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    Frame();
  }
  std::int32_t Leave() {
    for (int n = 0; n < 200 && MenuCurrentId == 17; ++n) Frame();
    return MenuCurrentId;
  }
  std::int16_t* Items() { return state_->m_aPlayer[0].m_asItem; }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<RecordingItemSelect> screen_;
  CMenuScreen stub_;
};

TEST_F(ItemSelectScreen, TheCursorEquipsOwnedItemsAndCancelPutsBackTheEntryItem) {
  Enter(0, 3);
  EXPECT_EQ(screen_->m_Grid.cursor, 2);
  Press(kLeft);
  EXPECT_EQ(Items()[0], 0);  // club set 2 is not owned: nothing equipped
  Press(kLeft);
  EXPECT_EQ(Items()[0], 1);
  Press(kOff);  // no taking off a club set
  EXPECT_EQ(screen_->m_nPhase, 1);
  Press(kBack);
  EXPECT_EQ(Leave(), 14);
  EXPECT_EQ(Items()[0], 3);
  EXPECT_EQ(shared_.m_bMultiSelectRestore, 1);
  EXPECT_EQ(shared_.m_bMultiSelectFromItem, 1);
}

TEST_F(ItemSelectScreen, CancelRestoresNothingTooAndConfirmKeepsTheChosenItem) {
  Enter(1, 0);
  EXPECT_EQ(Items()[1], 40);  // the cell of nothing is the first item, equipped on entry
  Press(kBack);
  EXPECT_EQ(Leave(), 14);
  EXPECT_EQ(Items()[1], 0);
  MenuCurrentId = 0;
  screen_ = std::make_unique<RecordingItemSelect>();
  Enter(1, 0);
  Press(kConfirm);
  EXPECT_EQ(Leave(), 14);
  EXPECT_EQ(Items()[1], 40);
}

TEST_F(ItemSelectScreen, ADuplicateAccessoryRaisesWarningOneAndAnAccessoryComesOff) {
  Items()[3] = 72;
  Enter(2, 71);
  Press(kRight);
  EXPECT_EQ(Items()[2], 72);
  screen_->sounds.clear();
  Press(kConfirm);
  EXPECT_EQ(st_.m_bWarningRequest, 1);
  EXPECT_EQ(st_.m_nWarningKind, 1);
  EXPECT_EQ(screen_->sounds, std::vector<int>{2});
  EXPECT_EQ(screen_->m_nPhase, 1);
  st_.m_bWarningRequest = 0;
  Press(kLeft);
  Press(kOff);
  EXPECT_EQ(Leave(), 14);
  EXPECT_EQ(Items()[2], 0);
}

TEST_F(ItemSelectScreen, PageKeysTurnOncePerTurnAndStopAtTheEnds) {
  Enter(1, 40);
  Press(kPrev);
  EXPECT_LT(screen_->m_nTurnFrame, 0);
  pads_.Set(kNext, 1);
  Frame();
  pads_.Set(kNext, -1);
  Press(kNext);  // during the turn: ignored
  for (int n = 0; n < 30; ++n) Frame();
  EXPECT_EQ(screen_->m_Grid.page, 1);
  EXPECT_EQ(Items()[1], 0);  // ball 50 is not owned
  for (int k = 0; k < 3; ++k) {
    Press(kNext);
    for (int n = 0; n < 30; ++n) Frame();
  }
  EXPECT_EQ(screen_->m_Grid.page, 3);
  EXPECT_EQ(screen_->m_Grid.cursor, 0);
  Press(kRight);
  Press(kDown);
  EXPECT_EQ(screen_->m_Grid.cursor, 0);
}

TEST_F(ItemSelectScreen, WithTheOnePlayerFlagOnlyPlayerOnesControllerChooses) {
  pads_.Ready(3);
  state_->m_aPlayer[0].m_sPad = 3;
  struct Case {
    std::int16_t onePlayer;
    int controller;
    bool moves;
  } cases[] = {{1, 0, false}, {1, 3, true}, {0, 0, true}, {0, 3, true}};
  for (const Case& c : cases) {
    shared_.m_nSinglePlay = c.onePlayer;
    screen_ = std::make_unique<RecordingItemSelect>();
    Enter(0, 1);
    pads_.Set(c.controller, kRight, 1);
    Frame();
    pads_.Set(c.controller, kRight, -1);
    Frame();
    EXPECT_EQ(screen_->m_Grid.cursor, c.moves ? 1 : 0) << c.onePlayer << " controller " << c.controller;
  }
}

TEST_F(ItemSelectScreen, TheCellsTurnOneAfterTheOtherAndThePageChangesOnFrameTen) {
  // Owned on the second ball page: cell 0 (ball 50) and cell 5 (ball 55).
  for (int item : {50, 55}) state_->m_SaveData.SetBit(170 + item, 1);
  Enter(1, 40);
  auto icon = [&](int item) -> CMenuSprite& {
    return screen_->m_aSprite[CItemSelect::kFirstIcon + item - 1];
  };
  pads_.Set(kNext, 1);
  int firstSeen50 = -1, firstSeen55 = -1, pageAt = -1;
  float angle55 = 0.0f;
  for (int n = 0; n < 30 && (n == 0 || screen_->m_nTurnFrame >= 0); ++n) {
    Frame();
    pads_.Set(kNext, -1);
    const int f = screen_->m_nTurnFrame < 0 ? 15 : screen_->m_nTurnFrame - 1;  // the frame just turned
    if (firstSeen50 < 0 && icon(50).IsVisible()) firstSeen50 = f;
    if (firstSeen55 < 0 && icon(55).IsVisible()) {
      firstSeen55 = f;
      angle55 = screen_->m_afTurn[CItemSelect::kFirstIcon + 55 - 1];
    }
    if (pageAt < 0 && screen_->m_Grid.page == 1) pageAt = f;
  }
  EXPECT_EQ(firstSeen50, 0);
  EXPECT_EQ(firstSeen55, 10);
  EXPECT_FLOAT_EQ(angle55, -75.0f);  // edge-on, one step in
  EXPECT_EQ(pageAt, 10);
  EXPECT_FALSE(icon(40).IsVisible());
  for (int i = 0; i < CItemSelect::kSprites; ++i) EXPECT_EQ(screen_->m_afTurn[i], 0.0f) << i;
}

TEST_F(ItemSelectScreen, TheGaugeRisesToTheMasteryOverTheGradeAndThePointsShowForOwnedItems) {
  // The club set of the most levels, owned, mastered two levels short of its grade.
  int club = 1;
  for (int id = 1; id < 40; ++id)
    if (MasterData::GetItemLevels(id) > MasterData::GetItemLevels(club)) club = id;
  const int grade = std::min(10, MasterData::GetItemLevels(club));
  ASSERT_GE(grade, 3);
  state_->m_SaveData.SetBit(170 + club, 1);
  const int chara = state_->m_aPlayer[0].m_sCharaId;
  state_->SetItemExp(chara, club, MasterData::GetItemExpPerLevel(club) * (grade - 2));
  const int mastery = state_->m_aPlayer[0].GetItemMastery(club);
  ASSERT_EQ(mastery, grade - 2);
  // Gold segments: those below the shown mastery.
  auto gold = [&] { return static_cast<int>(screen_->m_fGaugeShown); };
  Enter(0, static_cast<std::int16_t>(club));
  for (int n = 0; n < 20; ++n) Frame();
  EXPECT_EQ(gold(), mastery);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(screen_->m_aSprite[30 + k].IsVisible(), k < grade ? 1 : 0) << k;
  EXPECT_TRUE(screen_->m_Points.IsVisible());
  // Onto club set 2 or the one before: not owned, the gauge and the points go.
  Press(club == 1 ? kRight : kLeft);
  ASSERT_FALSE(screen_->Owned(screen_->m_Grid.Index()));
  for (int k = 0; k < 10; ++k) EXPECT_FALSE(screen_->m_aSprite[30 + k].IsVisible()) << k;
  EXPECT_FALSE(screen_->m_Points.IsVisible());
  // Back: the gold climbs again, from below.
  pads_.Set(club == 1 ? kLeft : kRight, 1);
  Frame();
  pads_.Set(club == 1 ? kLeft : kRight, -1);
  EXPECT_LT(gold(), mastery);
  for (int n = 0; n < 20; ++n) Frame();
  EXPECT_EQ(gold(), mastery);
}

// Leaving, the cursor's highlight fades from where its pulse stood to nothing over ten frames.
TEST_F(ItemSelectScreen, TheHighlightFadesOutOverTenFramesWhenLeaving) {
  Enter(0, 3);
  // No menu to hang the items in: the frames place them as Draw would.
  const auto frame = [&] {
    Frame();
    screen_->PlaceItems();
  };
  for (int n = 0; n < 12; ++n) frame();
  const float last = screen_->m_Pulse.value;
  ASSERT_GT(last, 40.0f);
  pads_.Set(kBack, 1);
  frame();
  pads_.Set(kBack, -1);
  ASSERT_EQ(screen_->m_nPhase, 2);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_NEAR(screen_->m_Pulse.value, last * (10 - n) / 10.0f, 0.01f) << n;
    frame();
  }
}

}  // namespace
