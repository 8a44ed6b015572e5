// From the impact to the end of the stroke: the swing launches the recorded flight at the golfer's
// impact frame, the flight plays out with its messages and the golfer reacts at rest.
#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CamMotion.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Tee/Tee.h"
#include "GameSystem/PadQuery.h"
#include "Lib/HiG/FrameCounter.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Carries a stroke from the golfer's impact to what follows the ball coming to rest. StepSwing
// waits for the impact and calls LaunchShot, which sets the ball moving, charges the gauge and
// decides whether this is a power shot. StepFlight follows the ball until it stops, stores the lie
// in the player's record and picks the message. StepBallStop then waits for the camera or the
// golfer's reaction and chooses the next step. The steps hand over through RequestStep and share
// the penalty flags, and LaunchShot zeroes the m_nSubStep that StepFlight counts with.
constexpr int kButtonSkip = 5;
constexpr int kFlightVoiceTicks = 45;
constexpr int kPowerMessageTicks = 30;
constexpr int kCameraDoneTicks = 15;
constexpr int kReactionCamera = 34;
constexpr float kPi = 3.14159265f;

// Returns null without a manager or a current camera, so callers must test the result. The cast
// relies on the current camera being a CGameCamera.
CGameCamera* CurrentCamera(GameCameraMgr* mgr) {
  return mgr ? static_cast<CGameCamera*>(mgr->m_pCamera) : nullptr;
}

// Camera 34 given the golfer's motion numbers and made current.
void ShowReaction(GameCameraMgr* mgr, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  if (!mgr) return;
  // The motion numbers are set before the camera becomes current, so its first frame already has
  // them.
  if (auto* camera = static_cast<CCamMotion*>(mgr->GetCamera(kReactionCamera))) {
    const std::int32_t values[4] = {a, b, c, d};
    camera->SetMotionNumbers(values);
  }
  mgr->SetCamera(kReactionCamera);
}

}  // namespace

// Fills out, which must have room for two entries, and returns how many are valid. Club 13 writes
// only the first, so the caller must not read past the returned count.
int GameMain_ImpactRumble(int club, int grade, PadRumble out[2]) {
  if (club == 13) {
    out[0] = {250.0f, 255, 1};
    return 1;
  }
  // Both duration and strength grow from row to row; each row holds one request per motor.
  static const PadRumble kByGrade[4][2] = {
      {{1000.0f, 100, 16}, {500.0f, 100, 1}},
      {{1200.0f, 140, 16}, {600.0f, 140, 1}},
      {{1600.0f, 180, 16}, {800.0f, 180, 1}},
      {{2000.0f, 255, 16}, {2000.0f, 255, 1}},
  };
  // Any grade outside 0 to 2 takes the strongest row, so -1 and 4 both give row 3.
  const int row = grade >= 0 && grade <= 2 ? grade : 3;
  out[0] = kByGrade[row][0];
  out[1] = kByGrade[row][1];
  return 2;
}

// The cost is a factor, built from the four items and the shot kind, times a base cost for the
// grade. Items 16, 69 and 85 in the first three slots with grade 2 and shot kind 0 give 1 + 0.2 +
// 0.2 + 0.5 = 1.9, and 1.9 * 0.6 = 1.14.
float GameMain_GaugeCost(const std::int16_t items[4], int grade, int shotKind) {
  float f = 1.0f;
  if (items[0] == 28) f = 1.2f;
  if (items[0] == 16) f += 0.2f;
  if (items[0] == 12 && grade != 0) f += 0.05f;
  if (items[0] == 37) f -= 0.2f;
  if (items[1] == 69) f += 0.2f;
  // Slots 2 and 3 add up: 86 in both takes a plain factor of 1 down to 0. 87 counts only in slot 2
  // and 88 only in slot 3.
  if (items[2] == 85) f += 0.5f;
  if (items[2] == 86) f -= 0.5f;
  if (items[2] == 87) f -= 0.3f;
  if (items[3] == 85) f += 0.5f;
  if (items[3] == 86) f -= 0.5f;
  if (items[3] == 88) f -= 0.3f;
  if (shotKind == 1) f += 0.5f;
  static const float kCost[5] = {0.1f, 0.3f, 0.6f, 1.2f, 1.8f};
  // Shot kind 3 and grades outside the table pay the lowest cost. Shot kind 3 with grade 4 and no
  // items costs 0.1, not 1.8.
  const int k = shotKind == 3 || grade < 0 || grade > 4 ? 0 : grade;
  return f * kCost[k];
}

