#include "Game/GameData/Tournament.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameRand.h"
#include "ScriptedRand.h"

namespace {

// A rand that answers 0 except at chosen call numbers, and counts its calls.
class CountingRand {
 public:
  explicit CountingRand(std::map<int, int> at = {}) {
    s_at = std::move(at);
    s_calls = 0;
    GameRandSetSource(&CountingRand::Next);
  }
  ~CountingRand() { GameRandSetSource(nullptr); }
  int Calls() const { return s_calls; }

 private:
  static int Next() {
    const auto it = s_at.find(s_calls++);
    return it == s_at.end() ? 0 : it->second;
  }
  static inline std::map<int, int> s_at;
  static inline int s_calls = 0;
};

constexpr int kGroupShuffleDraws = 2 * (41 + 50 + 81 + 41);

class TournamentTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    Round().m_ucCourse = 0;
    Round().m_ucHole = 0;
    State().m_aPlayer[0].m_sCharaId = 5;
  }
  TournamentEntry& Entry(int i) { return Round().m_aField[i]; }
  // A field of tournament t with no holes played and the order list in index order.
  void EmptyField(int t) {
    Round().m_ucTournament = static_cast<uint8_t>(t);
    const int N = Round().GetFieldSize();
    for (int i = 0; i < 60; ++i) {
      Entry(i) = TournamentEntry{};
      Entry(i).m_ucOpponent = static_cast<uint8_t>(100 + i);
    }
    Entry(N - 1).m_ucOpponent = 0xFF;
    std::iota(Round().m_aucEntrantFlag, Round().m_aucEntrantFlag + N, uint8_t{0});
  }
  int Par(int hole) { return MasterData::GetHolePar(0, hole); }
};

TEST_F(TournamentTest, NewFieldCompositionHolesAndPlayerEntry) {
  // Tournament 3: 60 entrants; groups take 27, 24 and 3, group 4 the other 5. With every draw 0 the
  // shuffles change nothing; the rival's slot draw (after all shuffles and swaps) is 3.
  const int n = 59;
  CountingRand rand(std::map<int, int>{{kGroupShuffleDraws + 2 * n, 3}});
  State().m_aPlayer[0].m_asStrokes[4] = 7;
  Round().m_ucTournament = 3;
  Round().InitTournamentField(0);
  EXPECT_EQ(Round().m_ucTournament, 3);
  EXPECT_EQ(Entry(0).m_ucOpponent, 13);
  EXPECT_EQ(Entry(26).m_ucOpponent, 39);
  EXPECT_EQ(Entry(27).m_ucOpponent, 54);
  EXPECT_EQ(Entry(50).m_ucOpponent, 77);
  EXPECT_EQ(Entry(51).m_ucOpponent, 104);
  EXPECT_EQ(Entry(52).m_ucOpponent, 0);  // the rival, golfer 0, at 59 - 4 - (3 & 3)
  EXPECT_EQ(Entry(53).m_ucOpponent, 106);
  EXPECT_EQ(Entry(54).m_ucOpponent, 185);
  EXPECT_EQ(Entry(58).m_ucOpponent, 189);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const TournamentEntry& e = Entry(i);
    EXPECT_EQ(e.m_ucHolesPlayed, (n - i) / 4);
    int total = 0;
    for (int h = 0; h < e.m_ucHolesPlayed; ++h) {
      EXPECT_GE(e.m_aucStrokes[h], Par(h) - 2);
      EXPECT_LE(e.m_aucStrokes[h], 3 * Par(h));
      total += e.m_aucStrokes[h] - Par(h);
    }
    EXPECT_EQ(e.m_sTotal, total);
    EXPECT_EQ(e.m_ucPrevPlace, e.m_ucPlace);
    EXPECT_EQ(e.m_ucActive, 1);
  }
  const TournamentEntry& me = Entry(n);
  EXPECT_EQ(me.m_ucOpponent, 0xFF);
  EXPECT_EQ(me.m_ucHolesPlayed, 0);
  EXPECT_EQ(me.m_ucActive, 1);
  EXPECT_EQ(State().m_aPlayer[0].m_asStrokes[4], 0);  // the player's scores are cleared
  // The ranking list holds the ids in place order.
  for (int pos = 0; pos < 60; ++pos)
    EXPECT_EQ(g_aucTournamentRanking[pos], Entry(Round().m_aucEntrantFlag[pos]).m_ucOpponent);
}

