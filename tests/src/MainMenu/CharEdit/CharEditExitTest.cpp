// Leaving the golfer editor: the dialog's answers, the menu that follows with its shared-state
// changes, the in-use rules of the slot's write, and the choice buttons' repeat.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/GameData/SaveData.h"
#include "MainMenu/CharEdit/CharEditExit.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

// Answer 0 ends the dialog as saved whichever way it was opened. Answer 1 depends on fromDone:
// opened from there it closes and the mode stays on the dialog, otherwise it ends with the leave
// mode.
TEST(CharEditDialog, Answers) {
  struct Case {
    bool fromDone;
    int choice;
    CharEditDialogResult result;
    std::int32_t mode;
    int sound;
  };
  const Case cases[] = {{true, 0, CHAREDIT_DIALOG_END, CHAREDIT_MODE_SAVED, 6},
                        {false, 0, CHAREDIT_DIALOG_END, CHAREDIT_MODE_SAVED, 6},
                        {true, 1, CHAREDIT_DIALOG_CLOSE, CHAREDIT_MODE_DIALOG, 2},
                        {false, 1, CHAREDIT_DIALOG_END, CHAREDIT_MODE_LEAVE, 2}};
  for (const Case& c : cases) {
    CharEditDialog d;
    d.fromDone = c.fromDone;
    d.choice = c.choice;
    std::int32_t mode = CHAREDIT_MODE_DIALOG;
    // No row expects -1, so each answer has to write a sound of its own.
    int sound = -1;
    EXPECT_EQ(CharEdit_DialogConfirm(d, &mode, &sound), c.result);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(sound, c.sound);
  }
}

// The top menu item picks the menu to go to: 13, 14 or 7 for items 0, 1 and 4. After a save that
// id becomes the memory card's return id instead, and the card menu comes first. Leaving with item
// 0 asks for the character select restore, while item 4 asks for the character data restore in
// both modes.
TEST(CharEditNextMenu, ByModeAndTopMenuItem) {
  struct Case {
    std::int32_t mode;
    int topItem;
    std::int32_t next, mcReturn, mcMask;
    int charSelectRestore, charDataRestore;
  };
  const Case cases[] = {
      {CHAREDIT_MODE_SAVED, 0, MENU_MEMORY_CARD, 13, 8, 0, 0},
      {CHAREDIT_MODE_SAVED, 1, MENU_MEMORY_CARD, 14, 8, 0, 0},
      {CHAREDIT_MODE_SAVED, 4, MENU_MEMORY_CARD, 7, 8, 0, 1},
      {CHAREDIT_MODE_LIST, 0, 6, 0, 20, 0, 0},
      {CHAREDIT_MODE_LEAVE, 0, 13, 0, 20, 1, 0},
      {CHAREDIT_MODE_LEAVE, 1, 14, 0, 20, 0, 0},
      {CHAREDIT_MODE_LEAVE, 4, 7, 0, 20, 0, 1},
  };
  for (const Case& c : cases) {
    MenuSharedState shared;
    // Both start values differ from the 0 and 2 expected below, so those checks pass through a
    // write by CharEdit_NextMenu.
    shared.m_nMcExtra = 5;
    shared.m_nCharSelectFrameMode = 0;
    EXPECT_EQ(CharEdit_NextMenu(c.mode, c.topItem, &shared), c.next) << c.mode << " " << c.topItem;
    EXPECT_EQ(shared.m_nMcReturnId, c.mcReturn);
    EXPECT_EQ(shared.m_nMcDataMask, c.mcMask);
    EXPECT_EQ(shared.m_bCharSelectRestore, c.charSelectRestore);
    EXPECT_EQ(shared.m_bCharDataRestore, c.charDataRestore);
    if (c.next == MENU_MEMORY_CARD) {
      EXPECT_EQ(shared.m_nMcExtra, 0);
    }
    if (c.charSelectRestore) {
      EXPECT_EQ(shared.m_nCharSelectFrameMode, 2);
    }
  }
}

// The slot ends in use when the choice is 0 or the set-up screen follows. Choice 1 without the
// set-up screen clears the flag, even on a slot that was in use before. The name and look are
// written in every one of these cases, the refused and the viewed ones included.
TEST(CharEditCommit, InUseRules) {
  struct Case {
    const char* what;
    int inUse, choice;
    bool setUp, viewOnly;
    int after;
  };
  const Case cases[] = {
      {"new golfer saved", 0, 0, false, false, 1},
      {"new golfer answered not", 0, 1, false, false, 0},
      {"stored golfer edited, answered not", 1, 1, false, false, 0},
      {"stored golfer viewed, left", 1, 0, false, true, 1},
      {"new golfer to the set-up screen", 0, 0, true, false, 1},
      {"answered not, then the set-up screen", 0, 1, true, false, 1},
  };
  CharaLook look;
  // A non-zero fill differs from the zeroed slot, so the comparison below needs the whole look
  // copied.
  std::memset(&look, 0x5A, sizeof look);
  for (const Case& c : cases) {
    CustomCharacter slot{};
    slot.m_ucInUse = static_cast<std::uint8_t>(c.inUse);
    CharEdit_CommitSlot(&slot, "ＡＢ", look, c.choice, c.setUp, c.viewOnly);
    EXPECT_EQ(slot.m_ucInUse, c.after) << c.what;
    EXPECT_STREQ(slot.m_szName, "ＡＢ");
    EXPECT_EQ(std::memcmp(slot.m_aucLook, &look, sizeof look), 0);
  }
  CustomCharacter slot{};
  // The field is filled to its end with no terminator, so a length of 31 shows both that the 40
  // letters are cut and that the commit writes the closing zero itself.
  std::memset(slot.m_szName, 'x', sizeof slot.m_szName);
  const std::string longName(40, 'n');
  CharEdit_CommitSlot(&slot, longName.c_str(), look, 0, false, false);
  EXPECT_EQ(std::strlen(slot.m_szName), 31u);
}

// The argument counts held frames: the first one fires, 2 to 11 are silent, then every fourth
// fires from 12 to 64, and each one after that. Zero, a button not held, does not fire.
TEST(CharEditPadRepeat, AcceleratesWhileHeld) {
  std::string fired;
  for (int held = 1; held <= 70; ++held)
    if (CharEdit_PadRepeatFast(held)) fired += std::to_string(held) + " ";
  EXPECT_EQ(fired, "1 12 16 20 24 28 32 36 40 44 48 52 56 60 64 65 66 67 68 69 70 ");
  EXPECT_FALSE(CharEdit_PadRepeatFast(0));
}

}  // namespace