// All conditions must hold together; a power ratio of exactly 0.95 is enough, and a missing ball
// does not count against the shot. LaunchShot stores the answer because StepFlight later
// overwrites the attribute tested here.
bool CGameMain::IsPowerShot() const {
  const CRoundState& round = g_pGameState->m_Round;
  const int attribute = round.GetCurrentPlayer().m_nAttribute;
  const bool lie = attribute == 1 || (attribute >= 4 && attribute <= 6);
  return round.m_nClub >= 0 && round.m_nClub <= 2 && round.m_nAccuracyClass == 0 &&
         round.m_Shot.m_fPowerRatio >= 0.95f && lie && !(m_pBall && m_pBall->IsStopFlagged());
}

void CGameMain::ConsumeGauge() {
  const CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  // Must be saved before SetGauge below replaces the value.
  player.m_fGaugeBefore = player.GetGauge();
  float gauge =
      player.GetGauge() - GameMain_GaugeCost(player.m_asItem, round.m_nAccuracyClass, round.m_nClubKind);
  if (gauge < 0.0f) gauge = 0.0f;
  // The cost can be negative: item 37 with 86 in both slots 2 and 3 gives a factor of -0.2, which
  // raises the gauge, so the upper bound is needed as well as the lower.
  if (gauge >= 100.0f) gauge = 100.0f;
  player.SetGauge(gauge);
}

// Phase 0 is after the swing, 1 after the ball stops and 2 at the end of the hole, which requires
// a holed ball. Players with a negative pad number gain nothing.
void CGameMain::CheckItemExp(int phase) {
  CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  if (!m_bItemChecks || player.m_sPad < 0) return;
  if (phase == 2 && !player.m_ucHoledOut) return;
  for (int slot = 0; slot < 4; ++slot) {
    const bool gained = phase == 0   ? player.TryGainItemExpAfterSwing(slot)
                        : phase == 1 ? player.TryGainItemExpAfterStop(slot)
                                     : player.TryGainItemExpAtHoleEnd(slot);
    if (gained && m_pInpaneMgr) m_pInpaneMgr->AddItem(slot);
  }
}

// Launches the ball from the stored shot values. With first false, the item check, the catch-up
// and the copy of the on-the-tee byte are left out.
void CGameMain::LaunchShot(bool first) {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  if (m_pChara) {
    // Cleared so that the next StepSwing waits for a new impact.
    m_pChara->m_bImpact = 0;
    // A putt barely struck stops the golfer at the impact.
    if (round.m_nClubKind == 3 && round.m_Shot.m_fPowerRatio < 0.1f) {
      m_pChara->m_Frame.m_fEnd = m_pChara->GetImpactFrame(-1);
      m_pChara->m_Frame.m_nState = CFrameCounter::kHeld;
    }
  }
  // Has to come before the catch-up below, whose updates move the ball along this shot.
  if (m_pBall) m_pBall->SetShot(m_vShotVelocity, m_fShotBackSpin, m_fShotBounce, m_fShotSideSpin, false);
  // The aim angle is in radians and the tee is given degrees: pi / 2 becomes 90.
  if (m_pTee) m_pTee->Launch(round.m_Shot.m_fAimAngle * 180.0f / kPi);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(2);
  if (first && round.m_ucReplayKind == 0) CheckItemExp(0);
  ConsumeGauge();
  m_bPowerShot = IsPowerShot();
  m_nSubStep = 0;
  if (IRoundSound* sound = GetRoundSound()) sound->PlaySwingShout();
  if (first) {
    // The ball goes as far along as the golfer's swing already is.
    if (m_pChara && m_pBall) {
      const int ticks = GameMain_CatchUpTicks(m_pChara->m_Frame.m_fCurrent, m_pChara->GetImpactFrame(-1));
      for (int i = 0; i < ticks; ++i) m_pBall->Update();
    }
    player.m_ucByte309 = player.m_ucOnTee;  // the on-the-tee byte's copy
  }
  // Cleared only after the copy above, which goes on telling whether this stroke began on the tee.
  player.m_ucOnTee = 0;
  if (m_pBall) m_pBall->m_bTeedUp = 0;
}

