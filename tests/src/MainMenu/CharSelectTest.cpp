// The golfer select screen without the scene: the grid's wrapping cursor, confirm on a locked
// golfer, the two warnings, the equipment cycling, and where the screen leads.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/CharSelect.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

// Exercises the golfer select screen by calling its handlers directly instead of running whole
// frames. SetUp places a CCharSelect past its entry phase, in golfer mode, on top of fresh state
// objects; Press then feeds one button to the handler that fits the current mode. Other tests call
// CycleItem, StartStep or Finish themselves, after setting the fields these read. Results are read
// from the player entry, the shared and guide states and MenuCurrentId. Because Press does not run
// ApplyInput, a test that needs the chosen golfer carried over has to call it.
class GolferSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function-local static is initialised once per process, so the heap is set up a single time
    // although SetUp runs before each test.
    static const bool heap = [] {
      InitMemory();
      return true;
    }();
    (void)heap;
    Texture_CreateTable(256);
    // The previous global pointers are kept and put back in TearDown, so other tests in the same
    // program find them unchanged.
    savedState_ = g_pGameState;
    savedShared_ = g_pMenuSharedState;
    savedGuide_ = g_pMenuGuideState;
    state_ = std::make_unique<CGameState>();
    shared_ = std::make_unique<MenuSharedState>();
    guide_ = std::make_unique<CMenuGuideState>();
    g_pGameState = state_.get();
    g_pMenuSharedState = shared_.get();
    g_pMenuGuideState = guide_.get();
    // Nothing open: each case opens what it needs.
    state_->m_SaveData.SetAllUnlocks(0);
    // Puts all pads into a released state, -1 on buttons and sticks, so that input left by another
    // test cannot leak in. Only pad 0 is then given a nonzero state.
    for (CPad& pad : g_PadManager.pads) {
      pad.state = 0;
      for (std::int32_t& b : pad.buttons) b = -1;
      for (auto& axis : pad.sticks) axis[0] = axis[1] = -1;
    }
    g_PadManager.pads[0].state = 64;
    MenuPadEnable[0] = 1;
    screen_ = std::make_unique<CCharSelect>();
    // Phase 1 skips the entry step. The current and previous mode are set alike, so the screen
    // does not start with a mode change.
    screen_->m_nPhase = 1;
    screen_->Mode() = CCharSelect::kGolfer;
    screen_->PreviousMode() = CCharSelect::kGolfer;
  }
  void TearDown() override {
    screen_.reset();
    for (CPad& pad : g_PadManager.pads) pad.state = 0;
    MenuPadEnable[0] = 0;
    // Clears all slots, since a test may have stored the address of a local screen object that no
    // longer exists.
    for (CMenuScreen*& s : MenuScreenSlots) s = nullptr;
    MenuCurrentId = 0;
    g_pGameState = savedState_;
    g_pMenuSharedState = savedShared_;
    g_pMenuGuideState = savedGuide_;
  }
  // One press (held-frame counter 1) of a button, handled by the current mode's pad handler.
  void Press(int button) {
    g_PadManager.pads[0].buttons[button] = 1;
    // The same button means different things in the two handlers: 7 chooses a golfer in one and
    // confirms the equipment in the other.
    if (screen_->Mode() == CCharSelect::kEquipment)
      screen_->HandleItemPad();
    else
      screen_->HandleGolferPad();
    g_PadManager.pads[0].buttons[button] = -1;
    // Runs with the button already back at -1, so two presses of the same button in a row are kept
    // apart.
    screen_->PadRepeatTick(0);
  }
  // Golfer ids are used directly as save bits, while a club set uses 170 plus its id.
  void Unlock(int bit) { state_->m_SaveData.SetBit(bit, 1); }
  CPlayerState& Player() { return state_->m_aPlayer[0]; }

  CGameState* savedState_ = nullptr;
  MenuSharedState* savedShared_ = nullptr;
  CMenuGuideState* savedGuide_ = nullptr;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
  std::unique_ptr<CMenuGuideState> guide_;
  std::unique_ptr<CCharSelect> screen_;
};

