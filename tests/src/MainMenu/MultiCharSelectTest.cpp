// The golfer selection for several players without the scene: colour numbers among players on the
// same golfer, whose controller takes a turn, the grid's moves, the turns passing on confirm and back
// on cancel, the equipment warnings, the character editor for an empty custom cell, where each leaving
// leads, and the info panel of a person or a computer player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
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
    // A frame with the button up, so that the next press of it is a new one.
    if (screen_->Mode() == CCharSelect::kEquipment)
      screen_->HandleItemPad();
    else
      screen_->HandleGolferPad();
  }
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
  std::unique_ptr<CMenuGuideState> guide_;
  std::unique_ptr<RecordingMulti> screen_;
  CMenuScreen stub_;
};

// The grid cell of the first stock golfer of gender 0, unlocked.
int OpenMan(CGameState& state) {
  for (int p = 4; p < 17; ++p) {
    const int c = CharSelect_OrderToChara(p);
    if (MasterData::GetCharacterGender(c) != 0) continue;
    state.m_SaveData.SetBit(c, 1);
    return p;
  }
  return -1;
}

TEST_F(MultiGolferSelect, TheGridWrapsInItsRowsAndTheFirstCellIgnoresUpAndDown) {
  struct Case {
    int from, button, to;
    bool sound;
  } cases[] = {
      {0, 2, 8, true},  {8, 3, 0, true},  {9, 2, 16, true}, {16, 3, 9, true}, {0, 0, 0, false},
      {0, 1, 0, false}, {3, 1, 11, true}, {11, 0, 3, true}, {16, 1, 8, true}, {5, 3, 6, true},
  };
  for (const Case& c : cases) {
    screen_->m_nCurrent = static_cast<std::int16_t>(c.from);
    screen_->sounds.clear();
    Press(2, c.button);
    EXPECT_EQ(screen_->m_nCurrent, c.to) << c.from << " button " << c.button;
    EXPECT_EQ(screen_->sounds.size(), c.sound ? 1u : 0u) << c.from << " button " << c.button;
  }
}

TEST_F(MultiGolferSelect, EquipmentConfirmWarnsOnWomensClubsForAManAndOnTooManyPoints) {
  const int man = OpenMan(*state_);
  ASSERT_GE(man, 0);
  for (int item : {1, 3, 34, 38, 39, 40, 71, 72}) state_->m_SaveData.SetBit(170 + item, 1);
  struct Case {
    std::int16_t club;
    bool heavy;
    int warning;  // -1 none: the turn passes
  } cases[] = {{34, false, 2}, {38, false, 2}, {39, false, 2}, {1, true, 0}, {1, false, -1}};
  int heavy = 71;
  for (int id = 71; id <= 99; ++id)
    if (MenuItemPoints(id) > MenuItemPoints(heavy)) heavy = id;
  for (const Case& c : cases) {
    guide_->m_bWarningRequest = 0;
    shared_->m_nCurrentPlayer = 0;
    screen_->Mode() = CCharSelect::kGolfer;
    screen_->PreviousMode() = CCharSelect::kGolfer;
    screen_->m_nCurrent = static_cast<std::int16_t>(man);
    Press(2, 7);
    ASSERT_EQ(screen_->Mode(), CCharSelect::kEquipment);
    CPlayerState& player = state_->m_aPlayer[0];
    player.m_asItem[0] = c.club;
    player.m_asItem[1] = 40;
    player.m_asItem[2] = player.m_asItem[3] = 0;
    if (c.heavy) {
      player.m_asItem[2] = player.m_asItem[3] = static_cast<std::int16_t>(heavy);
      for (int id = 1; id < 40 && screen_->IsSelectable(); ++id)
        if (MenuItemPoints(id) > MenuItemPoints(player.m_asItem[0]))
          player.m_asItem[0] = static_cast<std::int16_t>(id);
      ASSERT_FALSE(screen_->IsSelectable());
    }
    guide_->m_nWarningKind = -1;
    Press(2, 7);
    if (c.warning < 0) {
      EXPECT_EQ(guide_->m_bWarningRequest, 0) << c.club;
      EXPECT_EQ(shared_->m_nCurrentPlayer, 1) << c.club;
    } else {
      EXPECT_EQ(guide_->m_bWarningRequest, 1) << c.club;
      EXPECT_EQ(guide_->m_nWarningKind, c.warning) << c.club;
      EXPECT_EQ(screen_->Mode(), CCharSelect::kEquipment) << c.club;
      EXPECT_EQ(shared_->m_nCurrentPlayer, 0) << c.club;
    }
  }
}

TEST_F(MultiGolferSelect, AccessoriesSkipTheOtherSlotsItemAndPassThroughNothing) {
  for (int item : {71, 72, 74}) state_->m_SaveData.SetBit(170 + item, 1);
  screen_->Mode() = CCharSelect::kEquipment;
  screen_->PreviousMode() = CCharSelect::kEquipment;
  state_->m_aPlayer[0].m_asItem[3] = 72;
  screen_->m_nCurrent = 2;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Press(2, 3);
    seen.push_back(state_->m_aPlayer[0].m_asItem[2]);
  }
  EXPECT_EQ(seen, (std::vector<int>{71, 74, 0, 71}));
  Press(2, 2);
  Press(2, 2);
  EXPECT_EQ(state_->m_aPlayer[0].m_asItem[2], 74);
}

TEST_F(MultiGolferSelect, TheInfoPanelShowsAComputerPlayersStrength) {
  const CharSelectShape& shape = screen_->Shape();
  ASSERT_EQ(shape.sprites, 80);
  struct Case {
    std::int16_t setting;
    int cell;
    std::vector<int> shown;  // of the panel parts 62-67 and the labels 74, 75
  } cases[] = {
      {-1, 5, {63, 65}},     // a person on a stock golfer
      {-1, 1, {62, 64}},     // a person on a custom cell
      {0, 5, {66, 67, 74}},  // a normal computer golfer
      {1, 5, {66, 67, 75}},  // a strong one
  };
  for (const Case& c : cases) {
    shared_->m_anPlayerControl[0] = c.setting;
    state_->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(CharSelect_OrderToChara(c.cell));
    screen_->BeginTurn(0);
    ASSERT_EQ(screen_->m_nCurrent, c.cell);
    std::vector<int> shown;
    for (int i : {62, 63, 64, 65, 66, 67, 74, 75})
      if (screen_->m_aSprite[i].IsVisible()) shown.push_back(i);
    EXPECT_EQ(shown, c.shown) << c.setting << " cell " << c.cell;
  }
}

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
    if (c.menu == 35) {
      EXPECT_EQ(shared_->m_nPlayerSelectVariant, c.playerVariant) << c.mode;
    } else {
      EXPECT_EQ(shared_->m_nTeamSelectVariant, c.teamVariant) << c.mode;
    }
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
