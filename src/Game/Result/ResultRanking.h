#pragma once
// The tournament ranking after a round: the whole field rolls down the screen, last place first,
// until the leaders stand in the top rows; then a list of ten rows to scroll under the round's
// verdict banner, with the jingles and, after a good result, the tournament voice.
#include <cstdint>

#include "Game/Result/ResultCore.h"

class CResultRanking : public CResultCore {
 public:
  static constexpr int kSpriteCount = 23;
  static constexpr int kTextItems = 2;
  static constexpr int kPolyCount = 3;
  static constexpr int kTextCount = 17;
  static constexpr int kRows = 15;
  static constexpr int kListRows = 10;
  static constexpr int kFirstRowSprite = 8;
  static constexpr int kRowPitch = 34;
  static constexpr int kFirstRowY = 80;

  CResultRanking();
  ~CResultRanking() override;

  void Load() override;
  void Show() override;
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override { StandardClose(); }
  void ClosingStep() override;
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  // The field's size and the player's place and qualifying place as the screen reads them.
  int FieldSize() const;
  int PlayerPlace() const;
  int QualifyPlace() const;
  // The entrant shown in row r now, -1 for a row past the field.
  int RowEntrant(int r) const;
  // The class colour pair (variant 0 top, 1 bottom) or the shadow colour of a place.
  void RowColours(int place, CColor* top, CColor* bottom) const;
  // The vertical offset of the rows now.
  float RowOffset() const;

  std::int32_t m_nWindowMax = 0;
  std::int32_t m_nWindowStart = 0;
  std::int32_t m_nListMode = 0;
  std::int32_t m_nBob = 0;
  std::int32_t m_nRoll = 0;
  std::int32_t m_nRowsPassed = 0;
  std::int32_t m_nBanner = 0;
  std::uint8_t m_bBannerShown = 0;
  std::uint8_t m_bGoodResult = 0;
  std::int32_t m_nVoiceDelay = -1;
  std::int32_t m_nVerdict = 0;

 private:
  void SetRowUVs();
  void EndRoll();
  void StepRows();
  void PlaceSprites();
  void PrintTexts();
  void FillPolys();
  void PrintPlate();
  int TournamentClass() const;
};
