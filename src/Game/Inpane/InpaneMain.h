#pragma once
// The container pane: draws nothing itself, owns the nine small panes shown while a player aims
// (hole, golfer face, club, power gauge, ball, items, cup, target marker and, in the mission mode, the
// mission pane) and passes every pane operation on to them, so the manager opens, closes, shows and
// hides them as one pane. Mode 1 keeps only the power gauge, showing the carry alone.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneMain : public CInpaneCore {
 public:
  enum Sub {
    SUB_HOLE,
    SUB_CHARA,
    SUB_CLUB,
    SUB_POWER_GAUGE,
    SUB_BALL,
    SUB_ITEM,
    SUB_CUP,
    SUB_TARGET,
    SUB_MISSION,
    SUB_COUNT
  };

  CInpaneMain();
  ~CInpaneMain() override;

  void Update() override;
  void Load() override;
  void Reload() override;
  void Show() override;
  void Hide() override;
  void PostDraw() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void Close() override;
  void ClosingStep() override { CommonClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void SetVisible(bool visible) override;
  void SetShown(bool shown) override;

  // 0 every small pane shown; 1 only the power gauge, in its carry-only display.
  void SetMode(int mode);

  CInpaneCore* m_pSub[SUB_COUNT] = {};
  std::int32_t m_nMode = 0;
};
