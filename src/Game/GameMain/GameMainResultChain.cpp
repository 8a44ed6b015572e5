// What follows a round's results: a tournament's final after its qualifier or the story, the next
// mission, the next survival opponent; and the exit, which gives back borrowed equipment, commits
// what the round won and changes the scene once.
#include <algorithm>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Overlay/ScreenFade.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"

namespace {

CSaveData& Save() { return g_pGameState->m_SaveData; }

// Qualifier and final of each tournament series.
struct Series {
  int qualifier, final;
};
constexpr Series kSeries[7] = {{3, 4}, {9, 10}, {15, 16}, {21, 22}, {29, 30}, {37, 38}, {39, 40}};
constexpr int kBitSeriesQualified = 560;
constexpr int kBitMissionGroupDone = 440;
constexpr int kBitMissionOpen = 450;

// Survival opponents by strength.
constexpr int kSurvivalOpponents[13] = {0, 7, 8, 9, 2, 3, 10, 4, 11, 5, 12, 6, 1};

}  // namespace

void GameMain_SurvivalOpponent(int beaten, int previous, int* golfer, int* level) {
  if (beaten == 69) {
    // The seventieth match is always the same.
    *golfer = kSurvivalOpponents[1];
    *level = 7;
    return;
  }
  *level = std::min((beaten + 7) / 14, 9);
  const int cap = beaten >= 70 ? 13 : 12;
  const int choices = std::min(beaten / 3 + 3, cap);
  int g;
  do {
    g = kSurvivalOpponents[GameRand() % choices];
  } while (g == previous && choices > 1);
  *golfer = g;
}

void CGameMain::StepTournamentNext() {
  if (m_pFade && !m_pFade->IsFinished()) return;
  CRoundState& round = g_pGameState->m_Round;
  const int t = round.m_ucTournament;
  auto leave = [&](int colour, int scene) {
    if (m_pFade) {
      m_pFade->SetColor(colour);
      m_pFade->Start(1, 60, 0, 0);
    }
    m_nExitScene = scene;
  };
  int next = -1;
  for (int k = 0; k < 7; ++k) {
    if (t == kSeries[k].qualifier) {
      // Not above the target place: the final stays closed.
      if (MasterData::GetTournamentQualifyPlaces(t) <= round.GetPlayerPlace())
        return leave(2, SCENE_MAIN_MENU);
      Save().SetBit(kBitSeriesQualified + k, 1);
      next = kSeries[k].final;
    } else if (t == kSeries[k].final) {
      Save().SetBit(kBitSeriesQualified + k, 0);
    }
  }
  if (round.CheckEpisodeAfterTournament(g_pGameState->m_aPlayer[0].m_sCharaId))
    return leave(1, SCENE_SCENARIO);
  if (next >= 0) {
    if (const TournamentRecord* record = MasterData::GetTournamentByte(next)) {
      round.m_ucTournament = static_cast<std::uint8_t>(next);
      round.m_ucCourse = record->m_ucCourse;
      round.m_ucHole = record->m_ucB3;
      round.m_ucHoleCount = record->m_ucHoles;
      round.m_ucCourseVariant = record->m_ucB2;
      round.m_ucTeeChoice = record->m_ucTeeChoice;
      // The final is played against the first round's qualifiers.
      round.InitTournamentField(1);
      // The round scene is entered again for the final.
      return leave(2, SCENE_GAME_MAIN);
    }
  }
  leave(2, SCENE_MAIN_MENU);
}

void CGameMain::StepMissionNext() {
  if (m_pFade && !m_pFade->IsFinished()) return;
  CRoundState& round = g_pGameState->m_Round;
  // The mission editor's jump to the first mission has no mission before it to record as played.
  const bool first = m_bEditJumpFirst;
  m_bEditJumpFirst = false;
  const int m = first ? -1 : round.GetMissionId();
  if (!first) {
    CSaveData& save = Save();
    save.SetBit(kBitMissionOpen + m, 1);
    if (m % 10 == 9) save.SetBit(kBitMissionGroupDone + m / 10, 1);
    if (m < 90 && m % 10 == 6) save.SetBit(kBitMissionOpen + 10 + 10 * (m / 10), 1);
    save.SetBit(kBitMissionOpen + m + 1, 1);
  }
  const int n = m + 1;
  if (n == 100 || m_bHoleDecided) {
    m_nExitScene = SCENE_MAIN_MENU;
    return;
  }
  round.SetMission(n);
  round.SetGatedValue(MasterData::GetMissionTimeLimit(n));
  // The next mission's hole with its own weather, cup and wind, as the round's start sets the first.
  SetUpMissionHole(n);
  ResetHoleObjects(false);
  RequestStep(STEP_NEXT_HOLE);
}

