// The end of a stroke: it is counted with its penalty, the ball goes back or to its drop point, the
// round statistics take it, and the round decides who plays next or whether the hole is over.
#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Tee/Tee.h"
#include "GameSystem/GameSystem.h"
#include "Lib/HiG/FrameCounter.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Settles a stroke after the ball has come to rest. StepShotEnd drives the work: it counts the
// stroke and a penalty through AddShotStroke, lets ReturnBall move the ball, copies the result to
// a foursome's team, records statistics, and only then asks IsHoleDecided and picks the next step.
// The order matters because the methods share the round and the current player: the statistics
// read the stroke count and ball place left by the earlier calls, and they need the player's
// counting flag still set.
constexpr std::int16_t kEliminated = -1;  // 65535: out of the play-off

float Dist3(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Attributes 16 and 17 are the ones SimulateShot treats as holed, so a tee shot that goes in
// counts here too.
bool OnFairwayOrGreen(int attribute) {
  return (attribute >= 2 && attribute <= 6) || attribute == 16 || attribute == 17;
}

}  // namespace

// StepShotEnd calls this twice for a penalty, so it must leave the counting flag alone. In play
// style 1 a foursome shares the stroke with the team and five listed modes add it to the player;
// another mode there adds nothing.
void CGameMain::AddShotStroke() {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  if (!player.m_ucCounting) return;
  const int mode = round.m_nGameMode;
  if (round.m_nPlayStyle == 1) {
    if (mode == GAMEMODE_FOURSOME)
      round.ShareTeamStroke();
    else if (mode == GAMEMODE_STROKE || mode == GAMEMODE_MATCH || mode == GAMEMODE_BESTBALL ||
             mode == GAMEMODE_SUDDENDEATH || mode == GAMEMODE_SKINS)
      player.AddStroke(round.m_ucHole);
  } else if (mode == GAMEMODE_STROKE || mode >= GAMEMODE_TOURNAMENT) {
    player.AddStroke(round.m_ucHole);
  }
}

// With removeStroke the player's last stroke is taken back first; StepShotEnd passes false because
// a penalty keeps its strokes. The course is told at the end, once ball and player agree on the
// new place.
void CGameMain::ReturnBall(bool removeStroke) {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  if (removeStroke) player.RemoveStroke(round.m_ucHole);
  // The drop point is used only while no replay kind is set, which is why StepShotEnd clears the
  // kind beforehand. Without a drop the ball returns to its start, with the tee state
  // PrepareGolfer kept.
  if (round.m_ucReplayKind == 0 && m_pDropPoint && m_pDropPoint->HasDrop()) {
    if (m_pBall) m_pBall->SetPosition(m_pDropPoint->m_vDrop);
    player.m_vBallPos = m_pDropPoint->m_vDrop;
    player.SetAttribute(m_pDropPoint->m_nDropSurface);
  } else {
    // Back to where the shot was played from.
    player.m_ucOnTee = player.m_ucByte309;
    if (m_pBall) {
      const BallInfo& info = m_pBall->m_Info;
      m_pBall->SetPosition(info.m_vStart);
      m_pBall->m_mOrientation = info.m_mStartOrientation;
      m_pBall->m_nSurfaceAttribute = info.m_nStartAttribute;
      m_pBall->m_bTeedUp = player.m_ucOnTee;
      player.m_vBallPos = info.m_vStart;
      player.m_mBall = info.m_mStartOrientation;
      player.SetAttribute(info.m_nStartAttribute);
    }
  }
  TellCourseTheBall();
}