TEST_F(TournamentTest, GroupShufflesComeFirstThenTheFieldSwaps) {
  // The first draw pair swaps positions 0 and 5 of group 1; the first pair after all group shuffles
  // swaps the ids of entries 1 and 2.
  CountingRand rand(std::map<int, int>{{1, 5}, {kGroupShuffleDraws, 1}, {kGroupShuffleDraws + 1, 2}});
  Round().InitTournamentField(0);
  EXPECT_EQ(Entry(0).m_ucOpponent, 13 + 5);
  EXPECT_EQ(Entry(5).m_ucOpponent, 13);
  EXPECT_EQ(Entry(1).m_ucOpponent, 13 + 2);
  EXPECT_EQ(Entry(2).m_ucOpponent, 13 + 1);
  EXPECT_EQ(Entry(3).m_ucOpponent, 13 + 3);
}

TEST_F(TournamentTest, ThirtyEntrantFieldHolesAndRivalRules) {
  CountingRand rand;
  Round().InitTournamentField(0);
  EXPECT_EQ(Entry(0).m_ucHolesPlayed, 7);
  EXPECT_EQ(Entry(28).m_ucHolesPlayed, 0);
  EXPECT_EQ(Entry(29).m_ucOpponent, 0xFF);
  // Tournament 0, stock player: no rival, so group 3's first id keeps its place.
  EXPECT_EQ(Entry(25).m_ucOpponent, 104);

  // A custom golfer without the story flag meets golfer 0; the same golfer playing gets no rival.
  State().m_SaveData.GetCustomSlotOfId(13)->m_ucInUse = 1;
  State().m_aPlayer[0].m_sCharaId = 13;
  CountingRand rand2;
  Round().InitTournamentField(0);
  EXPECT_EQ(Entry(29 - 4).m_ucOpponent, 0);
  State().m_aPlayer[0].m_sCharaId = 7;
  CountingRand rand3;
  Round().m_ucTournament = 9;
  Round().InitTournamentField(0);
  for (int i = 0; i < 29; ++i) EXPECT_NE(Entry(i).m_ucOpponent, 7);
}

TEST_F(TournamentTest, SecondRoundTakesTheFirstRoundsRanking) {
  for (int i = 0; i < 60; ++i) g_aucTournamentRanking[i] = static_cast<uint8_t>(20 + i);
  g_aucTournamentRanking[3] = 0xFF;
  g_aucTournamentRanking[10] = 7;  // the rival of tournament 10
  Round().m_ucTournament = 10;
  CountingRand rand;
  Round().FillTournamentField(1);
  EXPECT_EQ(Entry(3).m_ucOpponent, 20 + 29);  // swapped with the player's place
  EXPECT_EQ(Entry(10).m_ucOpponent, 20 + 24);
  EXPECT_EQ(Entry(24).m_ucOpponent, 7);
  EXPECT_EQ(Entry(29).m_ucOpponent, 0xFF);
  EXPECT_EQ(Entry(0).m_ucOpponent, 20);
}

