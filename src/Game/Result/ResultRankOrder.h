#pragma once
// The ranking the stroke, skins and sudden-death results share: each player's rank (players
// with a better value ahead of them; equal values share a rank) and display row (rank, then
// ties in player order).
#include <cstdint>

constexpr int kResultRankPlayers = 4;

struct ResultRankOrder {
  std::int32_t rank[kResultRankPlayers] = {};
  std::int32_t row[kResultRankPlayers] = {};
};

// `count` values (at most 4); the lower value wins when `lowerWins`, else the higher one.
ResultRankOrder ResultRank_Compute(const std::int32_t* values, int count, bool lowerWins);
