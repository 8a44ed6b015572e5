// A tournament against a simulated field: the field's composition, the entrants' drawn holes drifting
// toward their targets, the ranking, the ladder of tournaments, the rewards and the story episodes.

#include "Game/GameData/Tournament.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameRand.h"

// Builds and runs a tournament field, then turns the player's result into best places, unlocks,
// episodes and rewards. The player's entry is the last one, index N - 1, with id 0xFF, and the
// opponents fill the entries before it. Filling draws the holes the opponents have already played,
// advancing adds holes, and ranking recomputes totals and places, so a ranking must follow an
// advance before places are read. Each ranking also rewrites this id list, which the second
// round's fill has to read before that happens.
uint8_t g_aucTournamentRanking[TOURNAMENT_MAX_ENTRANTS];

namespace {

constexpr uint8_t kPlayerId = 0xFF;

// Opponent groups of the opponent table: first id and size (group 0 are the stock golfers).
struct OpponentGroup {
  int first;
  int size;
};
// The ids run without gaps from 13 to 225. The largest size, 81, sets the width of the shuffle
// buffer in FillTournamentField.
constexpr OpponentGroup kGroups[4] = {{13, 41}, {54, 50}, {104, 81}, {185, 41}};

// Percentages of the field for groups 1-3 by tournament id (group 4 takes the rest).
int CompositionRow(int t) {
  if (t <= 4) return 0;
  if (t <= 10) return 1;
  if (t <= 16) return 2;
  if (t <= 22) return 3;
  if (t <= 30) return 4;
  if (t <= 38) return 5;
  return 6;
}
// Each row adds up to 90, which leaves about a tenth of the field to group 4.
constexpr int kComposition[7][3] = {{45, 40, 5},  {40, 35, 15}, {40, 25, 25}, {35, 20, 35},
                                    {30, 15, 45}, {25, 10, 55}, {20, 5, 65}};

bool IsStockOpponent(uint8_t id) { return id < MASTER_STOCK_GOLFERS; }

int Par(int hole) { return MasterData::GetHolePar(g_pGameState->m_Round.m_ucCourse, hole); }

// The stock golfer the story sets against the player in tournament t, or -1.
int RivalOf(int t) {
  switch (t) {
    case 0:
    case 1:
    case 2: {
      // Golfer 0 is the rival only for a custom character whose growth flag 22 is still clear;
      // CheckEpisodeAfterTournament sets that flag once the meeting is settled.
      const int chara = g_pGameState->m_aPlayer[0].m_sCharaId;
      const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(chara);
      return (c && c->m_aucGrowthFlag[22] == 0) ? 0 : -1;
    }
    case 3:
    case 4:
      return 0;
    case 9:
    case 10:
      return 7;
    case 15:
    case 16:
      return 8;
    case 21:
    case 22:
      return 9;
    case 29:
    case 30:
      return 10;
    case 37:
      return 2;
    default:
      return -1;
  }
}

// Draws the entry's next hole, counts it and marks the entrant done for this step.
void PlayEntrantHole(CRoundState& round, int i) {
  TournamentEntry& e = round.m_aField[i];
  if (!e.m_ucActive) return;
  // The draw takes the hole count as its hole index, so the count may only go up afterwards.
  // m_sTotal keeps its old value until the next ranking.
  round.DrawEntrantHole(i, round.m_ucTournament);
  if (e.m_ucHolesPlayed < 18) ++e.m_ucHolesPlayed;
  e.m_ucActive = 0;
}

}  // namespace

// The size includes the player. A tournament number outside the table gives 0, which the field
// methods take as "no field".
int CRoundState::GetFieldSize() const {
  if (m_ucTournament >= MASTER_TOURNAMENTS) return 0;
  return std::min(static_cast<int>(MasterData::GetTournamentFieldSize(m_ucTournament)),
                  TOURNAMENT_MAX_ENTRANTS);
}

void CRoundState::InitTournamentField(int secondRound) {
  std::fill(std::begin(m_aField), std::end(m_aField), TournamentEntry{});
  // The order list is cleared too, but g_aucTournamentRanking is not: a second round still needs
  // it in the fill.
  std::fill(std::begin(m_aucEntrantFlag), std::end(m_aucEntrantFlag), uint8_t{0});
  FillTournamentField(secondRound);
  RankTournamentField(0);
}

