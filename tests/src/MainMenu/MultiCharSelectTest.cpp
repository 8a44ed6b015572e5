// The golfer selection for several players without the scene: colour numbers among players on the
// same golfer, whose controller takes a turn, the turns passing on confirm and back on cancel, the
// character editor for an empty custom cell, and where each leaving leads.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MultiCharSelect.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

TEST(MultiCharSelectColour, TakesTheFirstFreeNumberAboveElseBelow) {
  struct Case {
    std::int16_t charas[4], colours[4];
    int p, start, expect;
  } cases[] = {
      {{7, 7, 7, 7}, {0, 1, 2, 0}, 3, 0, 3},  // four on one golfer use all four numbers
      {{7, 7, 0, 0}, {2, 0, 0, 0}, 1, 2, 3},  // taken: the next above
      {{7, 7, 7, 0}, {3, 2, 0, 0}, 2, 3, 1},  // nothing free above: the first below
      {{5, 7, 0, 0}, {1, 1, 0, 0}, 1, 1, 1},  // another golfer takes nothing
      {{7, 7, 0, 0}, {0, 0, 0, 0}, 0, 0, 0},  // the first player is always free
      {{7, 7, 0, 0}, {1, 0, 0, 0}, 1, 5, 2},  // the search wraps its start
  };
  for (const Case& c : cases)
    EXPECT_EQ(MultiCharSelect_FreeColour(7, c.p, c.start, c.charas, c.colours), c.expect)
        << c.p << " " << c.start;
}

class RecordingMulti : public CMultiCharSelect {
 public:
  std::vector<int> sounds;

 protected:
  void Sound(int, int id) override { sounds.push_back(id); }
};

class MultiGolferSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool heap = [] {
      InitMemory();
      return true;
    }();
    (void)heap;
    Texture_CreateTable(256);
    state_ = std::make_unique<CGameState>();
    shared_ = std::make_unique<MenuSharedState>();
    guide_ = std::make_unique<CMenuGuideState>();
    g_pGameState = state_.get();
    g_pMenuSharedState = shared_.get();
    g_pMenuGuideState = guide_.get();
    state_->m_SaveData.SetAllUnlocks(0);
    for (CPad& pad : g_PadManager.pads) {
      pad.state = 0;
      for (std::int32_t& b : pad.buttons) b = -1;
      for (auto& axis : pad.sticks) axis[0] = axis[1] = -1;
    }
    for (int c : {0, 2}) {
      g_PadManager.pads[c].state = 64;
      MenuPadEnable[c] = 1;
    }
    // Two players: a person on controller 2, then a strong computer golfer.
    state_->m_Round.m_nPlayStyle = 1;
    state_->m_Round.m_nGameMode = 0;
    shared_->m_nPlayerCount = 2;
    state_->m_aPlayer[0].m_sMinusOne = -1;
    state_->m_aPlayer[0].m_sPad = 2;
    state_->m_aPlayer[1].m_sMinusOne = 7;
    state_->m_aPlayer[1].m_sPad = -1;
    for (CPlayerState& p : state_->m_aPlayer)
      for (std::int16_t& item : p.m_asItem) item = 0;
    // The screens the selection leads to stand ready.
    for (std::int32_t id : {5, 17, 21, 35, 36}) MenuScreenSlots[id] = &stub_;
    screen_ = std::make_unique<RecordingMulti>();
    screen_->m_nPhase = 1;
    screen_->Mode() = CCharSelect::kGolfer;
    screen_->PreviousMode() = CCharSelect::kGolfer;
  }
  void TearDown() override {
    screen_.reset();
    for (CPad& pad : g_PadManager.pads) pad.state = 0;
    for (std::uint8_t& e : MenuPadEnable) e = 0;
    for (CMenuScreen*& s : MenuScreenSlots) s = nullptr;
    MenuCurrentId = 0;
    g_pGameState = nullptr;
    g_pMenuSharedState = nullptr;
    g_pMenuGuideState = nullptr;
  }
  // One press on a controller, handled by the stage's pad handler and the per-frame refresh.
  void Press(int controller, int button) {
    g_PadManager.pads[controller].buttons[button] = 1;
    if (screen_->Mode() == CCharSelect::kEquipment)
      screen_->HandleItemPad();
    else
      screen_->HandleGolferPad();
    g_PadManager.pads[controller].buttons[button] = -1;
    screen_->ApplyInput();
  }
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
  std::unique_ptr<CMenuGuideState> guide_;
  std::unique_ptr<RecordingMulti> screen_;
  CMenuScreen stub_;
};

