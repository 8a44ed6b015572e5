#pragma once
// One entrant of a tournament field (26 bytes); the same bytes are stored in a suspended tournament.

#include <cstddef>
#include <cstdint>

struct TournamentEntry {
  uint8_t m_ucPlace;      // 1 = first; equal totals share a place
  uint8_t m_ucPrevPlace;  // place before the last ranking step
  uint8_t m_ucOpponent;   // opponent id, 0xFF for the player
  uint8_t m_ucReserved;
  int16_t m_sTotal;  // against par over the holes played
  uint8_t m_aucStrokes[18];
  uint8_t m_ucHolesPlayed;
  uint8_t m_ucActive;
};
static_assert(sizeof(TournamentEntry) == 26);
static_assert(offsetof(TournamentEntry, m_aucStrokes) == 6);