void CRoundState::FillTournamentField(int flag) {
  const int N = GetFieldSize();
  if (N < 1) return;
  const int n = N - 1;
  uint8_t* order = m_aucEntrantFlag;
  for (int i = 0; i < n; ++i) {
    TournamentEntry& e = m_aField[i];
    // Lower entries start further ahead: with 60 entrants, entry 0 has 59 / 4 = 14 holes behind it
    // and the last three opponents have none.
    e.m_ucHolesPlayed = static_cast<uint8_t>(std::min((n - i) / 4, 18));
    e.m_ucActive = e.m_ucHolesPlayed < 18;
    order[i] = static_cast<uint8_t>(i);
  }

  if (flag == 0) {
    // Each group shuffled by k swaps of two positions, then the field drawn from the groups in order.
    uint8_t ids[4][81];
    for (int g = 0; g < 4; ++g) {
      const int k = kGroups[g].size;
      for (int j = 0; j < k; ++j) ids[g][j] = static_cast<uint8_t>(kGroups[g].first + j);
      for (int j = 0; j < k; ++j) {
        const int a = GameRand() % k;
        const int b = GameRand() % k;
        std::swap(ids[g][a], ids[g][b]);
      }
    }
    const int* pct = kComposition[CompositionRow(m_ucTournament)];
    int take[4];
    int left = n;
    for (int g = 0; g < 3; ++g) {
      // Shares are taken of N but handed out from the n opponents. With N = 60 and row 0 this
      // gives 27, 24 and 3, and group 4 gets the remaining 5 of 59.
      take[g] = std::min({pct[g] * N / 100, kGroups[g].size, left});
      left -= take[g];
    }
    take[3] = std::min(left, kGroups[3].size);
    int at = 0;
    for (int g = 0; g < 4; ++g)
      for (int j = 0; j < take[g]; ++j) m_aField[at++].m_ucOpponent = ids[g][j];
    // The entries still stand in group order here. Without this mixing, the head start in holes
    // would go to the first groups.
    for (int j = 0; j < n; ++j) {
      const int a = GameRand() % n;
      const int b = GameRand() % n;
      std::swap(m_aField[a].m_ucOpponent, m_aField[b].m_ucOpponent);
    }
    const int rival = RivalOf(m_ucTournament);
    if (rival >= 0 && rival != g_pGameState->m_aPlayer[0].m_sCharaId) {
      // The slot lies 4 to 7 entries before the player's, so the rival starts with exactly one
      // hole played. In a field too small for that the slot is negative and no rival is placed.
      const int slot = n - 4 - (GameRand() & 3);
      if (slot >= 0) m_aField[slot].m_ucOpponent = static_cast<uint8_t>(rival);
    }
  } else {
    // Second round: the first round's ranking, the player's place moved to the end and a stock golfer
    // (the rival) placed near the end of the field. The player's id goes to the player's own entry,
    // not to the last opponent's: there it would leave an opponent entry without an opponent record
    // and drop the opponent that finished last.
    for (int i = 0; i < N; ++i) m_aField[i].m_ucOpponent = g_aucTournamentRanking[i];
    // The last finisher takes over the player's old position: A, player, B, C becomes A, C, B,
    // player.
    for (int i = 0; i < N; ++i) {
      if (m_aField[i].m_ucOpponent >= kPlayerId) {
        std::swap(m_aField[i].m_ucOpponent, m_aField[N - 1].m_ucOpponent);
        break;
      }
    }
    if (N >= 6) {
      for (int i = 0; i < N; ++i) {
        if (IsStockOpponent(m_aField[i].m_ucOpponent)) {
          // Only the best-placed stock golfer moves. Entry N - 6 is five before the player's, so
          // this one also starts with one hole played.
          std::swap(m_aField[i].m_ucOpponent, m_aField[N - 6].m_ucOpponent);
          break;
        }
      }
    }
  }

  // The opponents' holes already played are drawn one by one.
  for (int i = 0; i < n; ++i) {
    TournamentEntry& e = m_aField[i];
    const int h = e.m_ucHolesPlayed;
    // DrawEntrantHole reads the hole count and the running total, so both restart at zero and are
    // brought up to date after each hole.
    e.m_ucHolesPlayed = 0;
    e.m_sTotal = 0;
    for (int hole = 0; hole < h; ++hole) {
      DrawEntrantHole(i, m_ucTournament);
      e.m_sTotal = static_cast<int16_t>(e.m_sTotal + e.m_aucStrokes[hole] - Par(hole));
      ++e.m_ucHolesPlayed;
    }
  }

  CPlayerState& player = g_pGameState->m_aPlayer[0];
  player.ClearScores();
  player.m_sTotal = 0;
  TournamentEntry& me = m_aField[n];
  me.m_ucHolesPlayed = m_ucHole;
  if (m_ucHole < 18) me.m_aucStrokes[m_ucHole] = static_cast<uint8_t>(player.m_asStrokes[m_ucHole]);
  me.m_ucOpponent = kPlayerId;
  me.m_ucActive = 1;
  order[n] = static_cast<uint8_t>(n);

  RankTournamentField(0);
  // Equal previous and current places let the opponents start without any movement on the
  // leaderboard.
  for (int i = 0; i < n; ++i) m_aField[i].m_ucPrevPlace = m_aField[i].m_ucPlace;
}