// Works on a copy of the player's record and stores it at the end, so an early return changes
// nothing. By now the stroke count includes this stroke and its penalty, and a ball returned by
// ReturnBall is measured at its new place.
void CGameMain::RecordShotStats() {
  const CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  if (round.m_ucCourse >= 7 || !player.m_ucCounting || round.m_nPlayStyle != 0 ||
      (round.m_nGameMode != GAMEMODE_STROKE && round.m_nGameMode != GAMEMODE_TOURNAMENT))
    return;
  CourseRecord stats = player.GetStats();
  const Vector4 start = m_pBall ? m_pBall->m_Info.m_vStart : player.m_vShotStart;
  const int startAttribute = m_pBall ? m_pBall->m_Info.m_nStartAttribute : player.m_nShotStartAttribute;
  const Vector4 ball = player.m_vBallPos;
  const Vector4 cup = m_pCourse ? m_pCourse->GetPinPosition() : Vector4{0, 0, 0, 1};
  const int stop = player.m_nAttribute;
  const int strokes = player.GetCurrentHoleStrokes();
  const int par = g_pGameState->GetCurrentHoleInfo()->GetPar();
  // The tee shot: the on-the-tee byte was kept at the swing.
  if (player.m_ucByte309) {
    // Tee shot length is measured over the ground, without height, unlike the distances below,
    // which include it.
    const float dx = ball.x - start.x, dz = ball.z - start.z;
    stats.m_afStat[0] = std::max(stats.m_afStat[0], std::sqrt(dx * dx + dz * dz));
    if (OnFairwayOrGreen(stop)) ++stats.m_anStatSum[0];
  }
  if (startAttribute != 2 && stop == 2) {
    ++stats.m_nCount4;
    // Reaching the green with two strokes left for par: on a par 4 that means at most 2 strokes,
    // penalty included.
    if (strokes <= par - 2) ++stats.m_anStatSum[1];
    // Nothing kept yet reads 0, which is no nearest distance.
    const float d = Dist3(cup, ball);
    if (stats.m_afStat[1] == 0.0f || d < stats.m_afStat[1]) stats.m_afStat[1] = d;
  }
  const bool holed = player.m_ucHoledOut != 0;
  // A stroke that ends in giving up is kept out of the longest holed distances. Shots holed from
  // the green and from elsewhere have separate maxima.
  if (!m_bGiveUp && holed) {
    const float d = Dist3(start, ball);
    if (startAttribute == 2) {
      stats.m_afStat[2] = std::max(stats.m_afStat[2], d);
    } else {
      stats.m_afStat[3] = std::max(stats.m_afStat[3], d);
      ++stats.m_anStatSum[2];
    }
  }
  if (round.m_nClub != 13) {
    ++stats.m_anStatSum[3];
    if (round.m_nAccuracyClass == 0) ++stats.m_anStatSum[4];
  }
  if (holed) {
    if (strokes == 1) {
      ++stats.m_anStatSum[5];
    } else {
      const int d = strokes - par;
      // Par 4 holed in 3 gives d = -1 and slot 8; the range fills slots 6 to 11. A hole in one was
      // taken by the branch above and is not counted again here, and results outside the range are
      // not counted.
      if (d >= -3 && d <= 2) ++stats.m_anStatSum[9 + d];  // albatross (-3) to double bogey (+2)
    }
  }
  player.SetStats(stats);
}

// Tells whether the hole can end before everyone has holed out. It covers sudden death and skins
// in play style 1 and answers false otherwise; for a decided skins hole it also stores the winner
// in the round.
bool CGameMain::IsHoleDecided() {
  CRoundState& round = g_pGameState->m_Round;
  if (round.m_nPlayStyle != 1) return false;
  const int count = round.m_ucPlayerCount;
  const int hole = round.m_ucHole;
  const CPlayerState* players = g_pGameState->m_aPlayer;
  // The lowest score the player can still finish with: the strokes made if holed, otherwise one
  // more.
  auto value = [&](int p) { return players[p].m_asStrokes[hole] + (players[p].m_ucHoledOut ? 0 : 1); };
  if (round.m_nGameMode == GAMEMODE_SUDDENDEATH) {
    const int cap = 3 * g_pGameState->GetCurrentHoleInfo()->GetPar();
    int open = 0, last = -1;
    for (int p = 0; p < count; ++p)
      if (players[p].m_asResult[0] != kEliminated && !players[p].m_ucHoledOut) {
        ++open;
        last = p;
      }
    if (open != 1) return false;
    // The last open player is beaten when each remaining rival's capped score is strictly lower.
    // With rivals in at 4, a player with 3 strokes can still tie (4), but after a fourth miss the
    // best is 5 and the hole is decided.
    const int mine = std::min(value(last), cap);
    for (int p = 0; p < count; ++p)
      if (p != last && players[p].m_asResult[0] != kEliminated && std::min(value(p), cap) >= mine)
        return false;
    return true;
  }
  if (round.m_nGameMode == GAMEMODE_SKINS) {
    // The skin is settled once everyone on the lowest reachable score has holed out. A in with 4
    // and B unholed after 3 both read 4, so play goes on; if B misses again B reads 5 and A wins.
    // A tie stores -1.
    int m = 0x7FFFFFFF;
    for (int p = 0; p < count; ++p) m = std::min(m, value(p));
    int winners = 0, winner = -1;
    for (int p = 0; p < count; ++p) {
      if (value(p) != m) continue;
      if (!players[p].m_ucHoledOut) return false;  // someone can still tie or win
      ++winners;
      winner = p;
    }
    round.m_nSkinsWinner = winners == 1 ? winner : -1;
    return true;
  }
  return false;
}