// The upper row has cells 0 to 8 and the lower row cells 9 to 16 under columns 1 to 8. Down from
// 16 therefore gives 16 - 8 = 8, and up from 1 wraps to 9. Column 0 has no lower cell, so up and
// down leave cell 0 alone.
TEST_F(GolferSelect, TheGridCursorWrapsByRowAndUpOrDownOnTheFirstCellDoesNothing) {
  struct Case {
    int from, button, to;
  } cases[] = {
      {9, 2, 16}, {16, 3, 9}, {0, 2, 8}, {8, 3, 0},  {0, 0, 0}, {0, 1, 0},
      {1, 0, 9},  {9, 0, 1},  {1, 1, 9}, {16, 1, 8}, {4, 3, 5}, {12, 2, 11},
  };
  for (const Case& c : cases) {
    screen_->m_nCurrent = static_cast<std::int16_t>(c.from);
    Press(c.button);
    EXPECT_EQ(screen_->m_nCurrent, c.to) << c.from << " button " << c.button;
  }
  int column = 0, row = 0;
  CharSelect_Cell(9, &column, &row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  CharSelect_Cell(8, &column, &row);
  EXPECT_EQ(column, 8);
  EXPECT_EQ(row, 0);
}

TEST_F(GolferSelect, ConfirmOnALockedGolferDoesNothingOnAnOpenOneChoosesIt) {
  screen_->m_nCurrent = 4;  // golfer 7, locked
  Press(7);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kGolfer);
  Press(6);  // the colour neither
  EXPECT_EQ(shared_->m_anColorVariant[0], 0);
  Unlock(7);
  // There are four colours: the button goes through 1, 2 and 3 and then returns to 0.
  for (int v : {1, 2, 3, 0}) {
    Press(6);
    EXPECT_EQ(shared_->m_anColorVariant[0], v);
  }
  Press(6);
  Press(7);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kEquipment);
  EXPECT_EQ(Player().m_sCharaId, 7);
  // The colour reaches the player's entry on confirming; the one extra press before it left the
  // colour at 1.
  EXPECT_EQ(Player().m_sVariant, 1);
}

TEST_F(GolferSelect, ConfirmingTheEquipmentRaisesWarningZeroOrTwo) {
  // A man whose default equipment fits.
  int man = -1;
  // The man is looked up in the master data, not fixed by id, and his cell is then found by trying
  // cells 4 to 16, as cells 0 to 3 belong to the saved golfers.
  for (int c = 0; c < 13 && man < 0; ++c)
    if (MasterData::GetCharacterGender(c) == 0) man = c;
  ASSERT_GE(man, 0);
  int position = 0;
  for (int p = 4; p < 17; ++p)
    if (CharSelect_OrderToChara(p) == man) position = p;
  Unlock(man);
  screen_->m_nCurrent = static_cast<std::int16_t>(position);
  Press(7);
  ASSERT_EQ(screen_->Mode(), CCharSelect::kEquipment);
  // Carries the confirmed cell over into m_nCursor3, which keeps the golfer while m_nCurrent
  // serves the equipment rows.
  screen_->ApplyInput();
  ASSERT_EQ(screen_->m_nCursor3, position);
  Player().m_asItem[0] = 34;  // a women's club set
  Player().m_asItem[1] = 40;
  Player().m_asItem[2] = Player().m_asItem[3] = 0;
  // The set must be within capacity here, otherwise warning 0 would come up in place of warning 2.
  ASSERT_TRUE(screen_->IsSelectable());
  Press(7);
  EXPECT_EQ(guide_->m_bWarningRequest, 1);
  EXPECT_EQ(guide_->m_nWarningKind, 2);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kEquipment);
  // While the warning is up the pad is ignored.
  Press(5);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kEquipment);
  // Clears the request by hand, as no warning window is running to do it.
  guide_->m_bWarningRequest = 0;
  // Over capacity: warning 0 first.
  int heavy = 71;
  for (int id = 71; id <= 99; ++id)
    if (MenuItemPoints(id) > MenuItemPoints(heavy)) heavy = id;
  Player().m_asItem[0] = 1;
  // Wearing the heaviest accessory twice cannot be reached by cycling, which skips the other
  // slot's item, so the slots are written directly.
  Player().m_asItem[2] = Player().m_asItem[3] = static_cast<std::int16_t>(heavy);
  // Moves to ever heavier club sets until the capacity is exceeded. The assertion after the loop
  // catches item data in which no set is heavy enough.
  for (int id = 1; id < 40 && screen_->IsSelectable(); ++id)
    if (MenuItemPoints(id) > MenuItemPoints(Player().m_asItem[0]))
      Player().m_asItem[0] = static_cast<std::int16_t>(id);
  ASSERT_FALSE(screen_->IsSelectable());
  Press(7);
  EXPECT_EQ(guide_->m_nWarningKind, 0);
  guide_->m_bWarningRequest = 0;
  // Fitting equipment: decided.
  Player().m_asItem[0] = 1;
  Player().m_asItem[2] = Player().m_asItem[3] = 0;
  Press(7);
  EXPECT_EQ(screen_->Mode(), CCharSelect::kDecided);
  EXPECT_EQ(screen_->m_bLeave, 1);
}

