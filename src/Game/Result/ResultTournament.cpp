// The tournament result screens' rules.
#include "Game/Result/ResultTournament.h"

#include <cstdio>

#include "Game/GameData/MasterData.h"

bool ResultTournament_IsFinal(int tournament) {
  switch (tournament) {
    case 3:
    case 9:
    case 15:
    case 21:
    case 29:
    case 37:
    case 39:
      return true;
    default:
      return false;
  }
}

// A final is judged by p < q alone, so even first place fails when q is 1. In a regular tournament
// first place is tested before q: with q = 5, place 1 wins, 4 passes and 5 gets no banner.
ResultVerdict ResultTournament_Verdict(bool final, int p, int q) {
  if (final) return p < q ? VERDICT_CLEAR : VERDICT_FAILED;
  if (p <= 1) return VERDICT_WINNER;
  return p < q ? VERDICT_PASSED : VERDICT_NONE;
}

const char* ResultTournament_BannerName(ResultVerdict verdict) {
  switch (verdict) {
    case VERDICT_PASSED:
      return "Ranking_0";
    case VERDICT_WINNER:
      return "Ranking_1";
    case VERDICT_CLEAR:
      return "Ranking_Clear";
    case VERDICT_FAILED:
      return "Ranking_Failed";
    default:
      return nullptr;
  }
}

// A regular tournament ignores q here: place 3 with q = 2 is a good result although its verdict is
// VERDICT_NONE.
bool ResultTournament_GoodResult(bool final, int p, int q) { return final ? p < q : p <= 3; }

// The last two digits are tested first, because 11 to 13 take "th": 112 gives "112th" but 122
// gives "122nd".
void ResultTournament_PlaceText(char* out, int size, int place) {
  const int last = place % 10;
  const int tens = place % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : last == 1                ? "st"
                       : last == 2                ? "nd"
                       : last == 3                ? "rd"
                                                  : "th";
  std::snprintf(out, static_cast<std::size_t>(size), "%d%s", place, suffix);
}

// Zero is split off because "%+d" would print it as "+0".
void ResultTournament_ScoreText(char* out, int size, int score) {
  if (score == 0)
    std::snprintf(out, static_cast<std::size_t>(size), "±%d", 0);
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%+d", score);
}

void ResultTournament_ProgressText(char* out, int size, int holes) {
  if (holes == 18)
    std::snprintf(out, static_cast<std::size_t>(size), "F");
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%dh", holes + 1);
}

// Each range is shifted to its own table's zero: 39 is club set 38, 40 is ball 0 and 71 is
// accessory 0. The result is never null.
const char* ResultTournament_PrizeName(int id) {
  const char* name = nullptr;
  if (id == 0) return "なし";
  if (id >= 1 && id <= 39)
    name = MasterData::GetClubSetName(id - 1);
  else if (id >= 40 && id <= 70)
    name = MasterData::GetBallName(id - 40);
  else if (id >= 71 && id <= 99)
    name = MasterData::GetAccessoryName(id - 71);
  return name ? name : "";
}
