#pragma once
// The cup marks of the aiming screen: the cup icon along the top edge and a cursor that follow the
// cup across the screen, with the cup's height against the ball written above them; on a putt the
// cursor bobs over the cup itself.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneCup : public CInpaneCore {
 public:
  static constexpr int kSprites = 2;
  static constexpr int kPolys = 1;
  enum { SPRITE_CUP, SPRITE_CURSOR };

  CInpaneCup();
  ~CInpaneCup() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override { m_nBobFrame = (m_nBobFrame + 1) % 30; }
  void Close() override;
  void ClosingStep() override { HidingClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void PlaceCup();
  void PutHeight(float x, float y);
  // The height text for the cup d metres above the ball by the unit options; empty for an unknown
  // unit.
  static void FormatHeight(char* out, int size, float d, bool putt);
  // The display modes that show the marks.
  static bool IsAimingMode(int mode) { return mode == 1 || mode == 4 || mode == 11 || mode == 13; }

  std::int32_t m_nBobFrame = 0;

 private:
  void HideMarks();
  void ResetItems();
};

CInpaneCore* InpaneCup_Make();
