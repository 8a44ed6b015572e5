// Steps 25-28 of a mission: the try judged where the ball stopped, then the next try, the clear with
// its result window, or the retry question; the golfer's reaction with its voice, and the clock that
// runs while the player aims.
#include "Game/Ball/Ball.h"
#include "Game/Camera/CamMotion.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Character/Character.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/MissionRules.h"
#include "Game/GameMain/RoundSound.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Sound/RoundSoundRules.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "Lib/HiG/FrameCounter.h"

namespace {

// Takes a mission from a ball at rest to whatever follows. JudgeMissionTry books the try in the
// round state once, and StepMissionTry later reads the booked tries and asks for another aim, the
// end of the mission or the retry question. A decided mission also starts a golfer reaction, whose
// voice is loaded at once but played by the end or retry step. StepMissionEnd leads to
// StepMissionResult, while StepMissionRetry goes back to the shot set-up or out to the menu.
// TickMissionTime can fail the mission on time alone.
constexpr int kButtonSkip = 5;
constexpr int kReactionCamera = 34;
constexpr int kReactionBank = 11;
constexpr int kFirstFrames = 8;
constexpr int kSkipToFrame = 390;
constexpr int kJudgeAfter = 450;
constexpr int kRetryFrames = 8;
constexpr int kMissionOpenBit = 450;
constexpr int kGroupDoneBit = 440;
constexpr int kSceneMainMenu = 2;

// True only for a frame count of 1, so holding the button down does not act again.
bool Pressed(int button) { return GetPadButtonFrames(button) == 1; }

bool InMission() {
  const CRoundState& round = g_pGameState->m_Round;
  return round.m_nPlayStyle == 0 && round.m_nGameMode == GAMEMODE_MISSION;
}

// May be null, so each caller tests it before reading a rule or a limit.
const MissionRecord* CurrentMission() {
  return MasterData::EditMission(g_pGameState->m_Round.GetMissionId());
}

// Once per shot: the reaction voice the reaction put into its bank.
void PlayReactionVoiceOnce() {
  // The steps call this every frame; while a RoundSound exists, bit 0 lets only the first call
  // through until PlayMissionReaction clears it.
  RoundSound* sound = RoundSound::Current();
  if (sound && (sound->m_nReactionFlags & 1u)) return;
  if (sound) sound->m_nReactionFlags |= 1u;
  GameSe_Play(kReactionBank, 0, 0);
}

// Camera 34 plays the camera path of the golfer's reaction.
void ShowReaction(GameCameraMgr* mgr, const CCharacter* chara) {
  if (!mgr || !chara) return;
  // These are the golfer's numbers as they stand now, so PlayMissionReaction has to run first or
  // the camera gets those of the previous action.
  const std::int32_t values[4] = {chara->GetModelId(), chara->m_nActionParam, chara->m_nMotion,
                                  chara->m_nActionWord2};
  if (auto* camera = static_cast<CCamMotion*>(mgr->GetCamera(kReactionCamera)))
    camera->SetMotionNumbers(values);
  mgr->SetCamera(kReactionCamera);
}

}  // namespace

void CGameMain::JudgeMissionTry() {
  CRoundState& round = g_pGameState->m_Round;
  const MissionRecord* mission = CurrentMission();
  if (!mission) return;
  const CPlayerState& player = round.GetCurrentPlayer();
  const CShotInput* input = m_pShotInputMgr ? m_pShotInputMgr->GetActive() : nullptr;
  MissionTryFacts facts;
  facts.clubSetTwo = player.m_asItem[0] == 2;
  facts.grade = round.m_nAccuracyClass;
  facts.stopSurface = m_pBall ? m_pBall->m_Info.m_nResultAttribute : player.m_nAttribute;
  facts.power = input ? input->m_fPower : round.m_Shot.m_fPowerRatio;
  facts.distance = DistXZ(m_pBall ? m_pBall->m_vPosition : player.m_vBallPos);
  facts.verticalSpin = round.m_Shot.m_fTopSpin;
  const bool out = m_pBall && (m_pBall->m_Info.m_usResultFlags & BALLRESULT_OB);
  facts.outOrWater = out || m_bWaterHazard;
  const bool success = GameMain_MissionTrySucceeds(*mission, facts);
  // Keeps a repeated call from booking a second try or stroke; the message below is still set
  // again. On the second try n is 1: slot 1 takes the result and the state becomes 2, the count
  // StepMissionTry passes on.
  if (!m_bResultBooked) {
    const int n = round.GetMissionState();
    // Only slots 0 to 19 are written, while the count below goes on regardless.
    if (n >= 0 && n < 20) round.m_anTryResult[n] = success ? 1 : 0;
    round.SetMissionState(n + 1);
    AddShotStroke();
    m_bResultBooked = true;
  }
  m_nShotMessage = success ? 24 : 23;
  if (m_pInpaneMgr) {
    m_pInpaneMgr->SetMissionWinMessage(1);
    m_pInpaneMgr->SetResultMessage(m_nShotMessage);
    // A penalty keeps the view the shot was watched in.
    if (!facts.outOrWater) m_pInpaneMgr->SetDispMode(3);
  }
}

