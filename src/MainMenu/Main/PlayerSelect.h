#pragma once
// The player set-up screen (menu id 35): two to four slots, each a person on one of the active
// controllers or a computer golfer of normal or strong play; the cursor's slot is the last that
// takes part. Confirm hands the line-up to the golfer selection for several players (menu id 14),
// cancel goes back to the top menu.
#include <cstdint>

#include "MainMenu/Main/LineupScreen.h"

class CPlayerSelect : public CLineupScreen<27> {
 public:
  CPlayerSelect();

  // The settings and cursor as they stand; the number of players that take part.
  int Participants() const { return m_nCursor + 1 > m_nMinPlayers ? m_nCursor + 1 : m_nMinPlayers; }
  bool ReadPad(int c) override;

  std::int16_t m_nSetting[4] = {-1, -1, -1, -1};
  std::int16_t m_nCursor = 0;
  std::int16_t m_nShownCursor = -1;
  std::int16_t m_nSlots = 4;
  std::int16_t m_nMinPlayers = 2;
  std::int16_t m_nVariant = 0;

 private:
  void Open() override;
  void FollowCursor() override;
  void CursorOffset(float* x, float* y) const override;
  float SlideStart(int i) const override;
  void DrawShown() override;
  int WriteLineup() override;
  void ColourSlots();
};

extern const MenuLayoutEntry PlayerSelectLayout[CPlayerSelect::kSprites + 1];
