// The multi-player line-up: the settings ring of a slot and what the set-up screens write.
#include "MainMenu/Other/PlayerLineup.h"

#include "Game/GameData/GameState.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

LineupPads LineupPads::FromMenu() {
  LineupPads p;
  for (int c = 0; c < 8; ++c) p.active[c] = MenuPad_IsActive(c);
  return p;
}

// The fallback 0 looks the same as controller 0 being active, so callers cannot tell the two
// apart.
int LineupPads::First() const {
  for (int c = 0; c < 8; ++c)
    if (active[c]) return c;
  return 0;
}

// Setting and pad change together, since a pad only has meaning for a person. With controllers 0
// and 2 active, next goes from pad 0 to pad 2, normal, strong and back to pad 0; previous runs the
// same ring backwards.
void Lineup_Step(std::int16_t& setting, std::int16_t& pad, bool next, const LineupPads& pads) {
  if (setting == kLineupPerson) {
    if (next) {
      // From kLineupNoPad (-1) the search begins at controller 0. The test on c keeps lower pad
      // values from indexing before the array.
      for (int c = pad + 1; c < 8; ++c)
        if (c >= 0 && pads.active[c]) {
          pad = static_cast<std::int16_t>(c);
          return;
        }
      setting = kLineupNormal;
    } else {
      // Clipping pad to 8 makes the search begin at 7 at the highest, inside the array.
      for (int c = (pad > 8 ? 8 : pad) - 1; c >= 0; --c)
        if (pads.active[c]) {
          pad = static_cast<std::int16_t>(c);
          return;
        }
      setting = kLineupStrong;
    }
    pad = kLineupNoPad;
    return;
  }
  const int s = setting + (next ? 1 : -1);
  // Moving between normal and strong leaves the pad alone; it was already set to kLineupNoPad on
  // leaving the persons.
  if (s >= kLineupNormal && s <= kLineupStrong) {
    setting = static_cast<std::int16_t>(s);
    return;
  }
  setting = kLineupPerson;
  // Going down from strong enters at the lowest active controller, going up from normal at the
  // highest. When none is active c runs off the end and pad 0 is used.
  int c = next ? 0 : 7;
  while (c >= 0 && c < 8 && !pads.active[c]) c += next ? 1 : -1;
  pad = static_cast<std::int16_t>(c >= 0 && c < 8 ? c : 0);
}

std::int16_t Lineup_Level(std::int16_t setting) {
  if (setting == kLineupNormal) return 4;
  if (setting == kLineupStrong) return 7;
  return -1;
}

const char* Lineup_PortText(int pad) {
  if (pad <= 0 || pad >= 8) return "";
  return pad < 4 ? "X" : "Y";
}

int PlayerSelect_Write(const std::int16_t setting[4], int cursor, CRoundState* round, CPlayerState* players,
                       MenuSharedState* shared) {
  // At least two players take part: cursor 0 or 1 gives 2, cursor 2 gives 3 and cursor 3 gives 4.
  // The loop's limit of 4 holds for larger cursors too.
  const int last = cursor > 1 ? cursor : 1;
  int count = 0;
  for (int i = 0; i <= last && i < 4; ++i) ++count;
  if (round) round->m_ucPlayerCount = static_cast<std::uint8_t>(count);
  if (shared) {
    shared->m_nCurrentPlayer = 0;
    shared->m_nPlayerCount = static_cast<std::int16_t>(count);
  }
  for (int i = 0; i < 4; ++i) {
    const bool in = i < count;
    if (shared) {
      shared->m_anPlayerSlot[i] = static_cast<std::int16_t>(in ? i : -1);
      if (in) shared->m_anPlayerControl[i] = setting[i];
    }
    if (in && players) {
      players[i].m_sMinusOne = Lineup_Level(setting[i]);
      // A person's pad is left as the record has it; only computer golfers lose theirs.
      if (setting[i] != kLineupPerson) players[i].m_sPad = kLineupNoPad;
    }
  }
  return count;
}

void TeamLineup::Setup(int v) {
  variant = static_cast<std::uint8_t>(v == 1 ? 1 : 0);
  team = 0;
  for (int t = 0; t < 2; ++t) {
    cursor[t] = 0;
    for (int s = 0; s < 3; ++s) {
      player[t][s] = -1;
      setting[t][s] = kLineupPerson;
    }
  }
  // Variant 0 starts with player 0 alone and grows as the cursor moves. Variant 1 is filled at
  // once with 0 and 1 against 2 and 3, and its slots never change.
  if (variant == 0) {
    teamSlots = 3;
    minPlayers = 3;
    player[0][0] = 0;
  } else {
    teamSlots = 2;
    minPlayers = 4;
    player[0][0] = 0;
    player[0][1] = 1;
    player[1][0] = 2;
    player[1][1] = 3;
  }
  secondSlots = teamSlots;
}

