#pragma once
// The window of a mission: before play it explains the mission under its big-letter title; after
// the mission it asks whether to go on to the next mission or to retry. The round sets what it shows
// through the manager, waits until it is idle again and reads the answer. Any other message id opens
// it inert and unseen, busy until the round hides it.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneCore.h"

class CInpaneMissionWin : public CInpaneCore {
 public:
  static constexpr int kSprites = 6;
  enum { SPRITE_EXPLAIN, SPRITE_NEXT, SPRITE_RETRY, SPRITE_UPPER, SPRITE_LOWER, SPRITE_HIGHLIGHT };
  enum { MESSAGE_EXPLAIN = 0, MESSAGE_NEXT = 2, MESSAGE_RETRY = 3 };
  // Frames the explanation fades over when it closes.
  static constexpr int kFadeFrames = 30;
  static constexpr int kTitleGlyphs = 16;

  CInpaneMissionWin();
  ~CInpaneMissionWin() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  int GetResult() override { return m_nResult; }

  // The explanation's alpha after `fadeFrame` frames of closing: 255 while open, 0 at the end.
  static int ExplanationAlpha(int fadeFrame);
  // "MISSION g-n" for a mission id: its group and its number in the group, both from 1.
  static void FormatTitle(int missionId, char* out, int size);

  CColorFader m_Fader;
  std::int32_t m_nResult = 0;
  std::int32_t m_nFadeFrame = 0;

 private:
  // The explanation closes on any of these buttons; the one that opens it from aiming (14) counts
  // only once the window is open.
  static bool DismissPressed(bool withOpenButton);
  void Dismiss(int sound);
  void DrawExplanation();
  void DrawQuestion();
};

CInpaneCore* InpaneMissionWin_Make();
