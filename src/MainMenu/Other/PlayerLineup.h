#pragma once
// The line-up of a multi-player round as the player and team set-up screens build it: each player
// is a person on one of the menu's active controllers or a computer golfer of normal or strong play,
// and the screens hand the result to the golfer selection through the shared menu state.
#include <cstdint>

struct CPlayerState;
struct CRoundState;
struct MenuSharedState;

// Settings of a slot: a person, or a computer golfer of normal or strong play.
enum LineupSetting : std::int16_t { kLineupPerson = -1, kLineupNormal = 0, kLineupStrong = 1 };
constexpr std::int16_t kLineupNoPad = -1;  // a computer golfer's controller (65535 unsigned)

// The eight controllers' "active for the menu" answers.
struct LineupPads {
  bool active[8] = {};
  static LineupPads FromMenu();
  // The first active controller from 0 up, or 0 when none is.
  int First() const;
};

// One step of a slot's ring: persons on each active controller in rising order, then normal, then
// strong, then the persons again. Down (next) or up (previous).
void Lineup_Step(std::int16_t& setting, std::int16_t& pad, bool next, const LineupPads& pads);

// The computer level the round reads: 65535 (-1) a person, 4 normal, 7 strong.
std::int16_t Lineup_Level(std::int16_t setting);

// The lower line of a person's slot: the port letter ('X' for 0-3, 'Y' for 4-7), empty for
// controller 0, whose slot shows the person mark alone.
const char* Lineup_PortText(int pad);

// The player set-up's results: players up to max(cursor, 1) take part; their computer levels go
// into the records and the line-up into the shared state. Returns the number of players.
int PlayerSelect_Write(const std::int16_t setting[4], int cursor, CRoundState* round, CPlayerState* players,
                       MenuSharedState* shared);

// The two teams of a best-ball match (variant 0) or a four-some (variant 1).
struct TeamLineup {
  std::int16_t cursor[2] = {};
  std::int16_t player[2][3] = {};   // player index in each slot, -1 empty
  std::int16_t setting[2][3] = {};  // as LineupSetting
  std::int16_t teamSlots = 3;       // slots a team may have
  std::int16_t secondSlots = 3;     // slots the second team may have (set on going on)
  std::int16_t minPlayers = 3;
  std::uint8_t team = 0;
  std::uint8_t variant = 0;

  void Setup(int variant);
  int Participants() const;
  int FirstTeamCount() const;
  // The player index of the slot under the cursor of the team being made up.
  int CursorPlayer() const;
  // Left and right; false when the cursor is at the end of its range (no sound).
  bool Left();
  bool Right(CPlayerState* players, const LineupPads& pads);
  void GoOnToSecond();
  void BackToFirst();
  // Up (next false) or down on the slot under the cursor; writes that player's controller.
  void Step(bool next, CPlayerState* players, const LineupPads& pads);
  // The k-th occupied slot writes record k; returns the number of players.
  int Write(CRoundState* round, CPlayerState* players, MenuSharedState* shared) const;
};
