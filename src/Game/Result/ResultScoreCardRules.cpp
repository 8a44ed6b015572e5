// The score card's rules: its layout and successor by mode, the mark cells, the texts of totals
// and match standings, and which holes it shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Game/GameData/GameState.h"
#include "Game/Result/ResultScoreCard.h"

namespace {

// Decides by game mode how the score card is laid out and which screen follows it, and turns
// results against par or in match play into mark cells and short texts. Most of these functions
// depend on their arguments alone. The two that deal with holes read the current round from
// g_pGameState, so it must be set before they are called. The match standing counts only the holes
// that the shown-holes function allows, which keeps an unfinished hole out of it.
constexpr int kEditCourse = 7;

}  // namespace

char ResultScoreCard_Layout(int mode, int players) {
  switch (mode) {
    case GAMEMODE_STROKE:
      return players > 1 ? 'B' : 'A';
    case GAMEMODE_TOURNAMENT:
      return 'A';
    case GAMEMODE_SKINS:
      return 'B';
    case GAMEMODE_MATCH:
    case GAMEMODE_FINAL_TOURNAMENT:
      return 'C';
    case GAMEMODE_BESTBALL:
    case GAMEMODE_FOURSOME:
      return 'D';
    case GAMEMODE_SUDDENDEATH:
      return 'E';
    default:
      return 0;
  }
}

int ResultScoreCard_NextScreen(int mode, int players, int course, bool firstShow) {
  switch (mode) {
    case GAMEMODE_STROKE:
      if (players > 1) return RESULT_STROKE;
      return course == kEditCourse ? RESULT_GET : RESULT_RECORD;
    case GAMEMODE_MATCH:
    case GAMEMODE_FINAL_TOURNAMENT:
      return RESULT_MATCH;
    case GAMEMODE_BESTBALL:
      return RESULT_BESTBALL;
    case GAMEMODE_FOURSOME:
      return RESULT_FORESOME;
    case GAMEMODE_SUDDENDEATH:
      return RESULT_SUDDENDEATH;
    case GAMEMODE_TOURNAMENT:
      return firstShow ? RESULT_RANKING : RESULT_GET;
    default:
      return RESULT_FINISHED;
  }
}

bool ResultScoreCard_MarksOnly(int mode) {
  return mode == GAMEMODE_MATCH || mode == GAMEMODE_SUDDENDEATH || mode == GAMEMODE_FINAL_TOURNAMENT;
}

ResultScoreMark ResultScoreCard_Mark(int d) {
  ResultScoreMark m;
  m.d = std::clamp(d, -2, 2);
  // Each mark is 16 texels wide: -2 starts at 176, 0 at 208 and 2 at 240, ending at 256. The clamp
  // above therefore also keeps u1 from passing 1.0.
  m.u0 = static_cast<float>(208 + 16 * m.d) / 256.0f;
  m.u1 = static_cast<float>(224 + 16 * m.d) / 256.0f;
  m.v0 = 176.0f / 256.0f;
  m.v1 = 192.0f / 256.0f;
  m.color = m.d <= -1 ? 0xA00000FFu : m.d == 0 ? 0x262626FFu : 0x0000A0FFu;
  return m;
}

void ResultScoreCard_TotalText(int total, char* out, std::size_t size) {
  // Zero needs its own branch because "%+d" would print it as "+0".
  if (total == 0)
    std::snprintf(out, size, "±%d", 0);
  else
    std::snprintf(out, size, "%+d", total);
}

void ResultScoreCard_StatusText(int status, char* out, std::size_t size) {
  if (status >= 1)
    std::snprintf(out, size, "%dUP", status);
  else if (status < 0)
    std::snprintf(out, size, "%dDOWN", std::abs(status));
  else
    std::snprintf(out, size, "EVEN");
}

const char* ResultScoreCard_Label(int row) {
  static const char* const kLabels[4] = {"", "BIRDIE", "EAGLE", "HDCP"};
  return row >= 0 && row < 4 ? kLabels[row] : "";
}

int ResultScoreCard_HolesShown() {
  const CRoundState& round = g_pGameState->m_Round;
  // Capping the index at 17 keeps the result within 18, so callers can use it as a bound over the
  // holes.
  const int hole = std::min<int>(round.m_ucHole, 17);
  const int current = std::clamp<int>(round.m_cCurPlayer, 0, 3);
  // With hole index 4 in play the result is 4, and it becomes 5 once either flag is set.
  const bool complete = round.m_ucHoleScored || g_pGameState->m_aPlayer[current].m_ucHoledOut;
  return complete ? hole + 1 : hole;
}

int ResultScoreCard_MatchStatus() {
  const int shown = ResultScoreCard_HolesShown();
  int status = 0;
  for (int h = 0; h < shown; ++h) {
    const int r = g_pGameState->m_aPlayer[0].m_asResult[h];
    // Any result other than 1 or -1 leaves the standing alone; 1, 1, 0, -1 gives 1.
    status += r == 1 ? 1 : r == -1 ? -1 : 0;
  }
  return status;
}
