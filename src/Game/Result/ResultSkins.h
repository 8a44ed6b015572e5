#pragma once
// The skins match result: ranked by the points won, the more ahead, with "%dPts." under each name.
#include "Game/Result/ResultRankPanels.h"

class CResultSkins : public CResultRankPanels {
 public:
  CResultSkins() : CResultRankPanels("Skins_Title", 184) {}

 protected:
  std::int32_t RankValue(int player) const override;
  bool LowerWins() const override { return false; }
  void SecondLine(int player, char* out, std::size_t size) const override;
  int NextScreen() const override { return RESULT_GET; }
};
