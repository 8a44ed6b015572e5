#pragma once
// The team set-up screen (menu id 36) of the best-ball match and the four-some: the first team is
// made up, then the second; each slot's player is a person on an active controller or a computer
// golfer. Confirming the second team hands the line-up to the golfer selection (menu id 14);
// cancelling the first goes back to the top menu.
#include <cstdint>

#include "MainMenu/Main/LineupScreen.h"
#include "MainMenu/Other/PlayerLineup.h"

class CTeamSelect : public CLineupScreen<37> {
 public:
  static constexpr int kRowStep = 118;

  CTeamSelect();

  bool ReadPad(int c) override;
  // One line for each move of the cursor or change of team, so that the set-up can be followed in the log.
  void LogCursor() const;
  // The slot under the cursor after up or down: its setting and controller.
  void LogSetting() const;

  TeamLineup m_Lineup;
  std::int16_t m_nShownCursor[2] = {-1, -1};
  std::uint8_t m_nShownTeam = 0;

 private:
  void Open() override;
  void FollowCursor() override;
  void CursorOffset(float* x, float* y) const override;
  float SlideStart(int i) const override;
  void DrawShown() override;
  int WriteLineup() override;
  void SetGuideList(int list);
};

extern const MenuLayoutEntry TeamSelectLayout[CTeamSelect::kSprites + 1];
