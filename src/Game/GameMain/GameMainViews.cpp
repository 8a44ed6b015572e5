// Steps 29-31 and 33: aiming through the course view (camera 7) and the overhead view (camera 8),
// the spare board and the score boards opened from aiming, each returning to the step it came from.
#include <cmath>

#include "Game/Camera/GameCameraMgr.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Utillty/PadManager.h"

namespace {

constexpr int kButtonConfirm = 7;
constexpr int kButtonOverhead = 11;
constexpr int kButtonBoards = 14;
// A stick pushed this far leaves the view for aiming; less only moves the view.
constexpr float kLeaveDeflection = 0.7f;

bool Pressed(int button) { return GetPadButtonFrames(button) == 1; }

void EnableInput(CShotInputMgr* mgr, bool on) {
  if (CShotInput* input = mgr ? mgr->GetActive() : nullptr) input->SetEnabled(on);
  SetPadVibration(on ? 1 : 0);
}

bool IsSingle(int mode) {
  const CRoundState& round = g_pGameState->m_Round;
  return round.m_nPlayStyle == 0 && round.m_nGameMode == mode;
}

}  // namespace

int GameMain_BoardDispMode(int gameMode) {
  switch (gameMode) {
    case GAMEMODE_TOURNAMENT:
      return 8;
    case GAMEMODE_MISSION:
      return 13;
    case GAMEMODE_TRAINING:
      return 11;
    case GAMEMODE_SURVIVAL:
    case GAMEMODE_REPLAY:
    case GAMEMODE_TESTPLAY:
      return -1;
    default:
      return 7;
  }
}

int GameMain_ReturnDispMode(int fromStep) {
  return fromStep == STEP_AIM_VIEW_A || fromStep == STEP_AIM_VIEW_B ? 4 : 1;
}

bool CGameMain::OpenBoard() {
  if (!Pressed(kButtonBoards)) return false;
  int mode = g_pGameState->m_Round.m_nGameMode;
  // A replay's computer golfer shows the score card like any other round.
  if (mode == GAMEMODE_REPLAY && m_nStep == STEP_AIM_COM) mode = GAMEMODE_STROKE;
  const int disp = GameMain_BoardDispMode(mode);
  if (disp < 0) return false;
  if (mode == GAMEMODE_MISSION) {
    if (m_pInpaneMgr && !m_pInpaneMgr->IsMissionWinIdle()) return false;
    if (m_pInpaneMgr) m_pInpaneMgr->SetMissionWinMessage(0);
  }
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(disp);
  // The tournament's ranking from aiming holds the view behind it still, as the aiming views do.
  if (mode == GAMEMODE_TOURNAMENT) SetCameraView(false);
  RequestStep(STEP_BOARD_VIEW);
  EnableInput(m_pShotInputMgr, false);
  GameSe_Play(1, 3, 0);
  return true;
}

void CGameMain::StepAimViewA() { StepAimView(false); }
void CGameMain::StepAimViewB() { StepAimView(true); }

void CGameMain::StepAimView(bool overhead) {
  UpdateGridB();
  if (IsEquipmentChanged()) return;
  if (m_pInpaneMgr && m_pInpaneMgr->GetHoleSettingFlag()) {
    m_pInpaneMgr->SetHoleSettingFlag(false);
    RestartHole();
    return;
  }
  CRoundState& round = g_pGameState->m_Round;
  const CPad* pad = GetCurrentPadRecord();
  const float deflection =
      pad ? std::fmax(std::fabs(StickDeadZone(pad->analog[0])), std::fabs(StickDeadZone(pad->analog[1])))
          : 0.0f;
  if (Pressed(kButtonConfirm) || deflection > kLeaveDeflection) {
    EnableInput(m_pShotInputMgr, true);
    if (overhead) ShowLensFlare();
    if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
    RequestStep(STEP_AIM);
    return;
  }
  // The menu and the boards stand over the view held still; their steps set it going again.
  if (OpenPlayMenu()) {
    SetCameraView(false);
    return;
  }
  if (!TickMissionTime()) {
    EnableInput(m_pShotInputMgr, false);
    RequestStep(STEP_MISSION_RETRY);
    return;
  }
  if (OpenBoard()) {
    SetCameraView(false);
    return;
  }
  if (!overhead) {
    if (Pressed(kButtonOverhead)) {
      HideLensFlare();
      if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_OVERHEAD);
      RequestStep(STEP_AIM_VIEW_B);
      return;
    }
    // The second controller's confirm also brings a single player back to the ball.
    if (round.m_nPlayStyle == 0 && g_PadManager.pads[1].buttons[kButtonConfirm] == 1) {
      if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
      RequestStep(STEP_AIM);
      return;
    }
  }
  if (SetGridSpacing() && m_pGridA) m_pGridA->Rebuild();
  if (round.m_nClub != m_nClubIndex) {
    m_nClubIndex = round.m_nClub;
    round.ComputeShot();
  }
  if (!IsSingle(GAMEMODE_REPLAY) && round.m_Shot.m_fAimAngle != m_fAimAngle) {
    m_fAimAngle = round.m_Shot.m_fAimAngle;
    if (m_pGridA) m_pGridA->Rebuild();
  }
}

void CGameMain::SetCameraView(bool on) {
  if (m_pCameraMgr) m_pCameraMgr->m_bUpdateCamera = on ? 1 : 0;
}

void CGameMain::ReturnFromBoard() {
  const int from = m_nPrevStep >= 0 ? m_nPrevStep : STEP_AIM;
  RequestStep(from);
  SetCameraView(true);
  // The computer golfer's input stays as its own plan left it.
  if (from != STEP_AIM_COM) EnableInput(m_pShotInputMgr, true);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(GameMain_ReturnDispMode(from));
}

void CGameMain::StepSpareView() {
  if (m_pInpaneMgr && !m_pInpaneMgr->IsSpareClosed()) return;
  const int from = m_nPrevStep >= 0 ? m_nPrevStep : STEP_AIM;
  RequestStep(from);
  SetCameraView(true);
  EnableInput(m_pShotInputMgr, from == STEP_AIM);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(GameMain_ReturnDispMode(from));
}

void CGameMain::StepBoardView() {
  const int mode = g_pGameState->m_Round.m_nGameMode;
  if (mode == GAMEMODE_MISSION && !TickMissionTime()) {
    // The clock ran out under the board: the golfer's reaction and the retry are watched, so the view
    // the board held still moves again.
    SetCameraView(true);
    EnableInput(m_pShotInputMgr, false);
    RequestStep(STEP_MISSION_RETRY);
    return;
  }
  if (m_pInpaneMgr) {
    if (mode == GAMEMODE_TRAINING) {
      if (!m_pInpaneMgr->IsHoleSettingClosed()) return;
    } else {
      if (!m_pInpaneMgr->IsScoreBoardClosed()) return;
      // The tournament shows its card and then its ranking before it goes back.
      if (mode == GAMEMODE_TOURNAMENT && m_pInpaneMgr->IsScoreBoardBusy()) {
        m_pInpaneMgr->SetDispMode(m_pInpaneMgr->m_nDispMode == 7 ? 8 : 7);
        return;
      }
    }
  }
  ReturnFromBoard();
}
