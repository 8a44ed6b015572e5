// The score board and the end of a hole: the hole's replay is kept, the turn order of the next hole
// is set, and the round goes on to the next hole, the next course in training, or its end.
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "GameSystem/GameSystem.h"

namespace {

// Closes a hole in two steps. The score board step waits until the board is closed, keeps the
// replay if the hole qualifies, starts the fade and requests the hole end. That step waits for the
// fade, sets who plays first on the next hole, and then lets the play style and game mode choose
// between the next hole, the round's end and another scene. Training and test play turn off to the
// training menu at the board instead.
constexpr int kStockCourses = 7;

void StopRoundBanks() {
  if (IRoundSound* sound = GetRoundSound()) {
    sound->StopBank(10);
    sound->StopBank(3);
  }
}

}  // namespace

int GameMain_NextTrainingCourse(int course) {
  // The next open course; with no other open the course stays.
  for (int k = 1; k < kStockCourses; ++k) {
    // The search wraps round: from course 5 it tries 6, 0, 1, 2, 3 and 4. The present course is
    // never tested itself.
    const int c = (course + k) % kStockCourses;
    if (CSaveData::IsCourseOpen(c)) return c;
  }
  return course;
}

void CGameMain::GoToNextHole() {
  CRoundState& round = g_pGameState->m_Round;
  // Holes count from 0, so 17 is followed by 0, which lets extra holes and training run on past
  // the last one.
  round.m_ucHole = static_cast<std::uint8_t>((round.m_ucHole + 1) % 18);
  round.m_ucHoleScored = 0;
  round.m_nSkinsWinner = -1;
  m_bResultBooked = false;
  m_bNewStar = false;
  m_bHoleDecided = false;
  // The old hole's objects are reset before StepNextHole releases them.
  ResetHoleObjects(false);
  RequestStep(STEP_NEXT_HOLE);
}

void CGameMain::StepScoreBoard() {
  if (CheckReplayButton()) return;
  CRoundState& round = g_pGameState->m_Round;
  const bool single = round.m_nPlayStyle == 0;
  if (!(single && round.m_nGameMode == GAMEMODE_TRAINING) && m_pInpaneMgr) {
    if (!m_pInpaneMgr->IsScoreBoardClosed()) return;
    if (m_pInpaneMgr->IsScoreBoardBusy()) {
      // The board asks for its other view: score card and ranking take turns.
      const int mode = m_pInpaneMgr->m_nDispMode;
      if (mode == 7 || mode == 8) m_pInpaneMgr->SetDispMode(mode == 7 ? 8 : 7);
      return;
    }
  }
  if (single && (round.m_nGameMode == GAMEMODE_TRAINING || round.m_nGameMode == GAMEMODE_TESTPLAY)) {
    if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(10);
    RequestStep(STEP_TRAINING_MENU);
    return;
  }
  const CPlayerState& player = round.GetCurrentPlayer();
  // A replay is kept only on a stock course, with fewer than 11 strokes on the hole and a replay
  // slot chosen.
  if (single && (round.m_nGameMode == GAMEMODE_STROKE || round.m_nGameMode == GAMEMODE_TOURNAMENT) &&
      round.m_ucCourse < kStockCourses && player.GetCurrentHoleStrokes() < 11 && m_nReplaySlot >= 0)
    g_pGameState->m_SaveData.SaveReplay(m_nReplaySlot, player.m_fLastShotDistance,
                                        static_cast<std::uint8_t>(player.GetHoleScoreClass()));
  if (m_pFade) m_pFade->Start(1, 60, 0, 0);
  RequestStep(STEP_HOLE_END);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
}