void CRoundState::RankTournamentField(int keepPrevious) {
  const int N = GetFieldSize();
  if (N < 1) return;
  const int n = N - 1;
  uint8_t* order = m_aucEntrantFlag;
  if (keepPrevious == 1) {
    for (int i = 0; i < N; ++i) m_aField[i].m_ucPrevPlace = m_aField[i].m_ucPlace;
  }
  // The current hole's strokes are copied at once but enter the total only when the player's hole
  // count has passed that hole.
  if (m_ucHole < 18)
    m_aField[n].m_aucStrokes[m_ucHole] =
        static_cast<uint8_t>(g_pGameState->m_aPlayer[0].m_asStrokes[m_ucHole]);
  for (int i = 0; i < N; ++i) {
    TournamentEntry& e = m_aField[i];
    int total = 0;
    for (int h = 0; h < std::min<int>(e.m_ucHolesPlayed, 18); ++h) total += e.m_aucStrokes[h] - Par(h);
    e.m_sTotal = static_cast<int16_t>(total);
  }
  // An order list restored from a damaged save must still name each entry once.
  bool seen[TOURNAMENT_MAX_ENTRANTS] = {};
  bool valid = true;
  for (int i = 0; i < N && valid; ++i) {
    // The range test must come first, since the value then indexes seen.
    valid = order[i] < N && !seen[order[i]];
    if (valid) seen[order[i]] = true;
  }
  if (!valid) std::iota(order, order + N, uint8_t{0});

  // The lower total leads, then the entrant with more holes played, and in a full tie the player.
  const auto ahead = [&](int a, int b) {
    const TournamentEntry& ea = m_aField[a];
    const TournamentEntry& eb = m_aField[b];
    if (ea.m_sTotal != eb.m_sTotal) return ea.m_sTotal < eb.m_sTotal;
    if (ea.m_ucHolesPlayed != eb.m_ucHolesPlayed) return ea.m_ucHolesPlayed > eb.m_ucHolesPlayed;
    return a == n;
  };
  // Selection sort: entrants that tie fully keep the places this exact walk gives them, and the
  // second round's field is seeded from the resulting order.
  for (int i = 0; i < N - 1; ++i) {
    int best = i;
    for (int j = i + 1; j < N; ++j) {
      if (ahead(order[j], order[best])) best = j;
    }
    // The swap can reverse tied entrants: A and B at 1 with C at 0 become C, B, A. A stable sort
    // would give C, A, B and so a different second round.
    std::swap(order[i], order[best]);
  }
  for (int pos = 0; pos < N; ++pos) {
    TournamentEntry& e = m_aField[order[pos]];
    // Only the total decides a shared place, not the holes played: totals -5, -3, -3, -1 give
    // places 1, 2, 2, 4.
    if (pos == 0 || e.m_sTotal != m_aField[order[pos - 1]].m_sTotal)
      e.m_ucPlace = static_cast<uint8_t>(pos + 1);
    else
      e.m_ucPlace = m_aField[order[pos - 1]].m_ucPlace;
    g_aucTournamentRanking[pos] = e.m_ucOpponent;
  }
}

