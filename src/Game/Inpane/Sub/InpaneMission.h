#pragma once
// The mission's marks while the player aims: a column of numbered frames at the right of the screen,
// one per try, each signed as succeeded, failed or still to come, and, while the mission has time
// left on its clock, the minutes, seconds and hundredths in a frame at the top. It reads the round's
// mission state every frame; nobody hands it data.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneMission : public CInpaneCore {
 public:
  enum { POLY_FRAMES, POLY_DIGITS, POLY_SIGNS, POLY_COUNT };
  static constexpr int kMaxTries = 20;
  static constexpr int kDigitGlyphs = 50;

  CInpaneMission();
  ~CInpaneMission() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void Close() override;
  void ClosingStep() override { HidingClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void ResetSlides();
  void PlaceTimer();
  void UpdateTries();
  void UpdateTimer();
  // The writers of the pane's two fonts (digits; the signs Y, N and X); each returns the next free
  // glyph, which also becomes the string's draw count.
  static int PutDigits(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                       float scale);
  static int PutSigns(CMenuPoly* prim, float x, float y, const char* text, int first, int align, float scale);
  // The sign of try i after `made` tries: "Y" succeeded, "N" failed, "X" still to come.
  static const char* TrySign(const std::int32_t* results, int made, int i);
  // The clock's three pairs of digits for t milliseconds left: minutes, seconds, hundredths.
  static void FormatClock(int t, char minutes[3], char seconds[3], char hundredths[3]);
  // Where try frame i of a mission of `tries` stands, from the column's origin p0: one column up to
  // ten tries, else columns 64 pixels apart.
  static InpaneVec2 TryFramePos(InpaneVec2 p0, int tries, int i);

  // Digit glyphs the try numbers took; the clock follows them.
  std::int32_t m_nDigitsUsed = 0;
};

CInpaneCore* InpaneMission_Make();