// The field is built for the tournament the round record holds, whatever the flag: 0 a new field, 1
// the final's from the first round's ranking (the qualifier's sixty ranked, the final's thirty drawn
// from its top).
TEST_F(TournamentTest, ANewFieldKeepsTheRoundsTournamentAndTheFinalsComesFromTheRanking) {
  Round().m_ucTournament = 3;
  CountingRand rand;
  Round().InitTournamentField(0);
  EXPECT_EQ(Round().m_ucTournament, 3);
  EXPECT_EQ(Round().GetFieldSize(), 60);
  EXPECT_EQ(Entry(59).m_ucOpponent, 0xFF);
  for (int i = 0; i < 60; ++i) g_aucTournamentRanking[i] = static_cast<uint8_t>(120 + i);
  g_aucTournamentRanking[12] = 0xFF;  // the player finished thirteenth
  Round().m_ucTournament = 4;
  Round().InitTournamentField(1);
  EXPECT_EQ(Round().m_ucTournament, 4);
  EXPECT_EQ(Round().GetFieldSize(), 30);
  std::vector<int> ids;
  for (int i = 0; i < 29; ++i) ids.push_back(Entry(i).m_ucOpponent);
  std::sort(ids.begin(), ids.end());
  std::vector<int> top;
  for (int i = 0; i < 30; ++i)
    if (i != 12) top.push_back(120 + i);
  EXPECT_EQ(ids, top);
  EXPECT_EQ(Entry(29).m_ucOpponent, 0xFF);
  // Ranked at once: every place given, the player's among them.
  for (int i = 0; i < 30; ++i) EXPECT_GE(Entry(i).m_ucPlace, 1) << i;
}

TEST_F(TournamentTest, DrawnHolesDriftTowardTheTarget) {
  struct Case {
    const char* name;
    int opponent, holes, total;
    std::initializer_list<int> draws;
    int strokes;
  } cases[] = {
      // Opponent 1 (row 5, -7) in tournament 0 (+8) after 6 holes at -1: target 4, d = 1.
      {"second try reaches d", 1, 6, -1, {3, 4, 0, 0}, 5 + 1},
      // Opponent 6 at 15 over after no holes: d = -5, never reached, x = d, cut at par - 2.
      {"far over target", 6, 0, 15, {4, 4, 4, 4, 4, 4}, 4 - 2},
      // Opponent 14 (row 0, +2) after 13 holes at even: d = 5 > 1, an extra draw each try.
      {"extra draw when d > 1", 14, 13, 0, {0, 0, 4}, 4 + 6},
      // Opponent 14 after 13 holes far under its target: x capped at three times par.
      {"cut at three times par", 14, 13, -40, {0, 0, 4, 0, 0, 4, 0, 0, 4}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField(0);
    Entry(0).m_ucOpponent = static_cast<uint8_t>(c.opponent);
    Entry(0).m_ucHolesPlayed = static_cast<uint8_t>(c.holes);
    Entry(0).m_sTotal = static_cast<int16_t>(c.total);
    ScriptedRand rand(c.draws);
    Round().DrawEntrantHole(0, 0);
    EXPECT_EQ(rand.Remaining(), 0u);
    EXPECT_EQ(Entry(0).m_aucStrokes[c.holes], c.strokes);
    EXPECT_EQ(Entry(0).m_ucHolesPlayed, c.holes);  // the caller counts the hole
  }
  // A finished or damaged entry draws nothing.
  EmptyField(0);
  Entry(0).m_ucHolesPlayed = 18;
  Entry(1).m_ucOpponent = 250;
  ScriptedRand none({});
  Round().DrawEntrantHole(0, 0);
  Round().DrawEntrantHole(1, 0);
}

TEST_F(TournamentTest, RankingSharesPlacesAndPutsThePlayerAheadOnFullTies) {
  EmptyField(0);
  Entry(0).m_ucHolesPlayed = 2;  // -2 after 2 holes
  Entry(0).m_aucStrokes[0] = 3;
  Entry(0).m_aucStrokes[1] = 3;
  Entry(1).m_ucHolesPlayed = 1;  // -1
  Entry(1).m_aucStrokes[0] = 3;
  Entry(2).m_ucHolesPlayed = 3;  // -2 after 3 holes: ahead of entry 0
  Entry(2).m_aucStrokes[0] = 2;
  Entry(2).m_aucStrokes[1] = 4;
  Entry(2).m_aucStrokes[2] = 4;
  Entry(3).m_ucHolesPlayed = 1;  // +1
  Entry(3).m_aucStrokes[0] = 5;
  Entry(4).m_ucPlace = 9;
  Round().RankTournamentField(1);
  EXPECT_EQ(Entry(4).m_ucPrevPlace, 9);
  const uint8_t* order = Round().m_aucEntrantFlag;
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[2], 1);
  EXPECT_EQ(order[3], 29);  // the player, even with everyone who has not started
  EXPECT_EQ(order[29], 3);
  EXPECT_EQ(Entry(2).m_ucPlace, 1);
  EXPECT_EQ(Entry(0).m_ucPlace, 1);
  EXPECT_EQ(Entry(1).m_ucPlace, 3);
  EXPECT_EQ(Entry(29).m_ucPlace, 4);
  EXPECT_EQ(Entry(17).m_ucPlace, 4);
  EXPECT_EQ(Entry(3).m_ucPlace, 30);
  EXPECT_EQ(Entry(2).m_sTotal, -2);
  EXPECT_EQ(Round().GetPlayerPlace(), 4);
  EXPECT_EQ(g_aucTournamentRanking[0], Entry(2).m_ucOpponent);
  EXPECT_EQ(g_aucTournamentRanking[3], 0xFF);

  // The player's entry takes the strokes of the current hole; a damaged order list is rebuilt.
  Round().m_aucEntrantFlag[5] = 200;
  Round().m_ucHole = 0;
  State().m_aPlayer[0].m_asStrokes[0] = 6;
  Round().RankTournamentField(0);
  EXPECT_EQ(Entry(29).m_aucStrokes[0], 6);
  for (int i = 0; i < 30; ++i) EXPECT_LT(Round().m_aucEntrantFlag[i], 30);
}

