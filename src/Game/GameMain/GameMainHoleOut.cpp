// The hole out of a player: the training shot menu, the hole-out message with its golfer reaction,
// the booking of the player's and the team's score, and the wait for the hole-out panes before the
// turn passes or the score board opens.
#include "Game/Ball/Ball.h"
#include "Game/Camera/CamMotion.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "GameSystem/PadQuery.h"
#include "Lib/HiG/FrameCounter.h"

namespace {

// Takes a player from the last stroke of a hole to the next turn or the score board, as a chain of
// steps on the round object. StepHoleOut picks a message code, hands it to the panes and books the
// score; StepHoleOutShow waits 90 frames and turns the code into a golfer motion seen through a
// reaction camera; StepHoleOutWait holds until the panes finish or a button is pressed, then picks
// the next step by play style and game mode. StepTrainingMenu stands apart and acts on the result
// of the training shot menu. The steps share m_nShotMessage, m_nWork, m_bResultBooked and
// m_bNewStar, so StepHoleOut must run before the two that follow it.
constexpr int kButtonSkip = 5;
// StepHoleOutShow casts the camera of this number to CCamMotion without a run-time check, so the
// number must name a camera of that type.
constexpr int kReactionCamera = 34;

// Whether golfer `id` holds its club in hole-out motion `motion`.
bool ClubInReaction(int id, int motion) {
  switch (id) {
    case 2:
    case 3:
      return motion == 1 || motion == 2;
    case 5:
      return motion == 3;
    case 11:
      // The lower bound matters: PlayHoleOutMotion passes -1 for a message it does not know, and
      // that must not count as a held club.
      return motion >= 0 && motion <= 2;
    case 12:
      return motion >= 0 && motion <= 3;
    default:
      return false;
  }
}

}  // namespace

// The ace test comes first: one stroke on a par 3 would otherwise give 1 - 3 = -2, an eagle. Five
// strokes on a par 4 give 1, a bogey; eight give 4 and end in HOLEOUT_OTHER, as does a difference
// below -3.
int GameMain_ScoreMessage(int strokes, int par) {
  if (strokes == 1) return HOLEOUT_ACE;
  switch (strokes - par) {
    case 0:
      return HOLEOUT_PAR;
    case 1:
      return HOLEOUT_BOGEY;
    case 2:
      return HOLEOUT_DOUBLE_BOGEY;
    case 3:
      return HOLEOUT_TRIPLE_BOGEY;
    case -3:
      return HOLEOUT_ALBATROSS;
    case -2:
      return HOLEOUT_EAGLE;
    case -1:
      return HOLEOUT_BIRDIE;
    default:
      return HOLEOUT_OTHER;
  }
}

// The mode counts differently by play style: style 0 takes survival and the final tournament,
// every other style takes GAMEMODE_MATCH alone.
bool CGameMain::IsMatchMode() const {
  const CRoundState& round = g_pGameState->m_Round;
  return round.m_nPlayStyle == 0
             ? round.m_nGameMode == GAMEMODE_SURVIVAL || round.m_nGameMode == GAMEMODE_FINAL_TOURNAMENT
             : round.m_nGameMode == GAMEMODE_MATCH;
}

int CGameMain::HoleOutMessage() const {
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  const bool holed = player.m_ucHoledOut != 0;
  // The order of the tests is the ranking: giving up beats the match standing, the standing beats
  // a decided hole, and strokes against par speak only when none of these has returned.
  if (m_bGiveUp) return HOLEOUT_GIVEN_UP;
  if (player.m_ucMatchStanding == 1) return HOLEOUT_WON;
  if (player.m_ucMatchStanding == 2) return holed ? HOLEOUT_HALVED : HOLEOUT_LOST;
  if (m_bHoleDecided) {
    if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_SKINS) {
      if (round.m_nSkinsWinner < 0) return HOLEOUT_HALVED;
      return round.m_nSkinsWinner == m_nActivePlayer ? HOLEOUT_WON : HOLEOUT_LOST;
    }
    // In sudden death a player who holed out on a decided hole leaves this block without a return
    // and gets the ordinary score message.
    if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_SUDDENDEATH) {
      if (!holed) return HOLEOUT_LOST;
    } else {
      return holed ? HOLEOUT_WON : HOLEOUT_LOST;
    }
  }
  return GameMain_ScoreMessage(player.GetCurrentHoleStrokes(), g_pGameState->GetCurrentHoleInfo()->GetPar());
}

