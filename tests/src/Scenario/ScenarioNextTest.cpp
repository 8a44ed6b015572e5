// Where the story goes after an episode, and which episode scene 4 plays.
#include <gtest/gtest.h>

#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/Tournament.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Memory/MainHeap.h"
#include "Scenario/ScenarioForm.h"

namespace {

// Checks the story's branching: DecideNext takes an episode and its result, returns the scene that
// follows and writes the round record that scene will use. Result 0 stands for an episode before
// its round, 1 and 2 for one after it, won or lost in the match series. The global pointer must
// name the state under test, since the save flags are reached without passing a state. Tests call
// SetUp again to go on with a fresh state, which drops earlier flags and round data.
struct ScenarioNext : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
  }
  void TearDown() override { g_pGameState = nullptr; }
  CRoundState& Round() { return state->m_Round; }
  std::unique_ptr<CGameState> state;
};

// Besides choosing the tournament, DecideNext must copy its course, hole count and first hole from
// the master table into the round, so these are compared with the record itself.
TEST_F(ScenarioNext, EpisodesBeforeTheirRoundLeadToTheirTournament) {
  const int tournaments[6] = {4, 10, 16, 22, 30, 38};
  for (int e = 1; e <= 6; ++e) {
    SetUp();
    EXPECT_EQ(CScenarioForm::DecideNext(*state, e, 0), SCENE_GAME_MAIN) << e;
    EXPECT_EQ(Round().m_ucTournament, tournaments[e - 1]) << e;
    const TournamentRecord& r = *MasterData::GetTournamentByte(tournaments[e - 1]);
    EXPECT_EQ(Round().m_ucCourse, r.m_ucCourse) << e;
    EXPECT_EQ(Round().m_ucHoleCount, r.m_ucHoles) << e;
    EXPECT_EQ(Round().GetFirstHole(), r.m_ucB3) << e;
  }
  SetUp();
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 3, 2), SCENE_MAIN_MENU);
  // The first story episode of a custom golfer leads to its round.
  SetUp();
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 22, 0), SCENE_GAME_MAIN);
  // After the round the round record holds the result.
  Round().SetEpisodeResult(1);
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 22, 1), SCENE_MAIN_MENU);
}

// An episode before a final chooses it: the final is played against the first round's qualifiers.
TEST_F(ScenarioNext, AFinalTheStoryChoosesIsPlayedAgainstTheQualifiers) {
  for (int i = 0; i < 60; ++i) g_aucTournamentRanking[i] = static_cast<std::uint8_t>(150 + i);
  // 0xFF marks a rank without a golfer. It takes the place of id 157 among the first thirty, so
  // the field has to pass over it.
  g_aucTournamentRanking[7] = 0xFF;
  ASSERT_EQ(CScenarioForm::DecideNext(*state, 1, 0), SCENE_GAME_MAIN);
  EXPECT_EQ(Round().m_ucTournament, 4);
  ASSERT_EQ(Round().GetFieldSize(), 30);
  for (int i = 0; i < 29; ++i) {
    const int id = Round().m_aField[i].m_ucOpponent;
    // Ranks 0 to 29 hold ids 150 to 179; without 157 that leaves 29 opponents, who with the player
    // make the field of 30.
    EXPECT_TRUE(id >= 150 && id < 180 && id != 157) << i << " " << id;
  }
  // The story's tournament-2 episode goes on into tournament 2 itself.
  SetUp();
  Round().m_ucTournament = 2;
  ASSERT_EQ(CScenarioForm::DecideNext(*state, 23, 0), SCENE_GAME_MAIN);
  EXPECT_EQ(Round().m_ucTournament, 2);
  EXPECT_EQ(Round().m_ucCourse, MasterData::GetTournamentByte(2)->m_ucCourse);
}

TEST_F(ScenarioNext, EpisodeNineLeadsToTheFirstMatchEpisode) {
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 9, 0), SCENE_SCENARIO);
  EXPECT_EQ(Round().GetEpisode(), 10);
  // The result goes back to 0, so episode 10 is played as one before its round.
  EXPECT_EQ(Round().GetEpisodeResult(), 0);
}

TEST_F(ScenarioNext, EpisodeFourAfterItsRoundLeadsToEightOnceSevenIsSeen) {
  for (int e : {4, 5, 6, 7}) CSaveData::SetEpisodeFlag(e, 1, 1);
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 4, 1), SCENE_SCENARIO);
  EXPECT_EQ(Round().GetEpisode(), 8);
  SetUp();
  // The new state has lost the flag of episode 7, and setting only 4, 5 and 6 is not enough to
  // reach episode 8.
  for (int e : {4, 5, 6}) CSaveData::SetEpisodeFlag(e, 1, 1);
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 4, 1), SCENE_MAIN_MENU);
}