// Full ties keep the order of the selection sort over the order list: each position takes the first
// entrant strictly ahead of all after it, and the entrant it displaces moves to that entrant's
// position. The resulting ranking seeds the second round's field.
TEST_F(TournamentTest, FullTiesRankInSelectionOrderAndSeedTheSecondRound) {
  EmptyField(0);
  // One hole each: entry 0 at +2, entries 1 and 2 at +1, entry 3 at -1, entries 4-28 at +3; the
  // player at +1 ranks ahead of the two entrants it ties with.
  const int totals[30] = {2, 1, 1, -1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                          3, 3, 3, 3,  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1};
  for (int i = 0; i < 30; ++i) {
    Entry(i).m_ucHolesPlayed = 1;
    Entry(i).m_aucStrokes[0] = static_cast<uint8_t>(Par(0) + totals[i]);
  }
  State().m_aPlayer[0].m_asStrokes[0] = static_cast<int16_t>(Par(0) + 1);
  Round().RankTournamentField(0);
  const uint8_t expected[30] = {3,  29, 2,  1,  0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 4};
  for (int pos = 0; pos < 30; ++pos) EXPECT_EQ(Round().m_aucEntrantFlag[pos], expected[pos]) << pos;
  const int places[][2] = {{3, 1}, {29, 2}, {2, 2}, {1, 2}, {0, 5}, {5, 6}, {4, 6}};
  for (const auto& p : places) EXPECT_EQ(Entry(p[0]).m_ucPlace, p[1]) << p[0];
  EXPECT_EQ(g_aucTournamentRanking[1], 0xFF);
  EXPECT_EQ(g_aucTournamentRanking[2], 102);
  EXPECT_EQ(g_aucTournamentRanking[3], 101);

  // The second round takes the ids in that order; the player's id goes to the player's own entry,
  // whose former id (the last-placed opponent's) takes the player's place.
  CountingRand rand;
  Round().FillTournamentField(1);
  const uint8_t seeded[6] = {103, 104, 102, 101, 100, 105};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Entry(i).m_ucOpponent, seeded[i]) << i;
  EXPECT_EQ(Entry(28).m_ucOpponent, 128);
  EXPECT_EQ(Entry(29).m_ucOpponent, 0xFF);
  int ff = 0;
  for (int i = 0; i < 30; ++i) ff += Entry(i).m_ucOpponent == 0xFF;
  EXPECT_EQ(ff, 1);
}