void CGameMain::CheckNewStar() {
  const CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  // A star already found returns here too, so RecordBirdie is not called again until m_bNewStar is
  // cleared. The other tests leave only custom golfers on courses 0 to 6, in stroke or tournament
  // play of style 0.
  if (m_bNewStar || round.m_ucCourse >= 7 || round.m_nPlayStyle != 0 ||
      (round.m_nGameMode != GAMEMODE_STROKE && round.m_nGameMode != GAMEMODE_TOURNAMENT) ||
      player.m_sCharaId < SAVE_CUSTOM_FIRST_ID)
    return;
  m_bNewStar =
      player.RecordBirdie(player.m_sCharaId, round.m_ucCourse, round.m_ucHole, round.m_ucCourseVariant);
  if (m_bNewStar && m_pInpaneMgr) m_pInpaneMgr->MarkNewStar();
}

// Motions 0 and 1 occur in two groups, and the parameter tells them apart: an eagle gives
// parameter 1 with motion 0, a won hole parameter 2 with motion 0.
void CGameMain::PlayHoleOutMotion() {
  int parameter = -1, motion = -1;
  switch (m_nShotMessage) {
    case HOLEOUT_PAR:
    case HOLEOUT_HALVED:
      parameter = 1, motion = 2;
      break;
    case HOLEOUT_BOGEY:
    case HOLEOUT_DOUBLE_BOGEY:
    case HOLEOUT_TRIPLE_BOGEY:
    case HOLEOUT_GIVEN_UP:
    case HOLEOUT_OTHER:
      parameter = 1, motion = 3;
      break;
    case HOLEOUT_ALBATROSS:
    case HOLEOUT_EAGLE:
    case HOLEOUT_ACE:
      parameter = 1, motion = 0;
      break;
    case HOLEOUT_BIRDIE:
      parameter = 1, motion = 1;
      break;
    case HOLEOUT_WON:
      parameter = 2, motion = 0;
      break;
    case HOLEOUT_LOST:
      parameter = 2, motion = 1;
      break;
    default:
      break;
  }
  if (!m_pChara) return;
  m_pChara->m_nActionParam = parameter;
  m_pChara->m_nActionWord2 = 0;
  m_pChara->SetMotion(motion, 0);
}