void CGameMain::StepSurvivalNext() {
  if (m_pFade && !m_pFade->IsFinished()) return;
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& me = g_pGameState->m_aPlayer[0];
  CPlayerState& rival = g_pGameState->m_aPlayer[1];
  const int beaten = round.m_nStrokeLogCount;
  if (me.m_asResult[round.m_ucHole] != 1 || beaten >= 999) {
    Save().AddSurvivalResult(beaten);
    m_nExitScene = SCENE_MAIN_MENU;
    return;
  }
  int golfer = 0, level = 0;
  GameMain_SurvivalOpponent(beaten, rival.m_sCharaId, &golfer, &level);
  rival.m_sCharaId = static_cast<std::int16_t>(golfer);
  rival.m_sMinusOne = static_cast<std::int16_t>(level);  // the computer golfer's level
  int variant = beaten % 4;
  if (golfer == me.m_sCharaId && variant == me.m_sVariant) variant = (variant + 1) % 4;
  rival.m_sVariant = static_cast<std::int16_t>(variant);
  const int k = std::min((beaten + 5) / 10 + 2, 7);
  int course = round.m_ucCourse;
  for (int draw = 0; draw < 4; ++draw) {
    course = MasterData::GetSurvivalCourse(GameRand() % k);
    if (course != round.m_ucCourse) break;
  }
  round.m_ucCourse = static_cast<std::uint8_t>(course);
  const int hole = GameRand() % 10 + GameRand() % 9;
  round.m_ucHole = static_cast<std::uint8_t>(hole);
  round.SetFirstHole(static_cast<std::uint8_t>(hole));
  round.m_ucCourseVariant = static_cast<std::uint8_t>(GameRand() % 2);
  m_nExitScene = SCENE_VS;  // the versus intro leads back into the round
}

void CGameMain::StepExit() {
  // Leaves once the fade has finished; nothing while no scene is chosen.
  if (m_nExitScene < 0 || (m_pFade && !m_pFade->IsFinished())) return;
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& first = g_pGameState->m_aPlayer[0];
  if (round.m_nPlayStyle == 0 && round.m_nGameMode == GAMEMODE_REPLAY && m_bReplayApplied) {
    m_bReplayApplied = false;
    // The experience the replay's items had and the player's own items, which the replay's replaced.
    for (int k = 0; k < 4; ++k) {
      g_pGameState->SetItemExp(first.m_sCharaId, first.m_asItem[k], m_SavedItemExp[k]);
      first.m_asItem[k] = m_SavedItems[k];
    }
    if (first.m_sCharaId >= SAVE_CUSTOM_FIRST_ID) {
      // Each stroke put the recorded values into the golfer: its own come back with its look.
      ReplayRecord::RestoreCustom(first.m_sCharaId, &m_SavedCustom);
      if (std::uint8_t* look = g_pGameState->m_SaveData.GetCustomLook(first.m_sCharaId))
        std::memcpy(look, m_aucSavedLook, sizeof m_aucSavedLook);
    }
    SaveOptions& options = g_pGameState->m_SaveData.m_Options;
    options.m_ucShotUnit = m_aucSavedOptions[0];
    options.m_ucPuttUnit = m_aucSavedOptions[1];
  } else if (round.m_nPlayStyle == 0 &&
             (round.m_nGameMode == GAMEMODE_SURVIVAL || round.m_nGameMode == GAMEMODE_FINAL_TOURNAMENT)) {
    for (int k = 0; k < 4; ++k) g_pGameState->m_aPlayer[1].m_asItem[k] = m_SavedItems[k];
  }
  if (m_nSubStep == 0) DetachRoundObjects();
  if (++m_nSubStep <= 4) {
    CommitAcquisitions();
    ChangeScene(m_nExitScene);
    m_nExitScene = -1;
  }
}