TEST_F(TournamentTest, AdvanceMovesEntrantsAtRandomThenAllWhenThePlayerIsDone) {
  EmptyField(0);
  for (int i = 0; i < 29; ++i) {
    Entry(i).m_ucHolesPlayed = 1;
    Entry(i).m_ucActive = 0;
  }
  Entry(29).m_ucHolesPlayed = 1;
  const auto behind = [&](int i, int id, int active) {
    Entry(i).m_ucHolesPlayed = 0;
    Entry(i).m_ucOpponent = static_cast<uint8_t>(id);
    Entry(i).m_ucActive = static_cast<uint8_t>(active);
  };
  behind(0, 20, 1);
  behind(5, 30, 1);
  behind(7, 3, 1);  // a stock golfer waits for the player
  behind(9, 40, 0);
  behind(11, 41, 1);
  {
    // Entry 0 always moves (two draws at d = 0); entry 5 by 10 % 5, entry 9 by 9 % 9 (but it is not
    // active), entry 11 stays by 3 % 11.
    ScriptedRand rand({0, 0, 10, 0, 0, 9, 3});
    Round().AdvanceTournamentField(0);
    EXPECT_EQ(rand.Remaining(), 0u);
  }
  EXPECT_EQ(Entry(0).m_ucHolesPlayed, 1);
  EXPECT_EQ(Entry(0).m_ucActive, 0);
  EXPECT_EQ(Entry(0).m_aucStrokes[0], Par(0) + 2);
  EXPECT_EQ(Entry(5).m_ucHolesPlayed, 1);
  EXPECT_EQ(Entry(7).m_ucHolesPlayed, 0);
  EXPECT_EQ(Entry(9).m_ucHolesPlayed, 0);
  EXPECT_EQ(Entry(11).m_ucHolesPlayed, 0);
  EXPECT_EQ(Entry(11).m_ucActive, 1);

  State().m_aPlayer[0].m_asStrokes[1] = 5;
  {
    // Every active entrant moves without a draw of its own: entries 7 and 11.
    ScriptedRand rand({0, 0, 0, 0});
    Round().AdvanceTournamentField(1);
    EXPECT_EQ(rand.Remaining(), 0u);
  }
  EXPECT_EQ(Entry(7).m_ucHolesPlayed, 1);
  EXPECT_EQ(Entry(11).m_ucHolesPlayed, 1);
  EXPECT_EQ(Entry(9).m_ucHolesPlayed, 0);
  EXPECT_EQ(Entry(29).m_ucHolesPlayed, 2);
  EXPECT_EQ(Entry(29).m_aucStrokes[1], 5);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Entry(i).m_ucActive, 1) << i;
}

TEST_F(TournamentTest, BestPlaceAndEntryCopy) {
  EmptyField(0);
  Entry(29).m_ucPlace = 5;
  EXPECT_TRUE(Round().UpdateBestPlace());
  EXPECT_EQ(Save().GetBestPlace(0), 5);
  Entry(29).m_ucPlace = 7;
  EXPECT_FALSE(Round().UpdateBestPlace());
  Entry(29).m_ucPlace = 5;
  EXPECT_FALSE(Round().UpdateBestPlace());
  Entry(29).m_ucPlace = 2;
  EXPECT_TRUE(Round().UpdateBestPlace());
  Save().SetBestPlace(0, -1);
  Entry(29).m_ucPlace = 20;
  EXPECT_TRUE(Round().UpdateBestPlace());
  EXPECT_EQ(Save().GetBestPlace(0), 20);

  TournamentEntry source{};
  source.m_ucOpponent = 42;
  source.m_aucStrokes[17] = 9;
  Round().SetTournamentEntry(12, &source);
  EXPECT_EQ(Entry(12).m_ucOpponent, 42);
  EXPECT_EQ(Entry(12).m_aucStrokes[17], 9);
}

