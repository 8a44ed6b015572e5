// The editor's pad handling: the row list, the choices with their accelerating repeat, the name
// keyboard and the save dialog.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sound/Sequence.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/CharEdit/CharEdit.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// A pad or button outside the table counts as not held, so callers can compare the result with a
// frame count without checking the range first.
int Held(int pad, int button) {
  if (pad < 0 || pad >= 8 || button < 0 || button >= PAD_BUTTON_COUNT) return 0;
  return g_PadManager.pads[pad].buttons[button];
}

void Se(int id) { PlaySe(1, id); }

}  // namespace

void CCharEdit::PlayVoiceSample() {
  const int sex = m_Sel.sex == 1 ? 1 : 0;
  const int v = m_Sel.choices[sex][CHAREDIT_ROW_VOICE];
  // Each sex has its own run of banks, starting at 4 for sex 0 and at 6 for sex 1; sex 1 with
  // voice choice 1 plays from bank 7.
  const int bank = (sex == 0 ? 4 : 6) + v;
  const int sample = CharEdit_Rand() % 6;
  CSeq* seq = g_pGameSystem ? &g_pGameSystem->m_Seq : nullptr;
  // The sample started last is stopped first so that two voices don't overlap. Both ids are -1
  // until one has been played, and then there is nothing to stop.
  if (seq && m_nVoiceBank >= 0 && m_nVoiceSample >= 0) seq->Stop(m_nVoiceBank, m_nVoiceSample);
  PlaySe(bank, sample);
  m_Voice.StartPulse();
  m_nVoiceBank = bank;
  m_nVoiceSample = sample;
}

// The buttons form one else-if chain, so at most one action is taken per call and an earlier test
// wins when several buttons fire together.
void CCharEdit::HandleList(int pad) {
  if (PadRepeat(pad, 12, 0, kFirstDelay, kRepeatDelay) && m_nCurrent == CHAREDIT_ROW_VOICE) {
    PlayVoiceSample();
  } else if (PadRepeat(pad, 7, 1, kFirstDelay, kRepeatDelay) && !m_bViewOnly &&
             (m_nCurrent == CHAREDIT_ROW_NAME || m_nCurrent == CHAREDIT_ROW_DONE)) {
    if (m_nCurrent == CHAREDIT_ROW_NAME) {
      m_nMode = CHAREDIT_MODE_NAME;
      AppLog("golfer editor: name entry\n");
    } else {
      m_Dialog.fromDone = true;
      ShowSaveDialog(0);
    }
    Se(1);
  } else if (PadRepeat(pad, 5, 1, kFirstDelay, kRepeatDelay)) {
    // The press is used up here without a sound or a change of mode, so it has to be made again
    // once the frame has stopped.
    if (PreviewFrameSliding()) {
      // Nothing leaves before the golfer's frame stands.
    } else if (m_bViewOnly) {
      // Nothing can have been changed in this case, so the screen ends at once without the save
      // dialog.
      m_nMode = CHAREDIT_MODE_LEAVE;
      m_bEndRequested = true;
      Se(2);
    } else {
      m_Dialog.fromDone = false;
      ShowSaveDialog(0);
      Se(3);
    }
  } else if (PadRepeat(pad, 4, 1, kFirstDelay, kRepeatDelay)) {
    // A golfer only looked at reaches its set-up too; it comes back view-only.
    m_bSetUp = true;
    // The mode stays at list, and CharEdit_NextMenu turns that into the set-up menu; setting the
    // leave mode here would send the player back instead.
    m_bEndRequested = true;
    Se(3);
  } else if (!m_bViewOnly && PadRepeat(pad, 0, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent == 0 ? 9 : m_nCurrent - 1);
    Se(0);
  } else if (!m_bViewOnly && PadRepeat(pad, 1, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent == 9 ? 0 : m_nCurrent + 1);
    Se(0);
  }
  // The selection keeps its own copy of the row, because the variant functions in HandleChoices
  // get only the selection and no row. It is renewed on every path, moved or not.
  m_Sel.row = m_nCurrent;
}

