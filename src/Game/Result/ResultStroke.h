#pragma once
// The stroke play result of several players: ranked by net score (total to par less the
// handicap strokes), the lower ahead, with the net score under each name.
#include "Game/Result/ResultRankPanels.h"

// A player's net score: total to par less handicap strokes.
int ResultStroke_Net(int player);
// "－3", "＋2", "±0" (full-width signs).
void ResultStroke_NetText(int net, char* out, std::size_t size);

class CResultStroke : public CResultRankPanels {
 public:
  CResultStroke() : CResultRankPanels("Stroke_Title", 160) {}

 protected:
  std::int32_t RankValue(int player) const override { return ResultStroke_Net(player); }
  bool LowerWins() const override { return true; }
  void SecondLine(int player, char* out, std::size_t size) const override;
  int NextScreen() const override;
};
