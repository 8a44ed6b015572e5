#pragma once
// The survival result: the two golfers of the match face to face with "VS", each side's outcome,
// the number of opponents met and a scrollable strip of their faces, unknown faces for those still
// to come. Confirming leads to the acquired items.
#include <cstdint>

#include "Game/Result/ResultCore.h"

// Player 0's outcome from the current hole's result: 1 won (+1), 65535 lost (-1), else drawn (0).
int ResultSurvival_Outcome(int holeResult);
// The strip's first log entry when the screen opens: count - 5 within 0..989.
int ResultSurvival_ListStart(int logCount);

class CResultSurvival : public CResultCore {
 public:
  static constexpr int kSpriteCount = 17;
  static constexpr int kPolyCount = 4;
  static constexpr int kStrip = 10;
  static constexpr int kStockFaces = 13;
  static constexpr int kGlyphSlots = 32;
  static constexpr int kListStartMax = 989;

  CResultSurvival();
  ~CResultSurvival() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  // The strip's faces and arrows for the current list start.
  void SetStrip();
  // The opponent face of a log entry: the unknown face outside 0..12.
  TexRecord* EntryFace(int entry) const;

  TexRecord* m_pPlayerFace[2] = {};
  TexRecord* m_pOpponentFace[kStockFaces] = {};
  TexRecord* m_pUnknownFace = nullptr;
  std::int32_t m_nListStart = 0;
  std::int32_t m_nFade = 0;
};