TEST_F(GolferSelect, AccessoriesPassThroughEmptyAndSkipTheOtherSlotsItem) {
  state_->m_SaveData.SetAllUnlocks(1);
  screen_->Mode() = CCharSelect::kEquipment;
  Player().m_asItem[2] = 99;
  Player().m_asItem[3] = 71;
  // Accessory ids run from 71 to 99 and positions from 1 to 29, so id 99 is position 29, and
  // position 0 is the empty slot. Item and position are set together because CycleItem is called
  // without the steps that would match them.
  screen_->m_anEquipPos[2] = 29;
  ASSERT_TRUE(screen_->CycleItem(2, true));
  EXPECT_EQ(Player().m_asItem[2], 0);
  EXPECT_EQ(guide_->m_nPreviewChanged, 1);
  // The preview entry holds the item that was just taken off, not the new empty one.
  EXPECT_EQ(guide_->m_anPreviewItem[2], 99);
  ASSERT_TRUE(screen_->CycleItem(2, true));
  EXPECT_EQ(Player().m_asItem[2], 72);  // 71 is in the other slot
  // Going back from 72 skips 71 as well and lands on empty.
  ASSERT_TRUE(screen_->CycleItem(2, false));
  EXPECT_EQ(Player().m_asItem[2], 0);
  ASSERT_TRUE(screen_->CycleItem(2, false));
  EXPECT_EQ(Player().m_asItem[2], 99);
  // Clubs wrap without an empty state.
  Player().m_asItem[0] = 39;
  screen_->m_anEquipPos[0] = 39;
  ASSERT_TRUE(screen_->CycleItem(0, true));
  EXPECT_EQ(Player().m_asItem[0], 1);
  ASSERT_TRUE(screen_->CycleItem(0, false));
  EXPECT_EQ(Player().m_asItem[0], 39);
}

// The search must give up after one full pass, return false and leave the item as it was;
// otherwise it would never end for a player who owns nothing. Ball 45 is position 6 because balls
// follow the 39 club sets.
TEST_F(GolferSelect, ClubAndBallCyclingStopsAfterOnePassWhenNothingIsOwned) {
  Player().m_asItem[0] = 5;
  screen_->m_anEquipPos[0] = 5;
  Player().m_asItem[1] = 45;
  screen_->m_anEquipPos[1] = 6;
  EXPECT_FALSE(screen_->CycleItem(0, true));
  EXPECT_FALSE(screen_->CycleItem(1, false));
  EXPECT_EQ(Player().m_asItem[0], 5);
  EXPECT_EQ(Player().m_asItem[1], 45);
  // Owned items only: the next owned club.
  Unlock(170 + 9);
  // From 5 the search passes the unowned sets 6 to 8 and stops at 9.
  EXPECT_TRUE(screen_->CycleItem(0, true));
  EXPECT_EQ(Player().m_asItem[0], 9);
}