void CGameMain::StepTrainingMenu() {
  if (m_nStepFrame < 15) return;
  if (m_pInpaneMgr && !m_pInpaneMgr->IsTrainingShotClosed()) {
    // While the menu is open the count is held at 0, unless the replay check takes the frame, so
    // the wait below starts afresh when the menu closes.
    if (!CheckReplayButton()) m_nWork = 0;
    return;
  }
  // Without a pane manager the result counts as 3, which ends the hole instead of leaving the step
  // waiting.
  const int r = m_pInpaneMgr ? m_pInpaneMgr->GetTrainingShotResult() : 3;
  // For results 2 and 3 the display mode is reset once, on the pass that finds m_nWork at 0. The
  // count goes on rising, but the step cannot leave before m_nMainSet is 1.
  if (r == 2 || r == 3) {
    if (m_nWork == 0 && m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
    ++m_nWork;
    if (m_pInpaneMgr && m_pInpaneMgr->m_nMainSet != 1) return;
  } else {
    ++m_nWork;
  }
  if (m_nWork < 4) return;
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  const bool holed = player.m_ucHoledOut != 0;
  // Result 0 plays on only with the ball still out; with a holed ball it drops to the last branch
  // and ends the hole.
  if (r == 0 && !holed) {
    SetFreezeFlags(true);
    RequestStep(STEP_SHOT_END);
  } else if (r == 1) {
    SetFreezeFlags(true);
    m_pDropPoint->ClearDrop();
    // Result 1 takes the shot back. The holed state was saved in a local above, so ReturnBall
    // learns what it was before the shot is undone and the flag cleared.
    ReturnBall(holed);
    player.SetGauge(player.m_fGaugeBefore);
    player.SetHoledOut(0);
    RequestStep(STEP_AIM_SETUP);
  } else if (r == 2) {
    SetFreezeFlags(true);
    RequestStep(STEP_SHOT_SETUP);
  } else {
    if (m_pFade) m_pFade->Start(1, 60, 0, 0);
    RequestStep(STEP_HOLE_END);
  }
}

void CGameMain::StepHoleOut() {
  CheckNewStar();
  m_nShotMessage = HoleOutMessage();
  // The qualified call runs CModelNode's own SetMode, whatever CCharacter declares under that
  // name.
  if (m_pChara) m_pChara->CModelNode::SetMode(2);
  if (m_pClub)
    for (CModelNode* model : m_pClub->m_apModel)
      if (model) model->SetMode(2);
  m_nWork = 0;
  if (m_pInpaneMgr) {
    m_pInpaneMgr->ShowTotal(true);
    m_pInpaneMgr->SetDispMode(3);
    m_pInpaneMgr->SetResultMessage(m_nShotMessage);
    m_pInpaneMgr->ShowRemain(!HasPenalty() && !m_bGiveUp);
  }
  CRoundState& round = g_pGameState->m_Round;
  // Booking happens once: when the step is entered again with the flag still set, only the message
  // and the panes are refreshed.
  if (!m_bResultBooked) {
    CPlayerState* players = g_pGameState->m_aPlayer;
    CPlayerState& player = players[m_nActivePlayer];
    const int hole = round.m_ucHole;
    if (!IsMatchMode()) {
      player.m_sTotal = GetTotalToPar(m_nActivePlayer);
      if (m_pInpaneMgr) m_pInpaneMgr->SnapshotPlayerField(m_nActivePlayer);
    }
    const int team = static_cast<int>(round.m_dwCurTeam);
    if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_BESTBALL) {
      const int t = player.m_aucByte328[0];  // the player's team
      // A player still out counts one stroke more than taken, the lowest score still possible: 3
      // strokes without holing count as 4.
      auto value = [&](int p) { return players[p].m_asStrokes[hole] + (players[p].m_ucHoledOut ? 0 : 1); };
      const int mine = value(m_nActivePlayer);
      bool book = true;
      if (player.m_ucHoledOut) {
        // Say the active player holed in 4. A partner still out after 3 strokes counts 4 and is
        // picked up; one after 2 strokes counts 3, could still do better, and so holds back the
        // team's booking.
        for (int p = 0; p < round.m_ucPlayerCount; ++p) {
          if (p == m_nActivePlayer || players[p].m_aucByte328[0] != t || players[p].m_ucHoledOut) continue;
          if (value(p) >= mine)
            players[p].m_ucHoledOut = 1;  // cannot beat the holed score: picked up
          else
            book = false;
        }
      }
      if (book) {
        round.m_adwTeamHoleResult[t][hole] = static_cast<std::uint32_t>(mine);
        round.m_adwTeamScore[t] = static_cast<std::uint32_t>(GetTeamToPar(t));
        round.m_aucTeamHoled[t] = 1;
      }
    } else if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_FOURSOME) {
      round.m_adwTeamHoleResult[team][hole] = static_cast<std::uint32_t>(player.m_asStrokes[hole]);
      round.m_adwTeamScore[team] = static_cast<std::uint32_t>(GetTeamToPar(team));
      round.m_aucTeamHoled[team] = 1;
    }
  }
  m_bResultBooked = true;
  RequestStep(STEP_HOLE_OUT_SHOW);
}

void CGameMain::StepHoleOutShow() {
  if (CheckReplayButton()) {
    if (m_pInpaneMgr) m_pInpaneMgr->ShowTotal(false);
    return;
  }
  if (m_nWork < 4) ++m_nWork;  // the round's sound plays the hole-out comment at 4
  if (m_nStepFrame < 90) return;
  if (m_pInpaneMgr) m_pInpaneMgr->ShowRemain(false);
  // This must come before the camera and club code below, which read the m_nActionParam and
  // m_nMotion it leaves on the golfer.
  PlayHoleOutMotion();
  if (m_pChara) {
    m_pChara->m_nAction = 9;
    m_pChara->m_Frame.m_nState = CFrameCounter::kPlaying;
    if (m_pCameraMgr) {
      const std::int32_t values[4] = {m_pChara->GetModelId(), m_pChara->m_nActionParam, m_pChara->m_nMotion,
                                      0};
      // The camera gets its numbers before it becomes the current one, so it starts with this
      // golfer's motion.
      if (auto* camera = static_cast<CCamMotion*>(m_pCameraMgr->GetCamera(kReactionCamera)))
        camera->SetMotionNumbers(values);
      m_pCameraMgr->SetCamera(kReactionCamera);
    }
    if (m_pClub) m_pClub->SetVisible(ClubInReaction(m_pChara->GetModelId(), m_pChara->m_nMotion) ? 1 : 0);
  }
  RequestStep(STEP_HOLE_OUT_WAIT);
}

