#pragma once
// How the custom golfer editor is left: the save dialog's answers, the menu that follows with the
// shared-state changes it asks for, and what is written into the custom slot; and the accelerating
// repeat of the choice buttons.
#include <cstdint>

#include "Game/CharaModel/CharaModel.h"

struct CustomCharacter;
struct MenuSharedState;

enum CharEditMode : std::int32_t {
  CHAREDIT_MODE_LEAVE = -1,  // leaving without saving
  CHAREDIT_MODE_LIST = 0,
  CHAREDIT_MODE_NAME = 1,
  CHAREDIT_MODE_DIALOG = 2,
  CHAREDIT_MODE_SAVED = 4,  // leaving after saving
};

constexpr std::int32_t kCharEditSetUpMenu = 6;
constexpr std::int32_t kCharEditSavedCharaMenu = 7;
constexpr std::int32_t kCharEditGolferSelectMenu = 13;
constexpr std::int32_t kCharEditMultiSelectMenu = 14;

// The dialog's state: where it was opened from and the choice under the cursor (0 save, 1 not).
struct CharEditDialog {
  enum Slide { kStill, kIn, kOut };
  bool fromDone = false;  // row 9 (done); else button 5
  std::int32_t choice = 0;
  bool open = false;
  Slide slide = kStill;
  float counter = 0.0f;  // 10 -> 0 sliding in, 0 -> 10 out
  std::int32_t blink = 0;
  static constexpr float kDuration = 10.0f;

  // Starts the slide in (direction 0) or out (1).
  void StartSlide(int direction);
  // One frame of the slide; true on the frame a slide out ends.
  bool Step();
  // How far the panel with this slide start offset is from its place.
  float Offset(float start) const { return counter * counter * start * 0.01f; }
};

enum CharEditDialogResult {
  CHAREDIT_DIALOG_STAY,
  CHAREDIT_DIALOG_CLOSE,  // back to the list
  CHAREDIT_DIALOG_END,    // the mode says how the screen is left
};

// Button 7 in the dialog: saves (mode 4) on the left; on the right closes it when it came from the
// done row, else leaves without saving (mode -1). *sound gets bank 1's sound.
CharEditDialogResult CharEdit_DialogConfirm(const CharEditDialog& dialog, std::int32_t* mode, int* sound);

// The menu that follows the editor for its final mode and the top-menu item it was reached by (0
// single play, 1 multi play, 4 saved golfers); the shared state gets the changes the next screen
// reads.
std::int32_t CharEdit_NextMenu(std::int32_t mode, int topItem, MenuSharedState* shared);

// Writes the editor's result into the slot: the in-use byte by the rules of the answer, the name
// (at most 31 characters) and the look.
void CharEdit_CommitSlot(CustomCharacter* slot, const char* name, const CharaLook& look,
                         std::int32_t dialogChoice, bool setUp, bool viewOnly);

// The choice buttons' repeat: on the press (held 1), then every 4th frame from the 12th held frame,
// then every frame from the 64th.
bool CharEdit_PadRepeatFast(int held);
