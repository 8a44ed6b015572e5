#pragma once
// The sudden-death result: ranked by the play-off holes each player came through, the more ahead;
// no second line.
#include "Game/Result/ResultRankPanels.h"

class CResultSuddenDeath : public CResultRankPanels {
 public:
  CResultSuddenDeath() : CResultRankPanels("SuddenDeath_Title", 202) {}

 protected:
  std::int32_t RankValue(int player) const override;
  bool LowerWins() const override { return false; }
  void SecondLine(int, char* out, std::size_t size) const override {
    if (size) out[0] = '\0';
  }
  int NextScreen() const override { return RESULT_GET; }
};
