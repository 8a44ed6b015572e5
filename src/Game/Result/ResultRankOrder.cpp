// The shared ranking of the rank-panel result screens.
#include "Game/Result/ResultRankOrder.h"

#include <algorithm>

// Counts, for each value, how many beat it and how many equal ones come earlier, so rows never
// collide: 70, 68, 70, 72 with the lower winning give ranks 1, 0, 1, 3 and rows 1, 0, 2, 3.
ResultRankOrder ResultRank_Compute(const std::int32_t* values, int count, bool lowerWins) {
  ResultRankOrder order;
  const int n = std::clamp(count, 0, kResultRankPlayers);
  for (int i = 0; i < n; ++i) {
    int rank = 0, earlierTies = 0;
    for (int j = 0; j < n; ++j) {
      const bool better = lowerWins ? values[j] < values[i] : values[j] > values[i];
      rank += better;
      earlierTies += j < i && values[j] == values[i];
    }
    order.rank[i] = rank;
    order.row[i] = rank + earlierTies;
  }
  return order;
}