TEST_F(MultiGolferSelect, APersonsTurnAnswersOnlyItsControllerAComputersAnyActiveOne) {
  screen_->m_nCurrent = 5;
  Press(0, 3);
  EXPECT_EQ(screen_->m_nCurrent, 5);
  Press(2, 3);
  EXPECT_EQ(screen_->m_nCurrent, 6);
  shared_->m_nCurrentPlayer = 1;
  EXPECT_TRUE(screen_->MayOperate(0));
  EXPECT_TRUE(screen_->MayOperate(2));
  EXPECT_FALSE(screen_->MayOperate(1));  // not active
}

TEST_F(MultiGolferSelect, TurnsPassOnConfirmAndTheLastLeadsToTheCourseSelection) {
  state_->m_SaveData.SetBit(7, 1);  // golfer 7 open (cell 4)
  screen_->m_nCurrent = 4;
  Press(2, 7);
  ASSERT_EQ(screen_->Mode(), CCharSelect::kEquipment);
  EXPECT_EQ(state_->m_aPlayer[0].m_sCharaId, 7);
  Press(2, 7);  // the equipment: player 2's turn on the golfer grid
  EXPECT_EQ(shared_->m_nCurrentPlayer, 1);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kGolfer);
  EXPECT_EQ(state_->m_Round.m_cCurPlayer, 0);
  // Player 2 on the same golfer gets the next colour number.
  screen_->m_nCurrent = 5;
  Press(0, 2);
  EXPECT_EQ(screen_->m_nCurrent, 4);
  EXPECT_EQ(shared_->m_anColorVariant[1], 1);
  // Cancel goes back to player 1's turn; confirming again comes back.
  Press(0, 5);
  EXPECT_EQ(shared_->m_nCurrentPlayer, 0);
  EXPECT_EQ(screen_->m_nCurrent, 4);
  Press(2, 7);
  Press(2, 7);
  screen_->m_nCurrent = 4;
  Press(0, 7);
  Press(0, 7);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kDecided);
  EXPECT_EQ(screen_->GetNextMenu(screen_->Mode()), 21);
  EXPECT_EQ(state_->m_aPlayer[1].m_sVariant, 1);
}

TEST_F(MultiGolferSelect, AnEmptyCustomCellLeadsToTheEditorALockedGolferStays) {
  screen_->m_nCurrent = 4;  // locked
  Press(2, 7);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kGolfer);
  EXPECT_TRUE(screen_->sounds.empty());
  screen_->m_nCurrent = 1;
  Press(2, 7);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kEditor);
  EXPECT_EQ(state_->m_aPlayer[0].m_sCharaId, 14);
  EXPECT_EQ(screen_->GetNextMenu(screen_->Mode()), 5);
}

TEST_F(MultiGolferSelect, CancelOnTheFirstPlayerLeadsBackToTheSetUpOfTheMode) {
  struct Case {
    int mode, menu, playerVariant, teamVariant;
  } cases[] = {{0, 35, 0, 0}, {1, 35, 1, 0}, {2, 36, 0, 0}, {3, 36, 0, 1}};
  for (const Case& c : cases) {
    state_->m_Round.m_nGameMode = c.mode;
    screen_->Mode() = CCharSelect::kLeaving;
    screen_->m_bFinished = false;
    shared_->m_nPlayerSelectVariant = 9;
    shared_->m_nTeamSelectVariant = 9;
    screen_->Finish();
    EXPECT_EQ(MenuCurrentId, c.menu) << c.mode;
    if (c.menu == 35) EXPECT_EQ(shared_->m_nPlayerSelectVariant, c.playerVariant) << c.mode;
    if (c.menu == 36) EXPECT_EQ(shared_->m_nTeamSelectVariant, c.teamVariant) << c.mode;
  }
  screen_->Mode() = CCharSelect::kGolfer;
  Press(2, 5);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kLeaving);
}

TEST_F(MultiGolferSelect, TheItemKeyHandsTheSlotToTheItemSelection) {
  screen_->Mode() = CCharSelect::kEquipment;
  screen_->PreviousMode() = CCharSelect::kEquipment;
  screen_->m_nCurrent = 2;
  Press(2, 4);
  EXPECT_EQ(screen_->m_bLeave, 1);
  screen_->Finish();
  EXPECT_EQ(MenuCurrentId, 17);
  EXPECT_EQ(shared_->m_nItemSelectSlot, 2);
  EXPECT_EQ(shared_->m_nItemSelectReturn, 14);
}

}  // namespace
