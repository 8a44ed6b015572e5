#pragma once
// The tournament field's shared ranking list: the opponent ids in place order after the last ranking;
// the second round of a two-round tournament builds its field from it.

#include <cstdint>

constexpr int TOURNAMENT_MAX_ENTRANTS = 60;

extern uint8_t g_aucTournamentRanking[TOURNAMENT_MAX_ENTRANTS];