void CRoundState::DrawEntrantHole(int i, int t) {
  TournamentEntry& e = m_aField[i];
  const int h = e.m_ucHolesPlayed;
  // An entrant who has finished, or whose id is outside the opponent table, keeps its strokes
  // unchanged.
  if (h >= 18 || e.m_ucOpponent >= MASTER_OPPONENTS || t < 0 || t >= MASTER_TOURNAMENTS) return;
  int target = MasterData::GetOpponentSkillB(e.m_ucOpponent) + MasterData::GetTournamentByte(t)->m_cStrength;
  // The target total grows with the round and is reached in full from hole index 13. At index 6, q
  // is 46, so a target of -10 counts as -4.
  const int q = h * 100 / 13;
  if (q < 100) target = q * target / 100;
  const int row = MasterData::GetOpponentSkillA(e.m_ucOpponent);
  if (row >= 0 && row < MASTER_STRENGTH_ROWS) target += MasterData::GetStrengthStep(row, std::min(5, h / 3));
  // The gap to the target is spread over the holes left in the current group of three. With target
  // -4, total -1 and three holes left, d is -1.
  const int k = 3 - h % 3;
  const int d = (target - e.m_sTotal) / k;

  int x = 0;
  bool reached = false;
  for (int tries = 0; tries < 3 && !reached; ++tries) {
    const int r1 = GameRand() % 5;
    const int r2 = GameRand() % 5;
    // The first try gives -2 to 2 before any extra, and later tries build on the x before them. A
    // try counts when it reaches d or goes beyond it: for d = -1, draws of 3 and 3 give -1 and end
    // the loop.
    x = (x - r1 - r2 + 4) / 2;
    if (d > 1) x += GameRand() % 5;
    reached = (d < 0 && x <= d) || (d >= 0 && x >= d);
  }
  // After three misses the needed value itself is used, so the entrant still keeps to its target.
  if (!reached) x = d;
  const int par = Par(h);
  // On a par 4 the result stays between 2 and 12 strokes.
  e.m_aucStrokes[h] = static_cast<uint8_t>(std::clamp(par + x, par - 2, 3 * par));
}

void CRoundState::AdvanceTournamentField(int playerDone) {
  const int N = GetFieldSize();
  if (N < 1) return;
  const int n = N - 1;
  TournamentEntry& me = m_aField[n];
  for (int i = 0; i < n; ++i) {
    const TournamentEntry& e = m_aField[i];
    // While the player is still on the hole, stock golfers wait, as does any opponent with the
    // same hole count as the player.
    if (!playerDone && (e.m_ucHolesPlayed == me.m_ucHolesPlayed || IsStockOpponent(e.m_ucOpponent))) continue;
    // Entrants move on at random moments, so the leaderboard changes gradually.
    if (playerDone != 1 && i != 0 && GameRand() % i != 0) continue;
    // Before the player is done, entry i gets here with a chance of one in i, so entry 10 moves
    // about once in ten calls. With playerDone at 1, every opponent still marked active plays.
    PlayEntrantHole(*this, i);
  }
  if (playerDone != 1) return;
  if (me.m_ucHolesPlayed < 18) {
    me.m_aucStrokes[me.m_ucHolesPlayed] =
        static_cast<uint8_t>(g_pGameState->m_aPlayer[0].m_asStrokes[me.m_ucHolesPlayed]);
    ++me.m_ucHolesPlayed;
  }
  for (int i = 0; i < n; ++i) {
    if (IsStockOpponent(m_aField[i].m_ucOpponent)) PlayEntrantHole(*this, i);
  }
  // Marks everyone with holes left for the next step. Opponents who have played 18 stay inactive.
  for (int i = 0; i < N; ++i) {
    if (m_aField[i].m_ucHolesPlayed < 18) m_aField[i].m_ucActive = 1;
  }
}

void CRoundState::SetTournamentEntry(int i, const TournamentEntry* source) {
  // The source must not be null. Neither order nor places are updated here, so a ranking has to
  // follow.
  if (i >= 0 && i < TOURNAMENT_MAX_ENTRANTS) m_aField[i] = *source;
}

