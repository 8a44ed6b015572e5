#pragma once
// The running total at the hole-out: a caption low on the screen with the signed total against par
// after it in big digits, both rising from below the screen's edge. Drawn in stroke play only.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneTotal : public CInpaneCore {
 public:
  CInpaneTotal();
  ~CInpaneTotal() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override { ++m_nClock; }
  void Close() override;
  void ClosingStep() override { MessageClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void ResetSprite(int i);
  void DrawTotal();
  int PutBigText(CMenuPoly* poly, float x, float y, const char* text, int first, int align, float scale,
                 int fixedOne);

  // How far below its place the caption is at clock t.
  static float RiseSlide(int t);
  // The text of a total (held within -999..999) and the caption's shift left for its width.
  static void FormatTotal(char* out, int size, int total);
  static int WidthShift(int total);

  std::int32_t m_nClock = 0;
};

CInpaneCore* InpaneTotal_Make();
