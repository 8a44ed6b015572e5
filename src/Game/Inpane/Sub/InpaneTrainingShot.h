#pragma once
// The training menu: when the ball has come to rest in training or in the test play of an edit
// course, four rows slide in from the right and the player picks what comes next: the next shot (or
// the next hole once the hole is finished), the same shot again, a fresh start of the hole, or the
// end. In test play after holing out only the last three are offered, in the smaller frame. The
// round waits for the pane to close and reads the chosen row.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneCore.h"

// The training panes' highlight: a reddish pulse over 80 frames, started again at every move.
void InpaneTraining_RestartPulse(CColorFader& fader);

class CInpaneTrainingShot : public CInpaneCore {
 public:
  static constexpr int kSprites = 7;
  static constexpr int kEntries = 4;
  enum { SPRITE_HIGHLIGHT = 4, SPRITE_FRAME4 = 5, SPRITE_FRAME3 = 6 };

  CInpaneTrainingShot();
  ~CInpaneTrainingShot() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override { MessageClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  int GetResult() override { return m_nResult; }

  // The lowest row that can be chosen: 1 in test play once the hole is finished, else 0.
  static int First();
  // The label of entry 0-3 for the round's mode and the hole's state.
  static const char* EntryText(int index);

  CColorFader m_Fader;
  std::int32_t m_nResult = 0;
};

CInpaneCore* InpaneTrainingShot_Make();