int CRoundState::GetPlayerPlace() const {
  const int N = GetFieldSize();
  return N < 1 ? 0 : m_aField[N - 1].m_ucPlace;
}

bool CRoundState::UpdateBestPlace() {
  if (m_ucTournament >= MASTER_TOURNAMENTS) return false;
  CSaveData& save = g_pGameState->m_SaveData;
  const int place = GetPlayerPlace();
  const int stored = save.GetBestPlace(m_ucTournament);
  // Zero or the -1 of a newly opened tournament means no result yet, so any place replaces it. An
  // equal place is not stored again.
  if (stored > 0 && stored <= place) return false;
  save.SetBestPlace(m_ucTournament, place);
  return true;
}

void CRoundState::UnlockNextTournaments() {
  struct Step {
    int first, last, openFirst, openLast;
  };
  // The first row containing the tournament decides. Thus 35 and 36 open 37 and 38, while 37 and
  // 38 use the later row, which needs all of 35 to 38.
  static const Step kLadder[] = {
      {0, 2, 3, 4},     {4, 4, 5, 8},     {5, 8, 9, 10},    {10, 10, 11, 14}, {11, 14, 15, 16},
      {16, 16, 17, 20}, {17, 20, 21, 22}, {22, 22, 23, 26}, {23, 26, 27, 28}, {27, 28, 29, 30},
      {30, 30, 31, 34}, {31, 34, 35, 36}, {35, 36, 37, 38}, {35, 38, 39, 40}, {39, 40, 41, 41},
  };
  const int t = m_ucTournament;
  if (t == 41) return;
  CSaveData& save = g_pGameState->m_SaveData;
  for (const Step& step : kLadder) {
    if (t < step.first || t > step.last) continue;
    for (int u = step.first; u <= step.last; ++u) {
      const int best = save.GetBestPlace(u);
      // Reads the saved places, so the current result counts only after UpdateBestPlace. The
      // comparison is strict: with a value of 4, place 3 passes and place 4 does not.
      if (best <= 0 || best >= MasterData::GetTournamentQualifyPlaces(u)) return;
    }
    for (int u = step.openFirst; u <= step.openLast; ++u) {
      // Tournaments already open are skipped, otherwise the -1 would wipe out an earned place.
      if (!CSaveData::GetTournamentFlag(u)) {
        save.SetBestPlace(u, -1);
        CSaveData::SetTournamentFlag(u, 1);
      }
    }
    return;
  }
}

int CRoundState::CheckEpisodeAfterTournament(int id) {
  // Only custom characters have story episodes; the return value is 1 when an episode was chosen.
  if (id < SAVE_CUSTOM_FIRST_ID) return 0;
  const int t = m_ucTournament;
  switch (t) {
    case 4:
    case 10:
    case 16:
    case 22:
    case 30:
    case 38:
    case 40:
      // A shared first place is enough, as tied totals get the same place.
      if (GetPlayerPlace() != 1) return 0;
      break;
    case 41:
      if (g_pGameState->m_aPlayer[0].m_sTotal <= g_pGameState->m_aPlayer[1].m_sTotal) return 0;
      break;
    default:
      break;
  }
  const auto choose = [this](int episode, int result) {
    SetEpisode(episode);
    SetEpisodeResult(result);
    return 1;
  };
  switch (t) {
    case 0:
    case 1:
    case 2: {
      CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id);
      if (!c || c->m_aucGrowthFlag[22]) return 0;
      c->m_aucGrowthFlag[22] = 1;
      // Ahead of the rival (stock golfer 0) in the final order.
      const int N = GetFieldSize();
      // Result 1 needs the player before golfer 0 in the order list; a rival in front or absent
      // from the field leaves 2. The list is used instead of places because tied entrants share a
      // place.
      int result = 2;
      for (int pos = 0; pos < N; ++pos) {
        const uint8_t who = m_aField[m_aucEntrantFlag[pos] % N].m_ucOpponent;
        if (who == kPlayerId) {
          for (int later = pos + 1; later < N; ++later) {
            if (m_aField[m_aucEntrantFlag[later] % N].m_ucOpponent == 0) result = 1;
          }
          break;
        }
        if (who == 0) break;
      }
      return choose(22, result);
    }
    case 3:
      return choose(1, 0);
    case 4:
      return choose(1, 1);
    case 9:
      return choose(2, 0);
    case 10:
      return choose(2, 1);
    case 15:
      return choose(3, 0);
    case 16:
      return choose(3, 1);
    case 21:
      return choose(4, 0);
    case 22:
      return choose(4, 1);
    case 29:
      return choose(5, 0);
    case 37:
      return choose(6, 0);
    case 30:
    case 38:
    case 40:
      // The flag must be set before the check, or the tournament just won would be missing from
      // the final episode's conditions.
      CSaveData::SetEpisodeFlag(t == 30 ? 5 : (t == 38 ? 6 : 7), 1, 1);
      return CheckFinalEpisode() ? choose(8, 0) : 0;
    case 39:
      CSaveData::SetEpisodeFlag(7, 0, 1);
      return 0;
    case 41:
      // The tournament value picks the episode: 3 leads to episode 13.
      return choose(m_usTournamentValue + 10, 1);
    default:
      return 0;
  }
}

