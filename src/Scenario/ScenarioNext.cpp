// Where the story goes when an episode has finished.
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/MovieForm.h"
#include "Scenario/ScenarioForm.h"

namespace {

// Turns a finished episode and its result into the next scene and edits the round record to match.
// DecideNext goes through the episode rules in order; a next episode wins over a round, and only a
// round makes SetUpRound fill in course, holes and opponent. In the series m_usTournamentValue
// counts the matches won, indexes the match tables and, plus 10, names the next episode.
constexpr int kSeriesTournament = 41;
constexpr int kMatches = 12;
// Indexed by episode - 1: episode 3 leads to tournament 16.
constexpr int kStoryTournament[6] = {4, 10, 16, 22, 30, 38};
// By match i of the series: its first hole (1-based), the opponent and the opponent's field value.
constexpr int kMatchHole[kMatches] = {15, 5, 14, 11, 8, 5, 3, 1, 10, 12, 12, 1};
constexpr int kMatchOpponent[kMatches] = {7, 0, 8, 2, 10, 5, 9, 11, 3, 4, 12, 6};
constexpr int kMatchField[kMatches] = {4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6};

// The round of the story's tournament; a final the story itself chose is played against the first
// round's qualifiers.
void SetUpRound(CGameState& state, bool storyFinal) {
  CRoundState& round = state.m_Round;
  const int t = round.m_ucTournament;
  if (t != kSeriesTournament) {
    if (t < 0 || t >= MasterData::GetTournamentCount()) return;
    const TournamentRecord& r = *MasterData::GetTournamentByte(t);
    round.m_ucCourse = r.m_ucCourse;
    round.m_ucHole = r.m_ucB3;
    round.SetFirstHole(r.m_ucB3);
    round.m_ucHoleCount = r.m_ucHoles;
    round.m_ucCourseVariant = r.m_ucB2;
    round.m_ucTeeChoice = r.m_ucTeeChoice;
    round.InitTournamentField(storyFinal ? 1 : 0);
    return;
  }
  // A count past the last match is held at index 11, so the tables are never read beyond their
  // end.
  const int i = round.m_usTournamentValue < kMatches ? round.m_usTournamentValue : kMatches - 1;
  const TournamentRecord& r = *MasterData::GetTournamentByte(kSeriesTournament);
  round.m_nGameMode = GAMEMODE_FINAL_TOURNAMENT;
  round.m_ucCourse = r.m_ucCourse;
  round.m_ucCourseVariant = r.m_ucB2;
  round.m_ucTeeChoice = r.m_ucTeeChoice;
  round.m_ucHoleCount = static_cast<std::uint8_t>(i < 11 ? 3 : 18);
  // The table counts holes from 1 and the record from 0: match 2 starts on hole 14, stored as 13,
  // and lasts three holes. Only the last match has 18.
  round.m_ucHole = static_cast<std::uint8_t>(kMatchHole[i] - 1);
  round.SetFirstHole(round.m_ucHole);
  round.m_ucPlayerCount = 2;
  CPlayerState& opponent = state.m_aPlayer[1];
  opponent.m_sCharaId = static_cast<std::int16_t>(kMatchOpponent[i]);
  opponent.m_sVariant = 0;
  opponent.m_sPad = -1;
  opponent.m_sMinusOne = static_cast<std::int16_t>(kMatchField[i]);
  round.SetTurnOrder(-1);
  // Read after SetTurnOrder, which needs to have settled who plays first.
  round.m_cCurPlayer = static_cast<std::int8_t>(round.m_aucTurnOrder[0]);
}

}  // namespace

int CScenarioForm::DecideNext(CGameState& state, int e, int r) {
  CRoundState& round = state.m_Round;
  int next = SCENE_MAIN_MENU;
  int nextEpisode = -1;
  int nextResult = round.GetEpisodeResult();
  bool tournamentChosen = false;
  if (r == 0 && e >= 1 && e <= 6) {
    round.m_ucTournament = static_cast<std::uint8_t>(kStoryTournament[e - 1]);
    next = SCENE_GAME_MAIN;
    tournamentChosen = true;
  }
  // Episode 8 comes once, after episodes 4 to 7 have all been seen with result 1. ChooseEpisode
  // marked the current pair at its start, so episode 4 itself already counts.
  if (r == 1 && e == 4 && CSaveData::GetEpisodeFlag(4, 1) && CSaveData::GetEpisodeFlag(5, 1) &&
      CSaveData::GetEpisodeFlag(6, 1) && CSaveData::GetEpisodeFlag(7, 1) &&
      !CSaveData::GetEpisodeFlag(8, 0)) {
    nextEpisode = 8;
    nextResult = 0;
  }
  if ((e == 22 || e == 23) && nextResult == 0) next = SCENE_GAME_MAIN;
  if (e == 9) {
    nextEpisode = 10;
    nextResult = 0;
  }
  if (e >= 10 && e <= 21) {
    if (r == 1) {
      // Counted up before use: after episode 10 the value goes from 0 to 1 and episode 11 follows;
      // after episode 21 it becomes 12, giving 22, which ends the series below.
      ++round.m_usTournamentValue;
      nextEpisode = round.m_usTournamentValue + 10;
      nextResult = 0;
    } else if (r == 0) {
      next = SCENE_GAME_MAIN;
      round.m_ucTournament = kSeriesTournament;
    }
    if (nextEpisode > 21) {
      // The twelfth match is won: the series is over and the ending movie plays.
      round.m_usTournamentValue = 0;
      state.m_SaveData.SetBestPlace(kSeriesTournament, 1);
      CSaveData::SetFlag689(1);
      round.m_nMovie = 1;
      if (g_pGameSystem) {
        if (auto* movie = dynamic_cast<CMovieForm*>(g_pGameSystem->GetScene(SCENE_MOVIE)))
          movie->m_nNextScene = SCENE_MAIN_MENU;
      }
      return SCENE_MOVIE;
    }
  }
  if (nextEpisode >= 0) {
    round.SetEpisode(nextEpisode);
    round.SetEpisodeResult(nextResult);
    return SCENE_SCENARIO;
  }
  // The flag is true only for episodes 1 to 6; other rounds use the tournament already in the
  // record or the series.
  if (next == SCENE_GAME_MAIN) SetUpRound(state, tournamentChosen);
  return next;
}