// Turns a finished shot into scores, team state and the next step request. Reordering its parts
// changes what the later ones read.
void CGameMain::StepShotEnd() {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  if (m_pBall) m_pBall->SetPosition(m_pBall->m_vPosition);
  if (m_pTee) m_pTee->m_Model.Detach();
  // A replayed shot has had its item checks; the kind goes before the ball is placed, so that a
  // penalty puts it at its drop point again.
  const bool replayed = round.m_ucReplayKind != 0;
  round.m_ucReplayKind = 0;
  AddShotStroke();
  // The penalty is a second stroke on top of the one played. After giving up the ball stays where
  // it is.
  if (HasPenalty()) {
    AddShotStroke();
    if (!m_bGiveUp) ReturnBall(false);
  }
  // Done after a penalty has moved the ball, because SetupShotLie places the next team member from
  // these team values, including the holed flag.
  if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_FOURSOME && m_pBall) {
    round.SetTeamBallPosition(m_pBall->m_vPosition);
    round.m_amTeamBall[round.m_dwCurTeam] = m_pBall->m_mOrientation;
    round.SetTeamValue(static_cast<std::uint32_t>(player.m_nAttribute));
    round.SetTeamFlag(player.m_ucHoledOut);
  }
  if (m_pBall) player.m_fPinDistance = DistXZ(m_pBall->m_vPosition);
  if (!replayed) CheckItemExp(2);
  RecordShotStats();
  // Cleared only after the statistics, since both they and AddShotStroke do nothing without this
  // flag. SetupShotLie sets it again for the next shot.
  player.m_ucCounting = 0;
  const int hole = round.m_ucHole;
  // Each stroke's outcome in the log: a played round can be compared with another and followed.
  if (m_pBall) {
    const Vector4& at = m_pBall->m_vPosition;
    AppLog("round: player %d, hole %d, stroke %d rests at (%.3f, %.3f, %.3f), %.3f from the pin%s%s\n",
           static_cast<int>(round.m_cCurPlayer), hole + 1, player.m_asStrokes[hole], at.x, at.y, at.z,
           player.m_fPinDistance, player.m_ucHoledOut ? ", holed" : "", m_bGiveUp ? ", given up" : "");
  }
  // Giving up scores three times par, 12 on a par 4, and trims the putts so they cannot exceed
  // that. It comes after the statistics, which therefore never see this forced score, and before
  // the decision below, which must.
  if (m_bGiveUp) {
    const int limit = 3 * g_pGameState->GetCurrentHoleInfo()->GetPar();
    player.SetHoledOut(1);
    player.m_asStrokes[hole] = static_cast<std::int16_t>(limit);
    if (player.m_asPutts[hole] > limit) player.m_asPutts[hole] = static_cast<std::int16_t>(limit);
  }
  // Once true the flag stays until ClearShotFlags resets it, so a decided hole is not judged
  // again.
  if (!m_bHoleDecided) m_bHoleDecided = IsHoleDecided();
  if (player.m_ucHoledOut || m_bHoleDecided) {
    RequestStep(STEP_HOLE_OUT);
    return;
  }
  if (m_pChara) m_pChara->m_Frame.m_nState = CFrameCounter::kHeld;
  const int mode = round.m_nGameMode;
  // Stays -1 when this stroke leads to no step, in which case no step is requested below.
  int next = -1;
  if (round.m_nPlayStyle == 0) {
    // Standing 0 or 1 passes play on, 2 ends the hole, and a higher value requests no step. Match
    // play below follows the same rule.
    if (mode == GAMEMODE_SURVIVAL || mode == GAMEMODE_FINAL_TOURNAMENT) {
      next = player.m_ucMatchStanding <= 1   ? STEP_PLAYER_CHANGE
             : player.m_ucMatchStanding == 2 ? STEP_HOLE_OUT
                                             : -1;
    } else if (mode == GAMEMODE_REPLAY) {
      // With 3 recorded strokes, the third one ends the replay here; after the first two the same
      // player aims again.
      if (m_nReplayStrokes <= player.m_asStrokes[hole]) {
        // The recorded hole is over: the round leaves without a hole end.
        if (m_pFade) m_pFade->Start(1, 60, 0, 0);
        m_nExitScene = SCENE_MAIN_MENU;
      } else {
        next = STEP_AIM_SETUP;
      }
    } else {
      next = STEP_AIM_SETUP;
    }
  } else if (mode == GAMEMODE_MATCH) {
    next = player.m_ucMatchStanding <= 1   ? STEP_PLAYER_CHANGE
           : player.m_ucMatchStanding == 2 ? STEP_HOLE_OUT
                                           : -1;
  } else {
    next = STEP_PLAYER_CHANGE;
  }
  if (next < 0) return;
  RequestStep(next);
  // Freezing applies only when another shot follows, not when the hole ends.
  if (next == STEP_AIM_SETUP || next == STEP_PLAYER_CHANGE) SetFreezeFlags(true);
}