// The counter holds the matches won, and the episode of a match is 10 plus the counter: winning
// with counter 2 in episode 12 gives counter 3 and episode 13. The twelfth win, at counter 11,
// sets it back to 0 and records first place in tournament 41.
TEST_F(ScenarioNext, MatchSeries) {
  // A won match moves the counter on and plays the next match's episode.
  Round().m_usTournamentValue = 2;
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 12, 1), SCENE_SCENARIO);
  EXPECT_EQ(Round().m_usTournamentValue, 3);
  EXPECT_EQ(Round().GetEpisode(), 13);
  // A lost match leads back to the menu and keeps the counter.
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 13, 2), SCENE_MAIN_MENU);
  EXPECT_EQ(Round().m_usTournamentValue, 3);
  // The twelfth win: the ending movie, then the menu.
  SetUp();
  Round().m_usTournamentValue = 11;
  EXPECT_EQ(CScenarioForm::DecideNext(*state, 21, 1), SCENE_MOVIE);
  EXPECT_EQ(Round().m_usTournamentValue, 0);
  EXPECT_EQ(Round().m_nMovie, 1);
  EXPECT_EQ(CSaveData::GetFlag689(), 1);
  EXPECT_EQ(state->m_SaveData.GetBestPlace(41), 1);
}

// Each match is played over three holes from a hole of its own, except the last: counter 11 starts
// at hole 0 and runs for all 18. The opponent is always player 1 and gets pad -1, while player 0
// keeps pad 0.
TEST_F(ScenarioNext, MatchRoundsAreSetUpFromTheTables) {
  struct Row {
    int counter, hole, opponent, field, holes;
  } rows[] = {{0, 14, 7, 4, 3}, {6, 2, 9, 5, 3}, {10, 11, 12, 5, 3}, {11, 0, 6, 6, 18}};
  for (const Row& r : rows) {
    SetUp();
    Round().m_usTournamentValue = static_cast<std::uint16_t>(r.counter);
    state->m_aPlayer[0].m_sPad = 0;
    EXPECT_EQ(CScenarioForm::DecideNext(*state, 10 + r.counter, 0), SCENE_GAME_MAIN) << r.counter;
    EXPECT_EQ(Round().m_ucTournament, 41);
    EXPECT_EQ(Round().m_nGameMode, GAMEMODE_FINAL_TOURNAMENT);
    EXPECT_EQ(Round().m_ucHole, r.hole) << r.counter;
    EXPECT_EQ(Round().GetFirstHole(), r.hole) << r.counter;
    EXPECT_EQ(Round().m_ucHoleCount, r.holes) << r.counter;
    EXPECT_EQ(Round().m_ucPlayerCount, 2);
    const CPlayerState& opponent = state->m_aPlayer[1];
    EXPECT_EQ(opponent.m_sCharaId, r.opponent) << r.counter;
    EXPECT_EQ(opponent.m_sPad, -1);
    EXPECT_EQ(opponent.m_sMinusOne, r.field) << r.counter;
    EXPECT_EQ(Round().m_ucCourse, MasterData::GetTournamentByte(41)->m_ucCourse);
  }
}

// Tournament 2 overrides the stored episode: 22 is in the round, yet 23 is chosen, with the result
// kept at 1. The flags are still set for the stored episode 22, both on the golfer and in the save
// data. With tournament 0 the stored episode comes back unchanged.
TEST_F(ScenarioNext, TournamentTwoAlwaysPlaysEpisodeTwentyThree) {
  Round().SetEpisode(22);
  Round().SetEpisodeResult(1);
  Round().m_ucTournament = 2;
  state->m_aPlayer[0].m_sCharaId = 13;
  std::int32_t e = 0, r = 0;
  CScenarioForm::ChooseEpisode(*state, &e, &r);
  EXPECT_EQ(e, 23);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(state->m_aPlayer[0].GetCustomFlag(22), 1);
  EXPECT_EQ(CSaveData::GetEpisodeFlag(22, 1), 1);
  Round().m_ucTournament = 0;
  CScenarioForm::ChooseEpisode(*state, &e, &r);
  EXPECT_EQ(e, 22);
}

}  // namespace