// The three saved cursor values are the row, the golfer's cell and the mode. Their meaning depends
// on the mode: in equipment mode the first is a slot, in golfer mode a cell of the grid.
TEST_F(GolferSelect, ReturningFromTheItemSelectResumesOnTheSameSlotWithThePanelAtRest) {
  Unlock(0);
  shared_->m_bCharSelectRestore = 1;
  shared_->m_bCharSelectFromItem = 1;
  shared_->m_anCharSelectCursor[0] = 2;  // accessory slot
  shared_->m_anCharSelectCursor[1] = 5;  // golfer 0
  shared_->m_anCharSelectCursor[2] = CCharSelect::kEquipment;
  screen_->m_nPhase = 0;
  screen_->m_nFrame = 0;
  screen_->StartStep();
  EXPECT_EQ(screen_->Mode(), CCharSelect::kEquipment);
  EXPECT_EQ(screen_->m_nCurrent, 2);
  EXPECT_EQ(screen_->m_nCursor3, 5);
  EXPECT_EQ(screen_->GetSelectedChara(), 0);
  EXPECT_EQ(shared_->m_bCharSelectRestore, 0);
  EXPECT_EQ(shared_->m_bCharSelectFromItem, 0);
  EXPECT_EQ(guide_->m_bPanelRequest, 1);
  EXPECT_EQ(guide_->m_nPanelMode, 2);
  EXPECT_EQ(guide_->m_nEquipCursorRow, 2);
  // A saved editor mode comes back as the golfer grid; without the restore flag the cursor goes to
  // player 1's golfer.
  shared_->m_bCharSelectRestore = 1;
  shared_->m_anCharSelectCursor[0] = 3;
  shared_->m_anCharSelectCursor[2] = CCharSelect::kEditor;
  // The frame counter goes back to 0 before each StartStep call, so each call acts as the first
  // frame of an entry.
  screen_->m_nFrame = 0;
  screen_->StartStep();
  EXPECT_EQ(screen_->Mode(), CCharSelect::kGolfer);
  EXPECT_EQ(screen_->m_nCurrent, 3);
  EXPECT_EQ(guide_->m_nPanelMode, 0);
  Player().m_sCharaId = 12;
  screen_->m_nFrame = 0;
  screen_->StartStep();
  // The flag was used up by the previous entry, so this time the cursor is found from golfer id
  // 12.
  EXPECT_EQ(CharSelect_OrderToChara(screen_->m_nCurrent), 12);
}

// A screen object that only fills the slot of an id the finish waits for.
class Ready : public CMenuScreen {};

// For game mode 8 the awaited screen and the resulting id differ: GetNextMenu gives 21, whose slot
// must be filled, but Finish goes on to 31.
TEST_F(GolferSelect, TheFinishLeadsByModeAndGameMode) {
  Ready ready;
  for (int id : {2, 9, 10, 17, 21}) MenuScreenSlots[id] = &ready;
  struct Case {
    int game, next, id;
  } cases[] = {{6, 9, 9}, {7, 10, 10}, {8, 21, 31}, {0, 21, 21}, {5, 21, 21}};
  for (const Case& c : cases) {
    state_->m_Round.m_nGameMode = c.game;
    screen_->Mode() = CCharSelect::kDecided;
    // Finish takes the golfer from this cell and the colour from the shared state, so both are set
    // again for each case.
    screen_->m_nCursor3 = 5;  // golfer 0
    shared_->m_anColorVariant[0] = 2;
    EXPECT_EQ(screen_->GetNextMenu(CCharSelect::kDecided), c.next) << c.game;
    screen_->Finish();
    EXPECT_EQ(MenuCurrentId, c.id) << c.game;
    EXPECT_EQ(Player().m_sCharaId, 0);
    EXPECT_EQ(Player().m_sVariant, 2);
  }
  // A custom golfer takes colour 0.
  screen_->m_nCursor3 = 1;
  screen_->Finish();
  EXPECT_EQ(Player().m_sCharaId, 14);
  EXPECT_EQ(Player().m_sVariant, 0);
  // The item select for the slot under the cursor, returning here.
  screen_->Mode() = CCharSelect::kEquipment;
  screen_->m_nCurrent = 2;
  screen_->Finish();
  EXPECT_EQ(MenuCurrentId, 17);
  EXPECT_EQ(shared_->m_nItemSelectSlot, 2);
  // 13 is this screen's own id, which tells the item select where to return.
  EXPECT_EQ(shared_->m_nItemSelectReturn, 13);
  // Back: the top menu in every play style.
  for (int style : {0, 1}) {
    MenuCurrentId = 13;
    state_->m_Round.m_nPlayStyle = style;
    screen_->Mode() = CCharSelect::kLeaving;
    screen_->Finish();
    EXPECT_EQ(MenuCurrentId, MENU_TOP) << style;
    EXPECT_EQ(shared_->m_bBarsShown, 1);
  }
  // Nothing is written while the next screen is not there.
  MenuScreenSlots[21] = nullptr;
  // Starting from 13 makes the check meaningful: with slot 21 empty, Finish has to leave the id as
  // it is so that it can be tried again later.
  MenuCurrentId = 13;
  state_->m_Round.m_nGameMode = 0;
  screen_->Mode() = CCharSelect::kDecided;
  screen_->Finish();
  EXPECT_EQ(MenuCurrentId, 13);
}

}  // namespace