void CGameMain::StepMissionTry() {
  if (CheckReplayButton() || m_nStepFrame < kFirstFrames) return;
  if (Pressed(kButtonSkip)) {
    // Skipping only moves the clock forward: a press at frame 100 jumps to 390, one at 420 changes
    // nothing, and the outcome still waits until the frame passes 450.
    if (m_nStepFrame < kSkipToFrame) m_nStepFrame = kSkipToFrame;
    if (m_pCameraMgr && m_pCameraMgr->m_pCamera)
      static_cast<CGameCamera*>(m_pCameraMgr->m_pCamera)->SetDone(true);
    m_nWork = 0;
  }
  if (m_nStepFrame <= kJudgeAfter) return;
  CRoundState& round = g_pGameState->m_Round;
  const MissionRecord* mission = CurrentMission();
  if (!mission) return;
  if (m_pInpaneMgr) m_pInpaneMgr->SetResultMessage(-1);
  const int id = round.GetMissionId();
  // Works from the booked results alone, so JudgeMissionTry must have run for this try.
  switch (GameMain_MissionOutcome(round.m_anTryResult, round.GetMissionState(), mission->m_nTryMax,
                                  mission->m_nTryNum, mission->m_ucConsecutive != 0)) {
    case MISSION_NEXT_TRY:
      SetFreezeFlags(true);
      ReturnBall(false);
      RequestStep(STEP_AIM_SETUP);
      if (m_pInpaneMgr) {
        m_pInpaneMgr->SetMissionWinMessage(1);
        m_pInpaneMgr->SetResultMessage(-1);
        m_pInpaneMgr->ShowRemain(false);
      }
      m_nShotMessage = -1;
      // Leaves before the reaction camera at the end, which is for a decided mission.
      return;
    case MISSION_FAILED:
      RequestStep(STEP_MISSION_RETRY);
      if (m_pInpaneMgr) {
        m_pInpaneMgr->SetMissionWinMessage(3);
        m_pInpaneMgr->SetResultMessage(28);
        m_pInpaneMgr->ShowRemain(false);
      }
      m_nShotMessage = 28;
      PlayMissionFailReaction();
      break;
    case MISSION_CLEARED: {
      CSaveData& save = g_pGameState->m_SaveData;
      // Missions use the bits from 450 and groups of ten those from 440. The ranges stay apart
      // only for ids below 100: id 100 would put its group on bit 450, the bit of mission 0.
      save.SetBit(kMissionOpenBit + id, 1);
      // An id ending in 9 closes its group. Id 19 sets bits 469 and 441 and earns the reward;
      // clearing it again finds bit 441 set and takes the ordinary end.
      if (id % 10 == 9 && !save.TestBit(kGroupDoneBit + id / 10)) {
        save.SetBit(kGroupDoneBit + id / 10, 1);
        AddMissionReward();
        if (m_pFade) m_pFade->Start(1, 60, 0, 0);
        if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
        RequestStep(STEP_ROUND_END);
      } else {
        RequestStep(STEP_MISSION_END);
        if (m_pInpaneMgr) {
          m_pInpaneMgr->SetResultMessage(25);
          m_pInpaneMgr->ShowRemain(false);
        }
        m_nShotMessage = 25;
      }
      PlayMissionClearReaction();
      break;
    }
  }
  ShowReaction(m_pCameraMgr, m_pChara);
}

void CGameMain::StepMissionEnd() {
  if (CheckReplayButton()) return;
  PlayReactionVoiceOnce();
  if (m_nStepFrame < kFirstFrames) return;
  // Waits for the button or an idle result message; without the manager there is nothing to wait
  // for.
  if (!Pressed(kButtonSkip) && !(m_pInpaneMgr == nullptr || m_pInpaneMgr->IsResultIdle())) return;
  if (m_pInpaneMgr) m_pInpaneMgr->SetMissionWinMessage(2);
  RequestStep(STEP_MISSION_RESULT);
}

