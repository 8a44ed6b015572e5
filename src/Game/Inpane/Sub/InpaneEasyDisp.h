#pragma once
// The small message: the shot warning in the middle of the screen, switched on and off from outside
// and only under the display modes of the aiming screens. It has no clock and draws nothing itself.
#include "Game/Inpane/InpaneCore.h"

class CInpaneEasyDisp : public CInpaneCore {
 public:
  CInpaneEasyDisp();
  ~CInpaneEasyDisp() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { m_nState = STATE_OPEN; }
  void Close() override { m_nState = STATE_CLOSING; }
  void ClosingStep() override;
  // Kind is the sprite to switch (only 0); the requested display mode decides, not the applied one.
  void ShowMessage(int kind, int value) override;

  // The display modes under which the warning may show.
  static bool ShowsInMode(int mode);
};

CInpaneCore* InpaneEasyDisp_Make();
