#pragma once
// The growth editor both set-up screens share (the club house's and the one after a round): the
// golfer's points and columns, the cursor column with its pulsing marker, the explanation pictures'
// tweens, the shot values without and with items, the curve and height icons, and the leave prompt.
// Each screen keeps its own flow (keys, slides, where it leads) and tells this what happened.
#include <cstdint>

#include "Game/GameData/CharGrowth.h"
#include "Game/Inpane/ColorFader.h"

class CPlayerState;
class CSaveData;

class CharSetupModel {
 public:
  static constexpr int kColumns = CharGrowth::kColumns;
  enum Icon { kDirR = 0, kDirS, kDirL, kHigh, kMid, kLow, kIcons };
  static constexpr int kPictureFrames = 6;

  CharSetupModel();

  // A visit starts: the golfer read, the cursor on column 0, the pictures closed, the prompt closed.
  void Open(const CSaveData& save, int golfer);
  // One frame of the open screen: the prompt's blink and the marker's pulse.
  void Tick();
  // The cursor a column on (step +1) or back (-1), wrapping between 0 and 6; the pulse restarts.
  // While the explanation is held the picture of the column left behind shrinks away.
  void MoveCursor(int step);
  // The explanation button this frame: held, the cursor column's picture grows; else it shrinks.
  void Explain(bool held);
  void OpenPrompt();
  // Back to editing: the answer returns to "いいえ".
  void ClosePrompt();
  void ToggleChoice();
  bool Yes() const { return m_ucChoice == 1; }
  // The eight shot values without and with the player's four items (points added count), and the
  // icons from the player's curve and height with its items' adjustments; with followPoints the
  // points word follows the points added meanwhile (the screen after a round).
  void Calc(CSaveData& save, const CPlayerState* player, bool followPoints);
  // The pictures' tweens of one drawn frame; a shrunk picture is closed.
  void StepPictures();

  CharGrowth m_Growth;
  std::int16_t m_nCursor = 0;
  std::int16_t m_nPrevious = 0;
  CColorFader m_Fader;
  float m_afScale[kColumns] = {};
  float m_afStartScale[kColumns] = {};
  float m_afTween[kColumns][2] = {};  // remaining, duration
  std::uint8_t m_aucShrink[kColumns] = {};
  std::uint8_t m_abPicture[kColumns] = {};  // the picture shows
  std::uint8_t m_bExplain = 0;
  GrowthShotValues m_Plain = {};
  GrowthShotValues m_WithItems = {};
  std::int32_t m_nDirIcon = kDirS;
  std::int32_t m_nHeightIcon = kMid;
  std::uint8_t m_bPrompt = 0;
  std::uint8_t m_ucChoice = 0;  // 0 "いいえ", 1 "はい"
  std::int32_t m_nBlink = 0;

 private:
  void ArmPicture(int column, bool shrink);
};

// The direction icon of a curve (positive R, zero S, negative L) and the height icon of a height
// parameter (below 99 high, 99-101 mid, from 102 low).
int CharSetup_DirIcon(int curve);
int CharSetup_HeightIcon(int height);