void CCharEdit::HandleChoices(int pad) {
  if (m_bViewOnly) return;
  const int row = m_nCurrent;
  const int sex = m_Sel.sex == 1 ? 1 : 0;
  // The name has to be fetched before anything changes, since AfterChoiceChange slides this old
  // name out while the new one comes in.
  const char* before = CharEdit_GetChoiceName(m_Sel, row);
  int direction = 1;
  bool changed = false;
  if (row >= 1 && row <= 8) {
    for (int button : {2, 3}) {
      if (!CharEdit_PadRepeatFast(Held(pad, button))) continue;
      if (row == CHAREDIT_ROW_SEX) {
        m_Sel.sex = 1 - m_Sel.sex;
      } else {
        const int lo = CharEdit_GetChoiceMin(sex, row), hi = CharEdit_GetChoiceMax(sex, row);
        int& c = m_Sel.choices[sex][row];
        // The choice wraps at both ends: with a range of 0 to 3, button 3 takes 3 to 0 and button
        // 2 takes 0 to 3.
        c = button == 3 ? (c >= hi ? lo : c + 1) : (c <= lo ? hi : c - 1);
        if (row == CHAREDIT_ROW_VOICE) m_Voice.Scroll(button == 3 ? 1 : -1);
      }
      Se(4);
      direction = button == 3 ? 1 : -1;
      changed = true;
      break;
    }
    const int count = CharEdit_GetCurVariantCount(m_Sel);
    // Only one change is made per call, so a choice just altered leaves its variant alone. The
    // count test also keeps the modulo below from dividing by zero.
    if (!changed && row >= 2 && count > 0) {
      for (int button : {12, 10}) {
        if (!CharEdit_PadRepeatFast(Held(pad, button))) continue;
        const int v = CharEdit_GetCurVariant(m_Sel);
        // Adding count - 1 steps back without a negative dividend: with 4 variants, variant 0
        // gives (0 + 3) % 4 = 3.
        CharEdit_SetCurVariant(&m_Sel, button == 12 ? (v + 1) % count : (v + count - 1) % count);
        Se(9);
        direction = button == 12 ? 1 : -1;
        changed = true;
        break;
      }
    }
  }
  // The random golfer: the frame after the press, not while the name is typed.
  if (!changed && Held(pad, 13) == 2 && (row >= 1 || m_nMode != CHAREDIT_MODE_NAME)) {
    // The held count is 2 on a single frame of a press, so keeping the button down gives one
    // random golfer and not a new one every frame.
    CharEdit_Randomize(&m_Sel);
    Se(7);
    changed = true;
  }
  if (changed) {
    AfterChoiceChange(direction, before);
    AppLog("golfer editor: row %d choice %d variant %d\n", row, m_Sel.choices[m_Sel.sex][row],
           CharEdit_GetCurVariant(m_Sel));
  }
}

