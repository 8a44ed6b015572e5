// The item selection: the grid's moves over cells past the end of the list and its page turns, and
// the screen driven by pads: equipping as the cursor moves, cancel putting back the entry item, the
// duplicate accessory warning, taking an accessory off, and the page keys during a turn.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "MainMenu/Main/ItemSelect.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemGrid.h"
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

}  // namespace
