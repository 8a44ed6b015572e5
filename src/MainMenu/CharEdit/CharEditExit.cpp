// The editor's save dialog answers, the next menu and the write into the custom slot.
#include "MainMenu/CharEdit/CharEditExit.h"

#include <cstring>

#include "Game/GameData/SaveData.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

// On the closing answer *mode is left as it was, so the caller should take it over only when the
// result is an end.
CharEditDialogResult CharEdit_DialogConfirm(const CharEditDialog& dialog, std::int32_t* mode, int* sound) {
  if (dialog.choice == 0) {
    *mode = CHAREDIT_MODE_SAVED;
    *sound = 6;
    return CHAREDIT_DIALOG_END;
  }
  *sound = 2;
  if (dialog.fromDone) return CHAREDIT_DIALOG_CLOSE;
  *mode = CHAREDIT_MODE_LEAVE;
  return CHAREDIT_DIALOG_END;
}

// A null shared still gives the same menu id; only the values for the next screen are dropped. Any
// mode other than saved or leave, such as the list mode, leads to the set-up menu.
std::int32_t CharEdit_NextMenu(std::int32_t mode, int topItem, MenuSharedState* shared) {
  if (mode == CHAREDIT_MODE_SAVED) {
    if (shared) {
      shared->m_nMcReturnId = topItem == 1   ? kCharEditMultiSelectMenu
                              : topItem == 4 ? kCharEditSavedCharaMenu
                                             : kCharEditGolferSelectMenu;
      if (topItem == 4) shared->m_bCharDataRestore = 1;
      shared->m_nMcDataMask = 8;  // the system data
      shared->m_nMcExtra = 0;
    }
    return MENU_MEMORY_CARD;
  }
  if (mode != CHAREDIT_MODE_LEAVE) return kCharEditSetUpMenu;
  if (topItem == 1) return kCharEditMultiSelectMenu;
  if (topItem == 4) {
    if (shared) shared->m_bCharDataRestore = 1;
    return kCharEditSavedCharaMenu;
  }
  if (shared) {
    shared->m_nCharSelectFrameMode = 2;
    shared->m_bCharSelectRestore = 1;
  }
  return kCharEditGolferSelectMenu;
}

void CharEdit_CommitSlot(CustomCharacter* slot, const char* name, const CharaLook& look,
                         std::int32_t dialogChoice, bool setUp, bool viewOnly) {
  if (!slot) return;
  // setUp overrides the answer: with choice 1 and setUp true the else branch runs, so a used slot
  // is kept and a free one becomes used.
  if (dialogChoice == 1 && !setUp) {
    // Answered "not": a golfer that was already stored and edited is given up; a new one stays free.
    if (!viewOnly && slot->m_ucInUse) slot->m_ucInUse = 0;
  } else if (!slot->m_ucInUse) {
    slot->m_ucInUse = 1;
  }
  // Clearing the whole field first leaves a zero in its last byte, which strncpy does not add when
  // the name fills all the others.
  std::memset(slot->m_szName, 0, sizeof slot->m_szName);
  if (name) std::strncpy(slot->m_szName, name, sizeof slot->m_szName - 1);
  std::memcpy(slot->m_aucLook, &look, sizeof look);
}

bool CharEdit_PadRepeatFast(int held) {
  if (held == 1) return true;
  if (held >= 64) return true;
  // Counts 12, 16, 20 and so on up to 60 fire here; a count of 0 never does.
  return held >= 12 && (held - 12) % 4 == 0;
}

void CharEditDialog::StartSlide(int direction) {
  slide = direction == 0 ? kIn : kOut;
  counter = direction == 0 ? 10.0f : 0.0f;
  blink = 0;
}

bool CharEditDialog::Step() {
  if (slide == kStill) return false;
  // With kDuration at 10 this is 1 per call, so a slide in either direction takes ten calls.
  const float d = 10.0f / kDuration;
  if (slide == kIn) {
    counter -= d;
    if (counter <= 0.0f) {
      counter = 0.0f;
      slide = kStill;
    }
    return false;
  }
  counter += d;
  if (counter < 10.0f) return false;
  counter = 10.0f;
  slide = kStill;
  return true;
}