bool CRoundState::CheckFinalEpisode() {
  return CSaveData::GetEpisodeFlag(4, 1) && CSaveData::GetEpisodeFlag(5, 1) &&
         CSaveData::GetEpisodeFlag(6, 1) && CSaveData::GetEpisodeFlag(7, 1) &&
         !CSaveData::GetEpisodeFlag(8, 0);
}

// ---------------------------------------------------------------------------------------------
// Rewards

namespace {

// Bit 170 + item marks an item as owned, so item 15 is bit 185. Zero stands for no reward in all
// the reward methods that use this.
int ItemIfNew(const CSaveData& save, int item) { return (item > 0 && !save.TestBit(170 + item)) ? item : 0; }

}  // namespace

int CSaveData::FindNewReward(int t) const {
  if (t < 0 || t >= MASTER_TOURNAMENTS) return 0;
  const TournamentRecord* rec = MasterData::GetTournamentByte(t);
  if (int item = ItemIfNew(*this, rec->m_sReward1)) return item;
  // The second reward comes up only when the first is owned or absent, and bit 689 is set.
  return TestBit(689) ? ItemIfNew(*this, rec->m_sReward2) : 0;
}

int CSaveData::GetSurvivalReward(int result) const {
  static const int kPairs[][2] = {{10, 15}, {20, 58}, {30, 74}, {40, 28},
                                  {50, 65}, {60, 27}, {80, 62}, {100, 93}};
  for (const auto& pair : kPairs) {
    // Only exact results count: 60 gives item 27, while 70 gives nothing.
    if (pair[0] == result) return ItemIfNew(*this, pair[1]);
  }
  return 0;
}

int CSaveData::GetCourseScoreReward(int course, int total) const {
  static const int kPairs[7][2] = {{-5, 13}, {-6, 47}, {-7, 78}, {-8, 88}, {-9, 98}, {-10, 23}, {-11, 29}};
  // The limit drops by one stroke per course: course 2 needs -7 or better.
  if (course < 0 || course >= 7 || total > kPairs[course][0]) return 0;
  return ItemIfNew(*this, kPairs[course][1]);
}

int CSaveData::GetGolferUnlockBit(int t, int tournamentValue) const {
  int bit = -1;
  if (t == 41) {
    static const int kFinal[12] = {7, 0, 8, 2, 10, 5, 9, 11, 3, 4, 12, 6};
    if (tournamentValue >= 0 && tournamentValue < 12) bit = kFinal[tournamentValue];
  } else {
    static const int kPairs[][2] = {{4, 0}, {10, 7}, {16, 8}, {22, 9}, {30, 10}, {38, 2}};
    for (const auto& pair : kPairs) {
      if (pair[0] == t) bit = pair[1];
    }
  }
  // Bit 0 is a valid golfer, so -1 has to stand for nothing to unlock.
  return (bit >= 0 && !TestBit(bit)) ? bit : -1;
}

int CSaveData::GetListReward(int index) const {
  static const int kList[10] = {85, 32, 20, 36, 99, 16, 60, 51, 49, 39};
  return (index >= 0 && index < 10) ? ItemIfNew(*this, kList[index]) : 0;
}