void CGameMain::StepHoleOutWait() {
  if (CheckReplayButton()) {
    if (m_pInpaneMgr) m_pInpaneMgr->ShowTotal(false);
    return;
  }
  // A count of exactly 1 skips the wait. Otherwise both panes must be done and 300 frames must
  // have passed; a missing pane manager counts as done.
  if (GetPadButtonFrames(kButtonSkip) != 1) {
    const bool idle = !m_pInpaneMgr || (m_pInpaneMgr->IsResultIdle() && m_pInpaneMgr->IsRemainDone());
    if (!idle || m_nStepFrame < 300) return;
  }
  CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  bool allHoled = true;
  for (int p = 0; p < round.m_ucPlayerCount; ++p)
    allHoled = allHoled && g_pGameState->m_aPlayer[p].m_ucHoledOut;
  const int mode = round.m_nGameMode;
  // With standing 0 the board waits until everybody has holed, with 1 only until this player has,
  // and any other standing opens it at once.
  auto byStanding = [&] {
    switch (player.m_ucMatchStanding) {
      case 0:
        return allHoled ? STEP_SCORE_BOARD : STEP_PLAYER_CHANGE;
      case 1:
        return player.m_ucHoledOut ? STEP_SCORE_BOARD : STEP_PLAYER_CHANGE;
      default:
        return STEP_SCORE_BOARD;
    }
  };
  int next;
  if (round.m_nPlayStyle == 0) {
    if (mode == GAMEMODE_REPLAY) {
      if (m_pFade) m_pFade->Start(1, 60, 0, 0);
      RequestStep(STEP_HOLE_END);
      return;
    }
    next = IsMatchMode() ? byStanding() : allHoled ? STEP_SCORE_BOARD : STEP_AIM_SETUP;
  } else if (mode == GAMEMODE_MATCH) {
    next = byStanding();
  } else if (mode == GAMEMODE_FOURSOME) {
    next = round.AreTeamFlagsSet() ? STEP_SCORE_BOARD : STEP_PLAYER_CHANGE;
  } else if (mode == GAMEMODE_SUDDENDEATH || mode == GAMEMODE_SKINS) {
    next = m_bHoleDecided || allHoled ? STEP_SCORE_BOARD : STEP_PLAYER_CHANGE;
  } else {
    next = allHoled ? STEP_SCORE_BOARD : STEP_PLAYER_CHANGE;
  }
  if (m_pInpaneMgr) {
    m_pInpaneMgr->SetDispMode(3);
    m_pInpaneMgr->ShowTotal(false);
  }
  RequestStep(next);
  if (next == STEP_SCORE_BOARD) {
    // The flag keeps ScoreHole from running twice for one hole if this step is reached again.
    if (!round.m_ucHoleScored) ScoreHole();
    round.m_ucHoleScored = 1;
    if (m_pInpaneMgr)
      m_pInpaneMgr->SetDispMode(round.m_nGameMode == GAMEMODE_TOURNAMENT && !m_bNewStar ? 8 : 7);
  } else {
    // The turn passes on: this undoes the action and frame state that StepHoleOutShow gave the
    // golfer, and tells the current camera that it is done.
    if (m_pChara) {
      m_pChara->m_nAction = 0;
      m_pChara->m_Frame.m_nState = CFrameCounter::kHeld;
    }
    if (CGameCamera* camera = m_pCameraMgr ? static_cast<CGameCamera*>(m_pCameraMgr->m_pCamera) : nullptr)
      camera->SetDone(true);
  }
}