void CGameMain::StepHoleEnd() {
  StopRoundBanks();
  // The step is called again on each frame of the fade, so whatever must happen only once has to
  // stand below this wait.
  if (m_pFade && !m_pFade->IsFinished()) return;
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState* players = g_pGameState->m_aPlayer;
  if (IRoundSound* sound = GetRoundSound()) sound->StopMusic();
  if (m_pInpaneMgr) m_pInpaneMgr->ClearItems();
  // Taken before GoToNextHole advances the round, so the results below are those of the hole just
  // played.
  const int hole = round.m_ucHole;
  const int mode = round.m_nGameMode;
  const bool single = round.m_nPlayStyle == 0;
  const bool last = GameMain_HolesLeft(round) <= 0;

  // The turn order of the next hole.
  if (!single && mode == GAMEMODE_FOURSOME) {
    const std::uint32_t team = round.m_dwCurTeam;
    round.m_adwCurMember[team] ^= 1;  // the other member tees off next time
    const auto a = static_cast<std::int32_t>(round.m_adwTeamHoleResult[0][hole]);
    const auto b = static_cast<std::int32_t>(round.m_adwTeamHoleResult[1][hole]);
    // The team with the lower result starts: 4 against 5 gives team 0, and 5 against 4 gives team
    // 1. On equal results the turn passes to the other team.
    round.m_dwCurTeam = a == b ? team ^ 1 : a > b ? 1 : 0;
    round.m_cCurPlayer =
        static_cast<std::int8_t>(round.m_adwTeam[round.m_dwCurTeam][round.m_adwCurMember[round.m_dwCurTeam]]);
  } else {
    round.SetTurnOrder(hole);
    round.m_cCurPlayer = static_cast<std::int8_t>(round.m_aucTurnOrder[0]);
  }

  int next = -1;  // -1: the next hole
  auto matchRule = [&]() -> int {
    // Once the last hole has been reached the flag stays set, and each further hole is an extra
    // one until the match is decided.
    if (m_bExtraHoles || last) {
      m_bExtraHoles = true;
      if (IsMatchDecided(-1)) return STEP_ROUND_END;
      // After hole 17 the count returns to 0, so the old scores are cleared before the extra holes
      // write over the same entries.
      if (hole == 17)
        for (int p = 0; p < round.m_ucPlayerCount; ++p) players[p].ClearScores();
      return -1;
    }
    return IsMatchDecided(-1) ? STEP_ROUND_END : -1;
  };
  if (single) {
    switch (mode) {
      case GAMEMODE_TOURNAMENT:
        if (last) {
          round.UpdateBestPlace();
          round.UnlockNextTournaments();
          next = STEP_ROUND_END;
        }
        break;
      case GAMEMODE_MISSION:
        StopRoundBanks();
        // The mission path picks its own following step, so nothing below may request another.
        StepMissionNext();
        return;
      case GAMEMODE_SURVIVAL:
        // Replaces the order set from this hole above.
        round.SetTurnOrder(-1);
        round.m_cCurPlayer = static_cast<std::int8_t>(round.m_aucTurnOrder[0]);
        // A result of 1 adds the opponent's character to the stroke log and ends the round, any
        // other result but 0 just ends it, and 0 leads to the next hole.
        if (players[0].m_asResult[hole] == 1) {
          round.AppendStrokeLog(static_cast<std::uint8_t>(players[1].m_sCharaId));
          next = STEP_ROUND_END;
        } else if (players[0].m_asResult[hole] != 0) {
          next = STEP_ROUND_END;
        }
        break;
      case GAMEMODE_TRAINING:
        // The course changes together with the wrap to hole 0, so the next load reads the first
        // hole of the new course.
        if (hole == 17)
          round.m_ucCourse = static_cast<std::uint8_t>(GameMain_NextTrainingCourse(round.m_ucCourse));
        break;
      case GAMEMODE_REPLAY:
        m_nExitScene = SCENE_MAIN_MENU;
        return;
      case GAMEMODE_FINAL_TOURNAMENT:
        next = matchRule();
        break;
      case GAMEMODE_TESTPLAY:
        m_nExitScene = SCENE_HOLE_EDIT;
        return;
      default:
        // The trial plays one hole of a single round, whatever the number of holes chosen.
        m_nExitScene = SCENE_CORP_LOGO;
        return;
    }
  } else if (mode == GAMEMODE_MATCH) {
    next = matchRule();
  } else if (mode == GAMEMODE_SUDDENDEATH) {
    int kept = 0;
    for (int i = 0; i < round.m_ucPlayerCount; ++i) {
      const int p = round.m_aucTurnOrder[i];
      // Players with -1 drop out and the rest close up in their old order: 2, 0, 1 without player
      // 0 becomes 2, 1. The write position never passes the read position, so no entry is lost
      // before it is read.
      if (players[p].m_asResult[0] != -1) round.m_aucTurnOrder[kept++] = static_cast<std::uint8_t>(p);
    }
    round.m_cCurPlayer = static_cast<std::int8_t>(round.m_aucTurnOrder[0]);
    // With fewer than two players left the contest is over.
    if (kept < 2) next = STEP_ROUND_END;
  } else if (last) {
    next = STEP_ROUND_END;
  }
  if (next != STEP_ROUND_END) {
    GoToNextHole();
    return;
  }
  // Reached only when the round ends, so its centre impacts are added once and not hole by hole.
  if (single && (mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT))
    g_pGameState->m_SaveData.AddCounter(round.m_nCentreImpacts);
  BuildAcquisitionLists();
  RequestStep(STEP_ROUND_END);
}