void CGameMain::StepMissionResult() {
  const bool idle = m_pInpaneMgr == nullptr || m_pInpaneMgr->IsMissionWinIdle();
  // The replay button counts only while the window is busy; once it is idle, its answer is taken
  // instead.
  if (!idle && CheckReplayButton()) return;
  if (m_nStepFrame < kFirstFrames || !idle) return;
  if (m_pInpaneMgr && m_pInpaneMgr->GetMissionWinResult() == 1) m_bHoleDecided = true;
  if (m_pFade) m_pFade->Start(1, 60, 0, 0);
  RequestStep(STEP_HOLE_END);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
}

void CGameMain::StepMissionRetry() {
  const bool idle = m_pInpaneMgr == nullptr || m_pInpaneMgr->IsMissionWinIdle();
  if (!idle && CheckReplayButton()) return;
  if (m_nStepFrame < kRetryFrames) {
    // Cleared here because it later counts the calls made after the answer.
    m_nWork = 0;
    return;
  }
  PlayReactionVoiceOnce();
  if (!idle) return;
  GameSe_StopBank(10);
  GameSe_StopBank(3);
  // Without the manager the answer is 0, a retry; 1 leaves for the main menu and other values keep
  // waiting.
  const int result = m_pInpaneMgr ? m_pInpaneMgr->GetMissionWinResult() : 0;
  if (result == 1) {
    if (m_pFade) m_pFade->Start(1, 60, 0, 0);
    if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
    m_nExitScene = kSceneMainMenu;
    return;
  }
  if (result != 0) return;
  // Counting from 0, the fifth call after the answer resets the golfer and the eighth moves on to
  // the shot set-up.
  if (m_nWork == 4) {
    if (m_pChara) {
      m_pChara->m_nAction = 0;
      m_pChara->m_Frame.m_nState = CFrameCounter::kHeld;
    }
    SetFreezeFlags(true);
  }
  if (++m_nWork < 8) return;
  // The bank-3 sounds were stopped with the question: the wind and weather are heard again.
  if (IRoundSound* sound = GetRoundSound()) sound->PlayWindSound();
  RequestStep(STEP_SHOT_SETUP);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(13);
}

void CGameMain::PlayMissionClearReaction() { PlayMissionReaction(true); }
void CGameMain::PlayMissionFailReaction() { PlayMissionReaction(false); }

void CGameMain::PlayMissionReaction(bool cleared) {
  if (!m_pChara) return;
  const MissionReaction reaction = GameMain_MissionReaction(m_pChara->GetModelId(), cleared, GameRand() & 1);
  m_pChara->m_nAction = 7;
  m_pChara->m_nActionParam = 1;
  m_pChara->m_nActionWord2 = 0;
  m_pChara->SetMotion(reaction.motion, 0);
  m_pChara->m_nFrame = 0;
  // Lets PlayReactionVoiceOnce sound again for the new reaction.
  if (RoundSound* sound = RoundSound::Current()) sound->m_nReactionFlags &= ~1u;
  char path[128];
  const int chara = g_pGameState->m_Round.GetCurrentPlayer().m_sCharaId;
  if (GameSe_MakeReactionPath(path, sizeof path, GameSe_GetVoiceIndex(chara) + 1, reaction.voice)) {
    // Every mission reaction uses this one bank, so the old voice is taken out before the new one
    // is loaded. If no path can be made, the bank is left alone.
    GameSe_UnsetBank(kReactionBank);
    GameSe_FreeBank(kReactionBank);
    if (g_pGameSystem) g_pGameSystem->m_Seq.LoadBank(kReactionBank, path);
    GameSe_SetBank(kReactionBank);
    GameSe_FreeBank(kReactionBank);
  }
}

// Returns false only when time has run out. It requests no step and leaves the gate flag on, so
// the caller must act on the false: another tick would start the failure reaction again.
bool CGameMain::TickMissionTime() {
  if (!InMission()) return true;
  const MissionRecord* mission = CurrentMission();
  CRoundState& round = g_pGameState->m_Round;
  if (!mission || mission->m_nTimeLimit == 0 || !round.m_ucGateFlag) return true;
  int left = round.m_nGatedValue - GameMain_MissionClockMs(GetFrameStep());
  // With 10 left and a tick of 16 the result is -6, stored as 0.
  if (left < 0) left = 0;
  round.m_nGatedValue = left;
  if (left > 0) return true;
  round.m_ucShotInputFlag = 0;
  if (m_pInpaneMgr) {
    m_pInpaneMgr->SetMissionWinMessage(3);
    m_pInpaneMgr->SetResultMessage(28);
  }
  m_nShotMessage = 28;
  PlayMissionFailReaction();
  ShowReaction(m_pCameraMgr, m_pChara);
  return false;
}