// Whole frames the swing is past the impact: 32.7 against 30 gives 2. At or before the impact the
// result is 0.
int GameMain_CatchUpTicks(float current, float impact) {
  const int n = static_cast<int>(current - impact);
  return n > 0 ? n : 0;
}

void CGameMain::StepSwing() {
  // Nothing until the swing reaches the impact; a round without a golfer launches at once.
  if (m_pChara && !m_pChara->m_bImpact) return;
  const CRoundState& round = g_pGameState->m_Round;
  // A player with a negative pad number gets no rumble.
  if (round.GetCurrentPlayer().m_sPad >= 0) {
    PadRumble rumble[2];
    const int n = GameMain_ImpactRumble(round.m_nClub, round.m_nAccuracyClass, rumble);
    for (int i = 0; i < n; ++i)
      AddPadRequest(rumble[i].m_fTimeMs, rumble[i].m_ucStrength, rumble[i].m_nMotor);
  }
  LaunchShot(true);
  RequestStep(STEP_FLIGHT);
}

// Returns early in each frame until the ball has stopped. What follows the state test runs once
// per stroke, since both ways through it request another step.
void CGameMain::StepFlight() {
  if (CheckReplayButton()) return;
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  // The count passes 45 only once, so one comment is played: with a frame step of 2 it goes from
  // 44 to 46 and this block is then closed. The power message is set from 30 on.
  if (!m_bFlightSkipped && m_nSubStep < kFlightVoiceTicks) {
    m_nSubStep += GetFrameStep();
    if (m_bPowerShot && m_nSubStep >= kPowerMessageTicks && m_pInpaneMgr)
      m_pInpaneMgr->SetResultMessage(SHOTMSG_POWER);
    // A skipped flight is not commented: the count stops with the skip.
    IRoundSound* sound = GetRoundSound();
    if (m_nSubStep >= kFlightVoiceTicks && sound) {
      if (m_bPowerShot)
        sound->PlayPowerShotComment();
      else
        sound->PlayFlightComment();
    }
  }
  // SkipReplay can refuse, and then the flight goes on as before. After a skip the stop is handled
  // from the next call on.
  if (GetPadButtonFrames(kButtonSkip) == 1 && m_pBall && m_pBall->SkipReplay()) {
    m_bFlightSkipped = true;
    if (m_pInpaneMgr) m_pInpaneMgr->SetResultMessage(-1);
    if (m_pChara) {
      m_pChara->m_nAction = 7;
      m_pChara->m_Frame.m_fCurrent = m_pChara->m_Frame.m_fEnd;
    }
    if (m_pCameraMgr) m_pCameraMgr->RequestSkip();
    return;
  }
  if (!m_pBall) return;
  player.m_fPinDistance = DistXZ(m_pBall->m_vPosition);
  if (m_pBall->m_nState != BALL_STOPPED) {
    // Kept as a flag because the ball's state is not looked at again for water once it has
    // stopped.
    if (m_pBall->m_bInWater) m_bWaterHazard = true;
    return;
  }
  // The next stroke and a training ball swap both start from this record, so it must hold the
  // resting place.
  player.m_vBallPos = m_pBall->m_vPosition;
  player.m_mBall = m_pBall->m_mOrientation;
  const int stop = m_pBall->m_Info.m_nResultAttribute;
  player.SetAttribute(stop);
  TellCourseTheBall();
  if (round.m_nPlayStyle == 0 && round.m_nGameMode == GAMEMODE_MISSION) {
    // The mission try is judged by its own step.
    m_bReplayAllowed = true;
    if (CShotInput* input = m_pShotInputMgr ? m_pShotInputMgr->GetActive() : nullptr)
      input->SetEnabled(false);
    SetPadVibration(0);
    JudgeMissionTry();
    RequestStep(STEP_MISSION_TRY);
    return;
  }
  m_nShotMessage = -1;
  // The order decides which single message is shown: the cup beats everything, then out of bounds,
  // water and unplayable. A ball both out of bounds and in water is reported as out of bounds.
  if (stop == 16 || stop == 17) {
    ClearPenalties();  // a ball in the cup is holed whatever it crossed
  } else if (m_bOutOfBounds || (m_pBall->m_Info.m_usResultFlags & BALLRESULT_OB)) {
    m_bOutOfBounds = true;
    m_nShotMessage = SHOTMSG_OB;
  } else if (m_bWaterHazard) {
    m_nShotMessage = SHOTMSG_WATER;
  } else if (m_bUnplayable) {
    m_nShotMessage = SHOTMSG_UNPLAYABLE;
  } else if (m_pInpaneMgr) {
    m_pInpaneMgr->SetDispMode(3);
  }
  if (m_nShotMessage >= 0 && m_pInpaneMgr) m_pInpaneMgr->SetResultMessage(m_nShotMessage);
  if (m_pInpaneMgr) m_pInpaneMgr->ShowRemain(!HasPenalty());
  m_bReplayAllowed = true;
  RequestStep(STEP_BALL_STOP);
  if (m_bItemChecks && round.m_ucReplayKind == 0) {
    player.SavePreviousShot();
    CheckItemExp(1);
  }
}