TEST_F(TournamentTest, LadderOpensTheNextGroupWhenTheWholeRangeQualified) {
  struct Case {
    const char* name;
    int t;
    std::vector<std::pair<int, int>> places;  // (tournament, best place)
    std::vector<int> opened;
    std::vector<int> closed;
  } cases[] = {
      {"0-2 qualified", 2, {{0, 5}, {1, 3}, {2, 14}}, {3, 4}, {5}},
      {"place 15 is not below 15", 2, {{0, 5}, {1, 15}, {2, 14}}, {}, {3, 4}},
      {"one never finished", 2, {{0, 0}, {1, 1}, {2, 1}}, {}, {3, 4}},
      {"just opened counts as not finished", 1, {{0, 1}, {1, 1}, {2, -1}}, {}, {3, 4}},
      {"4 opens 5-8", 4, {{4, 1}}, {5, 6, 7, 8}, {9}},
      {"37 uses the range 35-38", 37, {{35, 1}, {36, 1}, {37, 1}, {38, 1}}, {39, 40}, {37}},
      {"final opens nothing", 41, {{41, 1}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    Round().m_ucTournament = static_cast<uint8_t>(c.t);
    for (const auto& [t, place] : c.places) Save().SetBestPlace(t, place);
    if (c.t == 4) {
      // Already open: its place is kept.
      CSaveData::SetTournamentFlag(6, 1);
      Save().SetBestPlace(6, 3);
    }
    Round().UnlockNextTournaments();
    for (int t : c.opened) {
      EXPECT_EQ(CSaveData::GetTournamentFlag(t), 1) << t;
      EXPECT_EQ(Save().GetBestPlace(t), t == 6 && c.t == 4 ? 3 : -1) << t;
    }
    for (int t : c.closed) EXPECT_EQ(CSaveData::GetTournamentFlag(t), 0) << t;
  }
}

TEST_F(TournamentTest, RewardsOnlyWhileNotYetOwned) {
  // Tournament 0 gives items 3 and 48.
  EXPECT_EQ(Save().FindNewReward(0), 3);
  Save().SetBit(170 + 3, 1);
  EXPECT_EQ(Save().FindNewReward(0), 0);
  Save().SetBit(689, 1);
  EXPECT_EQ(Save().FindNewReward(0), 48);
  Save().SetBit(170 + 48, 1);
  EXPECT_EQ(Save().FindNewReward(0), 0);
  EXPECT_EQ(Save().FindNewReward(3), 0);  // no reward items

  EXPECT_EQ(Save().GetSurvivalReward(30), 74);
  EXPECT_EQ(Save().GetSurvivalReward(35), 0);
  EXPECT_EQ(Save().GetSurvivalReward(100), 93);
  Save().SetBit(170 + 74, 1);
  EXPECT_EQ(Save().GetSurvivalReward(30), 0);

  EXPECT_EQ(Save().GetCourseScoreReward(2, -7), 78);
  EXPECT_EQ(Save().GetCourseScoreReward(2, -9), 78);
  EXPECT_EQ(Save().GetCourseScoreReward(2, -6), 0);
  EXPECT_EQ(Save().GetCourseScoreReward(6, -11), 29);
  EXPECT_EQ(Save().GetCourseScoreReward(7, -20), 0);

  EXPECT_EQ(Save().GetGolferUnlockBit(16, 0), 8);
  EXPECT_EQ(Save().GetGolferUnlockBit(10, 0), -1);  // golfer 7 is open from the start
  EXPECT_EQ(Save().GetGolferUnlockBit(5, 0), -1);
  EXPECT_EQ(Save().GetGolferUnlockBit(41, 2), 8);
  EXPECT_EQ(Save().GetGolferUnlockBit(41, 12), -1);
  Save().SetBit(8, 1);
  EXPECT_EQ(Save().GetGolferUnlockBit(16, 0), -1);

  EXPECT_EQ(Save().GetListReward(0), 85);
  EXPECT_EQ(Save().GetListReward(9), 39);
  EXPECT_EQ(Save().GetListReward(10), 0);
  EXPECT_EQ(Save().GetListReward(-1), 0);
}

TEST_F(TournamentTest, EpisodesAfterATournament) {
  struct Case {
    const char* name;
    int t;
    int id;
    int place;          // the player's place
    bool aheadOfRival;  // tournaments 0-2: rival entry behind the player
    int result;
    int episode;
    int episodeResult;
  } cases[] = {
      {"stock golfer", 3, 5, 1, false, 0, 1, 0},
      {"3", 3, 13, 9, false, 1, 1, 0},
      {"4 won", 4, 13, 1, false, 1, 1, 1},
      {"4 not won", 4, 13, 2, false, 0, 1, 0},
      {"10 won", 10, 13, 1, false, 1, 2, 1},
      {"29", 29, 13, 30, false, 1, 5, 0},
      {"37", 37, 13, 1, false, 1, 6, 0},
      {"first with rival behind", 0, 13, 1, true, 1, 22, 1},
      {"first with rival ahead", 1, 13, 5, false, 1, 22, 2},
      {"5 chooses nothing", 5, 13, 1, false, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    Save().GetCustomSlotOfId(13)->m_ucInUse = 1;
    EmptyField(c.t);
    Entry(29).m_ucPlace = static_cast<uint8_t>(c.place);
    if (c.t <= 2) {
      Entry(3).m_ucOpponent = 0;
      // Order list: the player third, the rival right before or after.
      std::swap(Round().m_aucEntrantFlag[2], Round().m_aucEntrantFlag[29]);
      if (c.aheadOfRival)
        std::swap(Round().m_aucEntrantFlag[3], Round().m_aucEntrantFlag[4]);
      else
        std::swap(Round().m_aucEntrantFlag[1], Round().m_aucEntrantFlag[3]);
    }
    EXPECT_EQ(Round().CheckEpisodeAfterTournament(c.id), c.result);
    EXPECT_EQ(Round().GetEpisode(), c.episode);
    EXPECT_EQ(Round().GetEpisodeResult(), c.episodeResult);
  }
}

TEST_F(TournamentTest, StoryFlagsFinalEpisodeAndFinalSeries) {
  Save().GetCustomSlotOfId(13)->m_ucInUse = 1;
  State().m_aPlayer[0].m_sCharaId = 13;
  EmptyField(0);
  Entry(29).m_ucPlace = 1;
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 1);
  EXPECT_EQ(State().m_aPlayer[0].GetCustomFlag(22), 1);
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 0);  // the first-tournament episode plays once
  EXPECT_EQ(Round().GetEpisode(), 22);
  EXPECT_EQ(Round().GetEpisodeResult(), 2);  // no rival entry in this field

  EmptyField(39);
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 0);
  EXPECT_EQ(CSaveData::GetEpisodeFlag(7, 0), 1);

  CSaveData::SetEpisodeFlag(4, 1, 1);
  CSaveData::SetEpisodeFlag(5, 1, 1);
  CSaveData::SetEpisodeFlag(6, 1, 1);
  EmptyField(40);
  Entry(29).m_ucPlace = 1;
  EXPECT_FALSE(CRoundState::CheckFinalEpisode());
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 1);
  EXPECT_EQ(CSaveData::GetEpisodeFlag(7, 1), 1);
  EXPECT_EQ(Round().GetEpisode(), 8);
  EXPECT_EQ(Round().GetEpisodeResult(), 0);
  CSaveData::SetEpisodeFlag(8, 0, 1);
  EXPECT_FALSE(CRoundState::CheckFinalEpisode());
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 0);

  EmptyField(41);
  Round().m_usTournamentValue = 3;
  State().m_aPlayer[0].m_sTotal = 2;
  State().m_aPlayer[1].m_sTotal = 2;
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 0);
  State().m_aPlayer[0].m_sTotal = 3;
  EXPECT_EQ(Round().CheckEpisodeAfterTournament(13), 1);
  EXPECT_EQ(Round().GetEpisode(), 13);
  EXPECT_EQ(Round().GetEpisodeResult(), 1);
}

}  // namespace
