// The instant replay: after a shot has come to rest the player watches it again, with the same or
// newly drawn camera work. Golfer, ball, tee and course go back to their state before the swing and
// the same launch plays the recorded flight once more; the stroke is not counted again.
#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Game/Tee/Tee.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/HiG/FrameCounter.h"

namespace {

constexpr int kButtonReplaySame = 10;
constexpr int kButtonReplayNew = 6;
constexpr int kActionVoiceBank = 10;

// The motion group of a club: woods, irons, wedges, putter.
int ClubGroup(int club) { return club <= 2 ? 0 : club <= 10 ? 1 : club <= 12 ? 2 : 3; }

}  // namespace

bool CGameMain::CheckReplayButton() {
  if (!m_bReplayAllowed) return false;
  CRoundState& round = g_pGameState->m_Round;
  if (GetPadButtonFrames(kButtonReplaySame) == 1)
    round.m_ucReplayKind = 2;
  else if (GetPadButtonFrames(kButtonReplayNew) == 1)
    round.m_ucReplayKind = 1;
  else
    return false;
  RequestStep(STEP_REPLAY_SETUP);
  if (m_pBall) m_pBall->Stop();
  if (IRoundSound* sound = GetRoundSound()) sound->StopBank(kActionVoiceBank);
  if (m_pEffectMgr)
    if (CFlyingLine* trail = m_pEffectMgr->GetFlyingLine()) trail->Clear();
  return true;
}

void CGameMain::StepReplaySetup() {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  m_bFlightSkipped = false;
  // With the replay kind set this puts the ball where the shot was played from.
  ReturnBall(false);
  if (m_pBall) player.m_fPinDistance = DistXZ(m_pBall->m_vPosition);
  player.SetGauge(player.m_fGaugeBefore);
  if (m_pChara) {
    m_pChara->ShowClub(1);
    m_pChara->ResetAction();
    m_pChara->m_nAction = 6;
    m_pChara->m_Frame.m_fCurrent = 0.0f;
    m_pChara->m_Frame.m_nState = CFrameCounter::kPlaying;
    m_pChara->m_nActionParam = 0;
    m_pChara->m_nActionWord2 = 0;
    m_pChara->m_bImpact = 0;
    m_pChara->SetMotion(ClubGroup(round.m_nClub), 0);
    m_pChara->m_pClub = m_pClub;
    m_pChara->Update();
    m_pChara->SetShown(1);
  }
  if (m_pClub) m_pClub->SetVisible(1);
  if (m_pBall) m_pBall->SetVisible(1);
  if (m_pCameraMgr) m_pCameraMgr->SeedControl(round.m_ucReplayKind == 1 ? 0 : 2);
  if (m_pGridA) m_pGridA->SetVisible(false);
  if (m_pBall) m_pBall->m_bTeedUp = player.m_ucOnTee;
  if (m_pTee) {
    m_pTee->m_Model.Detach();
    if (player.m_ucOnTee && GetCameraNode(0)) {
      GetCameraNode(0)->AddChild(&m_pTee->m_Model);
      m_pTee->Reset();
    }
  }
  if (m_pCourse) m_pCourse->RestoreState();
  round.m_ucInstantReplay = 1;
  if (m_pInpaneMgr) {
    m_pInpaneMgr->SetDispMode(12);
    m_pInpaneMgr->SetResultMessage(-1);
    m_pInpaneMgr->SetMissionWinMessage(-1);
    m_pInpaneMgr->ShowTotal(false);
  }
  RequestStep(STEP_REPLAY_SHOT);
}

void CGameMain::StepReplayShot() {
  if (m_pGridA) m_pGridA->SetVisible(false);
  // A round without a golfer replays at once.
  if (m_pChara && !m_pChara->m_bImpact) return;
  LaunchShot(false);
  RequestStep(STEP_FLIGHT);
}