// Waits at least 8 frames, then leaves by the first case that applies: a holed ball at once, a
// camera done for more than 15 ticks, a penalty after 150 frames, anything else after 300.
void CGameMain::StepBallStop() {
  if (CheckReplayButton() || m_nStepFrame < 8) return;
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  CGameCamera* camera = CurrentCamera(m_pCameraMgr);
  bool done = false;
  if (camera && camera->IsDone()) {
    m_nWork += GetFrameStep();
    done = m_nWork > kCameraDoneTicks;
  }
  // The press ends the camera's move but restarts the count, so the finished view still stands for
  // a moment before the step goes on.
  if (GetPadButtonFrames(kButtonSkip) == 1 && camera) {
    if (!camera->IsDone()) camera->SetDone(true);
    m_nWork = 0;
  }
  bool goOn = false;
  if (player.m_ucHoledOut && !m_bGiveUp) {
    ClearPenalties();
    goOn = true;
  } else if (done) {
    goOn = true;
  } else if (HasPenalty()) {
    // Camera 34 being current marks the reaction as already started; without that test the motion
    // would begin again every frame. From frame 45 to 150 it has about 105 frames to play.
    if (m_nStepFrame > 45 && !(m_pCameraMgr && m_pCameraMgr->IsCurrent(kReactionCamera))) {
      if (m_pChara) {
        m_pChara->m_nAction = 8;
        m_pChara->SetMotion(9, 0);
        m_pChara->m_Frame.m_fCurrent = 0.0f;
        m_pChara->m_Frame.m_nState = CFrameCounter::kPlaying;
      }
      if (m_pClub) m_pClub->SetVisible(0);
      if (IRoundSound* sound = GetRoundSound()) sound->PlayPenaltyShout();
      ShowReaction(m_pCameraMgr, 0, 0, 10, 0);
    }
    goOn = m_nStepFrame > 150;
  } else {
    // Here motion 10 itself is the mark that the reaction has started.
    if (m_pBall && m_pBall->m_Info.m_bInCup && m_pChara && m_pChara->m_nMotion != 10) {
      // The ball ran over the cup and stayed out.
      m_pChara->m_nAction = 8;
      m_pChara->SetMotion(10, 0);
      m_pChara->m_Frame.m_fCurrent = 0.0f;
      m_pChara->m_Frame.m_nState = CFrameCounter::kPlaying;
      ShowReaction(m_pCameraMgr, 0, 0, 10, 0);
    }
    goOn = m_nStepFrame > 300;
  }
  if (!goOn) return;
  const bool holed = player.m_ucHoledOut != 0;
  // Only an unholed ball goes to the training menu; a holed one takes the normal way out below.
  if (round.m_nPlayStyle == 0 &&
      (round.m_nGameMode == GAMEMODE_TRAINING || round.m_nGameMode == GAMEMODE_TESTPLAY) && !holed) {
    if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(10);
    RequestStep(STEP_TRAINING_MENU);
    return;
  }
  if (m_pInpaneMgr) m_pInpaneMgr->SetResultMessage(-1);
  RequestStep(STEP_SHOT_END);
}