int TeamLineup::Participants() const {
  int n = 0;
  for (const auto& row : player)
    for (std::int16_t p : row) n += p >= 0;
  return n;
}

int TeamLineup::FirstTeamCount() const {
  int n = 0;
  for (std::int16_t p : player[0]) n += p >= 0;
  return n;
}

int TeamLineup::CursorPlayer() const {
  if (team == 0) return cursor[0];
  // In variant 0 the second team's numbers follow the first's: with cursor[0] at 1, its slot 0 is
  // player 2. In variant 1 it begins at player 2.
  return variant == 0 ? cursor[0] + 1 + cursor[1] : 2 + cursor[1];
}

bool TeamLineup::Left() {
  std::int16_t& c = cursor[team];
  if (c <= 0) return false;
  // In variant 0 stepping left also removes the player. The second team does so only above the
  // minimum: with 1 against 2 the total is 3, so the cursor moves but the player stays.
  if (variant == 0 && (team == 0 || Participants() > minPlayers)) player[team][c] = -1;
  --c;
  return true;
}

bool TeamLineup::Right(CPlayerState* players, const LineupPads& pads) {
  std::int16_t& c = cursor[team];
  if (team == 0) {
    if (c >= teamSlots - 1) return false;
    ++c;
    // Stepping right in variant 0 adds a player, who starts as a person on the first active
    // controller. In the first team the slot number is also the player number.
    if (variant == 0) {
      player[0][c] = c;
      setting[0][c] = kLineupPerson;
      if (players) players[c].m_sPad = static_cast<std::int16_t>(pads.First());
    }
    return true;
  }
  // The smaller limit wins: after a first team of two, secondSlots is 2 and the last slot is 1;
  // after a team of three only slot 0 is left.
  const int last = (teamSlots < secondSlots ? teamSlots : secondSlots) - 1;
  if (c >= last) return false;
  ++c;
  if (variant == 0) player[1][c] = static_cast<std::int16_t>(cursor[0] + 1 + c);
  return true;
}

void TeamLineup::GoOnToSecond() {
  cursor[1] = 0;
  if (variant == 0) {
    const int first = FirstTeamCount();
    for (std::int16_t& p : player[1]) p = -1;
    // The second team opens with just enough players to reach three: two against a single player,
    // otherwise one. secondSlots then caps the match at four.
    if (first == 1) {
      player[1][0] = 1;
      player[1][1] = 2;
    } else {
      player[1][0] = static_cast<std::int16_t>(cursor[0] + 1);
    }
    secondSlots = static_cast<std::int16_t>(4 - first);
  } else {
    secondSlots = 2;
  }
  team = 1;
}

void TeamLineup::BackToFirst() {
  // Dropping the second team lets the first change size again, as the second's player numbers
  // depend on it.
  if (variant == 0)
    for (std::int16_t& p : player[1]) p = -1;
  team = 0;
}

void TeamLineup::Step(bool next, CPlayerState* players, const LineupPads& pads) {
  const int p = CursorPlayer();
  std::int16_t scratch = 0;
  // The ring needs a pad to write to, so a scratch value stands in when there is no record for the
  // player.
  std::int16_t& pad = players && p >= 0 && p < 4 ? players[p].m_sPad : scratch;
  Lineup_Step(setting[team][cursor[team]], pad, next, pads);
}

int TeamLineup::Write(CRoundState* round, CPlayerState* players, MenuSharedState* shared) const {
  const int count = Participants();
  if (round) round->m_ucPlayerCount = static_cast<std::uint8_t>(count);
  if (shared) {
    shared->m_nCurrentPlayer = 0;
    shared->m_nPlayerCount = static_cast<std::int16_t>(count);
  }
  // k counts occupied slots only, so empty ones leave no gap. With 0 and 1 against 2, records 0 to
  // 2 get teams 0, 0 and 1, and shared slot 3 becomes -1.
  int k = 0;
  for (int t = 0; t < 2; ++t)
    for (int s = 0; s < 3 && k < 4; ++s) {
      if (player[t][s] < 0) continue;
      if (shared) {
        shared->m_anPlayerSlot[k] = player[t][s];
        shared->m_anPlayerControl[k] = setting[t][s];
      }
      if (players) {
        // The team byte, which the round's team table, hole-out and result screens read.
        players[k].m_aucByte328[0] = static_cast<std::uint8_t>(t);
        players[k].m_sMinusOne = Lineup_Level(setting[t][s]);
        if (setting[t][s] != kLineupPerson) players[k].m_sPad = kLineupNoPad;
      }
      ++k;
    }
  for (; k < 4 && shared; ++k) shared->m_anPlayerSlot[k] = shared->m_anPlayerControl[k] = -1;
  return count;
}