void CCharEdit::HandleNameEntry(int pad) {
  CMenuGuideState* guide = g_pMenuGuideState;
  // While a warning is requested the keyboard takes no input, so the name and cursor stay as they
  // were until the request is cleared.
  if (guide && guide->m_bWarningRequest) return;
  const int before = m_Key.cursor;
  int sound = -1;
  // The sound is set for every move, even one that leaves the cursor on the same cell; the panels
  // are refreshed separately, by comparing with the cursor saved above.
  auto move = [&](CharEditKeyMove m) {
    m_Key.cursor = CharEdit_MoveKeyCursor(m_Key.page, m_Key.cursor, m);
    sound = 4;
  };
  CharEditNameResult result = CHAREDIT_NAME_STAY;
  if (PadRepeat(pad, 0, 0, kFirstDelay, kRepeatDelay)) {
    move(CHAREDIT_KEY_UP);
  } else if (PadRepeat(pad, 1, 0, kFirstDelay, kRepeatDelay)) {
    move(CHAREDIT_KEY_DOWN);
  } else if (PadRepeat(pad, 3, 0, kFirstDelay, kRepeatDelay)) {
    move(CHAREDIT_KEY_RIGHT);
  } else if (PadRepeat(pad, 2, 0, kFirstDelay, kRepeatDelay)) {
    move(CHAREDIT_KEY_LEFT);
  } else if (PadRepeat(pad, 7, 1, kFirstDelay, kRepeatDelay)) {
    bool typed = m_bNameTyped;
    result = CharEdit_NameConfirm(&m_Key, m_Sel.name, &typed, &sound);
    m_bNameTyped = typed;
    AppLog("golfer editor: name length %d\n", static_cast<int>(std::strlen(m_Sel.name)));
    ShowPanelsPublic();
  } else if (PadRepeat(pad, 6, 1, kFirstDelay, kRepeatDelay)) {
    bool typed = m_bNameTyped;
    CharEdit_NameDelete(m_Sel.name, &typed, &sound);
    m_bNameTyped = typed;
    AppLog("golfer editor: name length %d\n", static_cast<int>(std::strlen(m_Sel.name)));
  } else if (PadRepeat(pad, 5, 1, kFirstDelay, kRepeatDelay) ||
             PadRepeat(pad, 15, 1, kFirstDelay, kRepeatDelay)) {
    result = CharEdit_NameEnd(&m_Key, m_Sel.name, 7, &sound);
  }
  if (result == CHAREDIT_NAME_REFUSED && guide) {
    // A refused name keeps the mode at name entry, so typing goes on after the warning. From the
    // next call the request also triggers the early return at the top.
    guide->m_bWarningRequest = 1;
    guide->m_nWarningKind = 4;
  } else if (result == CHAREDIT_NAME_DONE) {
    m_nMode = CHAREDIT_MODE_LIST;
    AppLog("golfer editor: name done, %d bytes\n", static_cast<int>(std::strlen(m_Sel.name)));
  }
  if (m_Key.cursor != before) ShowPanelsPublic();
  if (sound >= 0) Se(sound);
}

// The caller sets fromDone before opening, because CharEdit_DialogConfirm later reads it to tell
// closing from leaving. Sliding out changes neither open nor the mode here; SaveDialogStep does
// that when the slide ends.
void CCharEdit::ShowSaveDialog(int direction) {
  m_Dialog.StartSlide(direction);
  if (direction == 0) {
    m_Dialog.open = true;
    // The cursor starts on "not", so confirming straight away does not save.
    m_Dialog.choice = 1;
    m_nMode = CHAREDIT_MODE_DIALOG;
    SetGuideMode(3);
    AppLog("golfer editor: save dialog\n");
  } else {
    // The list comes back when the dialog has slid out.
    SetGuideMode(m_bViewOnly ? 4 : (m_nCurrent == 0 || m_nCurrent == 9 ? 0 : 2));
  }
  ShowPanelsPublic();
}

void CCharEdit::SaveDialogStep() {
  // Step is true only at the end of a slide out; a finished slide in reports false, so the dialog
  // stays open with its mode unchanged.
  if (!m_Dialog.Step()) return;
  m_Dialog.open = false;
  m_nMode = CHAREDIT_MODE_LIST;
  ShowPanelsPublic();
}

void CCharEdit::HandleSaveDialog(int pad) {
  int sound = -1;
  if (PadRepeat(pad, 2, 0, kFirstDelay, kRepeatDelay) || PadRepeat(pad, 3, 0, kFirstDelay, kRepeatDelay)) {
    m_Dialog.choice = 1 - m_Dialog.choice;
    sound = 0;
    AppLog("golfer editor: dialog choice %d\n", m_Dialog.choice);
  } else if (PadRepeat(pad, 7, 1, kFirstDelay, kRepeatDelay)) {
    // A copy is passed so that m_nMode changes only when the dialog ends the screen; on a close it
    // must stay at dialog until the panel has slid out.
    std::int32_t mode = m_nMode;
    const CharEditDialogResult r = CharEdit_DialogConfirm(m_Dialog, &mode, &sound);
    if (r == CHAREDIT_DIALOG_CLOSE) {
      ShowSaveDialog(1);
    } else if (r == CHAREDIT_DIALOG_END) {
      m_nMode = mode;
      m_bEndRequested = true;
    }
  } else if (PadRepeat(pad, 5, 1, kFirstDelay, kRepeatDelay)) {
    // Button 5 goes back to the list wherever the dialog was opened from, unlike confirming "not",
    // which leaves the editor when fromDone is false.
    ShowSaveDialog(1);
    sound = 2;
  }
  if (sound >= 0) Se(sound);
}
