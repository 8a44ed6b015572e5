#pragma once
// The quit question: "no" leads back to the top page; "yes" stores the round as suspended, fades to
// black and makes the round leave for the main menu (the hole editor in a test play). The second
// quit question behaves the same and only leaves a longer guide row behind.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/PlayMenu/PlayMenuCore.h"

class CPlayMenuReturn : public CPlayMenuCore {
 public:
  CPlayMenuReturn();
  ~CPlayMenuReturn() override;
  void Load() override;
  void Prepare() override;
  void OpenTick() override;
  void BeginClose() override;
  void ClosingStep() override;
  void Refresh() override;
  void DrawTexts();

  CColorFader m_Pulse;
  bool m_bConfirmed = false;

 protected:
  // The guide list the frame shows after this page.
  virtual void SetLeavingGuide();
};

class CPlayMenuGuide : public CPlayMenuReturn {
 protected:
  void SetLeavingGuide() override;
};

// The question of game mode `mode`.
const char* PlayMenuReturnQuestion(int mode);
