// Steps 7-11: the pre-shot view of the hole, the mission window, the set-up of every later shot, and
// aiming by the player (stick turning, grid overlays) or by the computer, up to the five-frame
// hand-over that commits the swing: launch, simulation and outcome settled before step 12.
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/CupMarker.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Game/Pin/Pin.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/ShotInput/ShotInputCpu.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/ShotInput/ShotInputVtr.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Utillty/PadManager.h"

namespace {

constexpr int kButtonConfirm = 7;
constexpr int kButtonMenu = 15;
[[maybe_unused]] constexpr int kButtonMissionEditor = PAD_L3;
constexpr int kPutter = 13;
// Frames the pre-shot view runs at the least before the button cuts it short.
constexpr int kPreShotMinFrames = 15;
// The replay's input and the computer golfer start their swing after this many frame ticks.
constexpr int kInputDelay = 150;

bool Pressed(int button) { return GetPadButtonFrames(button) == 1; }

CShotInput* ActiveInput(CShotInputMgr* mgr) { return mgr ? mgr->GetActive() : nullptr; }

// The replay input holds a recorded shot it can play.
bool ReplayCanSwing(const CShotInputMgr* mgr) {
  const CShotInput* input = mgr ? mgr->GetActive() : nullptr;
  return input && input->GetKind() == CShotInput::KIND_VTR &&
         static_cast<const CShotInputVtr*>(input)->m_bHaveShot;
}

void EnableInput(CShotInputMgr* mgr, bool on) {
  if (CShotInput* input = ActiveInput(mgr)) input->SetEnabled(on);
  SetPadVibration(on ? 1 : 0);
}

bool IsSingle(const CRoundState& round, int mode) {
  return round.m_nPlayStyle == 0 && round.m_nGameMode == mode;
}

}  // namespace

int GameMain_PreShotMessage(bool onGreen, int strokes, int par, bool match, int standing) {
  if (match && standing == 1) return 5;
  if (match && standing == 2) return 6;
  if (!onGreen) return 0;
  switch (par - (strokes + 1)) {
    case 0:
      return 1;
    case 1:
      return 4;
    case 2:
      return 3;
    case 3:
      return 2;
    default:
      return 0;
  }
}

float GameMain_GridSpacing(int clubKind, int subKind, int shotUnit, int puttUnit) {
  float base = 60.0f;
  switch (subKind) {
    case 2:
    case 4:
      base = 40.0f;
      break;
    case 3:
    case 6:
      base = 20.0f;
      break;
    case 5:
      base = 30.0f;
      break;
    case 7:
    case 8:
      base = 10.0f;
      break;
    default:
      break;
  }
  if (clubKind == 2 && shotUnit == 0) base = base * 0.9144f;
  if (clubKind == 3 && puttUnit == 2) base = base * 3.0f * 0.3048f;
  return base * 0.1f;
}

float GameMain_AimTurn(float v, int frameStep) {
  const float m = std::fabs(v);
  if (!(m > 0.1f) || m > 0.3f) return 0.0f;
  return v * v * v * static_cast<float>(frameStep) * 0.017453292f;
}

bool GameMain_ReplayInputOn(int stepFrame) { return stepFrame >= kInputDelay; }

bool GameMain_ComInputReady(int subStep, bool planReady) { return subStep >= kInputDelay && planReady; }

void CGameMain::SetupPreShotHud() {
  const CGameState& state = *g_pGameState;
  const CRoundState& round = state.m_Round;
  if (!m_pInpaneMgr) return;
  const bool mission = IsSingle(round, GAMEMODE_MISSION);
  // Aiming shows the small panes in mode 1, the mode in which the lie model follows the aim and the
  // shot warning can show (13 in a mission); the hole start's mode 0 keeps them off the fly-over.
  m_pInpaneMgr->SetDispMode(mission ? 13 : 1);
  m_pInpaneMgr->SetPlayerListMode(1);
  m_pInpaneMgr->SetResultMessage(-1);
  m_pInpaneMgr->ShowTotal(true);
  m_pInpaneMgr->SnapshotPlayers();
  const CPlayerState& player = round.GetCurrentPlayer();
  const bool match = round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_MATCH;
  // The standing of the coming stroke was set by the shot's set-up just before.
  m_pInpaneMgr->SetCenterMessage(GameMain_PreShotMessage(player.m_nLie == 2, player.GetCurrentHoleStrokes(),
                                                         state.m_aHole[round.m_ucHole].GetPar(), match,
                                                         player.m_ucMatchStanding));
}

bool CGameMain::SetGridSpacing() {
  const CRoundState& round = g_pGameState->m_Round;
  const SaveOptions& options = g_pGameState->m_SaveData.m_Options;
  const float spacing =
      GameMain_GridSpacing(round.m_nClubKind, round.m_nSubKind, options.m_ucShotUnit, options.m_ucPuttUnit);
  if (m_pGridA) m_pGridA->m_fLateral = m_pGridA->m_fForward = spacing;
  const bool changed = spacing != m_fGridSpacing;
  m_fGridSpacing = spacing;
  return changed;
}

void CGameMain::UpdateGridOverlay() {
  const CRoundState& round = g_pGameState->m_Round;
  bool wanted = false;
  if (m_pPin) m_pPin->m_Flag.SetShown(1);
  if (round.m_nClubKind == 2 && (round.m_nSubKind == 2 || round.m_nSubKind == 3)) wanted = true;
  if (round.m_nClubKind == 3) {
    // On the green the flag is out of the cup and the grid shows the slope.
    if (m_pPin) m_pPin->m_Flag.SetShown(0);
    wanted = true;
  }
  if (!m_pGridA) return;
  m_pGridA->SetVisible(wanted);
  if (wanted) {
    SetGridSpacing();
    m_pGridA->Rebuild();
  }
}

void CGameMain::UpdateGridB() {
  if (!m_pGridB) return;
  if (m_pGridA && m_pGridA->IsVisible()) {
    m_pGridB->SetVisible(false);
    return;
  }
  if (m_nStep == STEP_AIM_VIEW_A || m_nStep == STEP_AIM_VIEW_B) {
    if (!m_pGridB->m_bBuilt) m_pGridB->Build();
    bool near = false;
    if (m_pCameraMgr && m_pCameraMgr->m_pCamera && m_pCourse) {
      const Vector4 target = static_cast<CGameCamera*>(m_pCameraMgr->m_pCamera)->m_vTarget;
      near = DistXZ(target) < 60.0f;
    }
    m_pGridB->SetVisible(near);
    return;
  }
  m_pGridB->SetVisible(false);
  m_pGridB->m_bBuilt = 0;
}

void CGameMain::StepPreShot() {
  UpdateGridB();
  if (m_nStepFrame < kPreShotMinFrames) return;
  const bool confirm = Pressed(kButtonConfirm);
  if (confirm && m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
  const CGameCamera* camera = m_pCameraMgr ? static_cast<CGameCamera*>(m_pCameraMgr->m_pCamera) : nullptr;
  if (!confirm && !(camera && camera->IsDone())) return;
  CRoundState& round = g_pGameState->m_Round;
  round.m_ucShotInputFlag = 0;
  SetupPreShotHud();
  if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
  const CPlayerState& player = round.GetCurrentPlayer();
  if (m_pChara) {
    m_pChara->m_nAction = (!player.m_ucOnTee || round.m_nClub == kPutter) ? 5 : 4;
    m_pChara->m_nFrame = 0;
    m_pChara->ResetAction();
    m_pChara->Update();
  }
  m_bHandingOver = false;
  if (player.m_sPad >= 0) {
    EnableInput(m_pShotInputMgr, true);
    RequestStep(STEP_AIM);
  } else {
    m_nSubStep = 0;
    EnableInput(m_pShotInputMgr, false);
    RequestStep(STEP_AIM_COM);
  }
  UpdateGridOverlay();
  if (m_pChara) m_pChara->m_nFrame = 0;
}

void CGameMain::StepMissionWindow() {
  EnableInput(m_pShotInputMgr, false);
  if (!Pressed(kButtonConfirm) && !(m_pInpaneMgr == nullptr || m_pInpaneMgr->IsMissionWinIdle())) return;
  EnableInput(m_pShotInputMgr, true);
  g_pGameState->m_Round.SetGateFlag(1);  // the mission clock runs from here
  RequestStep(STEP_AIM_SETUP);
}

void CGameMain::StepAimSetup() {
  CRoundState& round = g_pGameState->m_Round;
  ClearShotFlags();
  RecordStrokeStart();
  SetupShotLie();
  SetMatchStanding();
  PlaceBallAtLie();
  PrepareGolfer();
  round.m_ucShotInputFlag = 0;
  SetupPreShotHud();
  if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
  UpdateGridOverlay();
  m_bHandingOver = false;
  if (round.GetCurrentPlayer().m_sPad >= 0) {
    if (m_pShotInputMgr && IsSingle(round, GAMEMODE_REPLAY)) {
      m_pShotInputMgr->SelectInput(CShotInputMgr::KIND_REPLAY);
      // The replay input's full reset loads the recorded shot of this stroke; without it the
      // input has nothing to swing.
      m_pShotInputMgr->GetActive()->ResetState();
      EnableInput(m_pShotInputMgr, false);
      RewindReplayClocks();
    } else {
      // The stick is chosen before it is switched on: after a computer golfer's turn the active input
      // is still the computer's, and the stick the hole's set-up switched off would stay off.
      if (m_pShotInputMgr) {
        m_pShotInputMgr->SelectInput(CShotInputMgr::KIND_STICK);
        m_pShotInputMgr->GetActive()->Reset();
      }
      EnableInput(m_pShotInputMgr, true);
    }
    RequestStep(STEP_AIM);
  } else {
    PlanComputerShot();
    m_nSubStep = 0;
    EnableInput(m_pShotInputMgr, false);
    RequestStep(STEP_AIM_COM);
  }
  if (IsSingle(round, GAMEMODE_MISSION))
    if (CShotInput* input = ActiveInput(m_pShotInputMgr)) input->m_bAssist = 0;
}

bool CGameMain::HandOverSwing(bool computer) {
  CRoundState& round = g_pGameState->m_Round;
  // Five frames with the picture held: the first starts the count, the fifth commits the shot.
  if (!m_bHandingOver) {
    m_bHandingOver = true;
    m_nWork = 0;
    SetDisplayHold(true);
    return false;
  }
  if (++m_nWork < 4) return false;
  m_bHandingOver = false;
  if (computer) m_bComReleased = 0;
  if (IsSingle(round, GAMEMODE_TOURNAMENT)) round.AdvanceTournamentField(0);
  RecordStrokeSwing();
  if (IsSingle(round, GAMEMODE_MISSION) && m_pInpaneMgr) m_pInpaneMgr->SetDispMode(13);
  m_vAimPoint = round.m_vTarget;
  // A computer golfer's outcome was fixed by its plan's final simulation; simulating again would play
  // what its input left on screen (the gauge a step past the plan, turned spin) instead.
  if (!computer) SimulateShot();
  if (IRoundSound* sound = GetRoundSound()) sound->ShotCommitted();
  if (m_pChara) {
    m_pChara->m_nAction = 6;
    m_pChara->m_nFrame = 0;
    // The swing plays from the address: the address motion may have run past the impact while aiming.
    m_pChara->m_Frame.m_fCurrent = 0.0f;
    m_pChara->m_Frame.m_nState = CFrameCounter::kPlaying;
  }
  if (m_pGridA) m_pGridA->SetVisible(false);
  if (m_pCourse) m_pCourse->SaveState();
  if (m_pCameraMgr) m_pCameraMgr->SeedControl(0);
  if (m_pCupMarker) m_pCupMarker->m_bSeeThrough = 0;
  const bool centred = round.m_nClubKind != 3 && round.m_nAccuracyClass == 0;
  if (IsSingle(round, GAMEMODE_MISSION) && !centred) {
    // A mission's putt or off-centre shot is judged where it stops: it never gets a drop point.
    m_pDropPoint->m_vDrop = m_pBall ? m_pBall->m_Info.m_vStart : round.GetCurrentPlayer().m_vBallPos;
    m_pDropPoint->ClearDrop();
  } else {
    PredictShotOutcome();
    // The round's dead-centre shots, added to the save's counter when the round ends.
    if (centred && (IsSingle(round, GAMEMODE_STROKE) || IsSingle(round, GAMEMODE_TOURNAMENT)))
      ++round.m_nCentreImpacts;
  }
  SetDisplayHold(false);
  RequestStep(STEP_SWING);
  return true;
}

void CGameMain::StepAim() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (m_pInpaneMgr && m_pInpaneMgr->GetHoleSettingFlag()) {
    m_pInpaneMgr->SetHoleSettingFlag(false);
    RestartHole();
    return;
  }
  if (IsEquipmentChanged()) return;
  const CPlayerState& player = round.GetCurrentPlayer();
  if (m_pCupMarker) m_pCupMarker->m_bSeeThrough = player.m_nLie == 2 ? 1 : 0;
  if (m_nStepFrame < 4) return;
  if (round.m_ucShotInputFlag != 0) {
    HandOverSwing(false);
    return;
  }
  if (!TickMissionTime()) {
    EnableInput(m_pShotInputMgr, false);
    RequestStep(STEP_MISSION_RETRY);
    return;
  }
  const bool replay = IsSingle(round, GAMEMODE_REPLAY);
  if (replay && m_nExitScene >= 0) return;
  if (replay && !ReplayCanSwing(m_pShotInputMgr)) {
    // A stroke the record can not play (the input said so in the log) would hold the aim for ever:
    // the replay ends as a finished one does, back to the club house.
    EnableInput(m_pShotInputMgr, false);
    if (m_pFade) m_pFade->Start(1, 60, 0, 0);
    m_nExitScene = SCENE_MAIN_MENU;
    return;
  }
  if (replay) {
    EnableInput(m_pShotInputMgr, false);
    if (GameMain_ReplayInputOn(m_nStepFrame)) EnableInput(m_pShotInputMgr, true);
  } else if (const CPad* pad = GetCurrentPadRecord()) {
    const float v1 = StickDeadZone(pad->analog[1]);
    const float v2 = StickDeadZone(pad->analog[2]);
    const float v3 = StickDeadZone(pad->analog[3]);
    if ((std::fabs(v1) > 0.3f || Pressed(kButtonConfirm)) && m_pChara) m_pChara->m_nAction = 5;
    const bool viewA = std::fabs(v3) > 0.3f || std::fabs(v2) > 0.3f || pad->analog[8] != 0.0f;
    const bool viewB = pad->analog[14] != 0.0f;
    CShotInput* input = ActiveInput(m_pShotInputMgr);
    if (viewA || viewB) {
      if (input) input->Reset();
      if (!viewA) HideLensFlare();
      if (m_pCameraMgr) m_pCameraMgr->SetCamera(viewA ? 7 : 8);
      if (m_pCupMarker) m_pCupMarker->m_bSeeThrough = 0;
      RequestStep(viewA ? STEP_AIM_VIEW_A : STEP_AIM_VIEW_B);
    } else if (!input || input->m_fPower >= 0.0f) {
      const float turn = GameMain_AimTurn(v2, GetFrameStep());
      if (turn != 0.0f) {
        round.m_Shot.SetAimAngle(round.m_Shot.m_fAimAngle - turn);
        if (m_pGridA) m_pGridA->Rebuild();
      }
    }
    if (round.m_nClub != m_nClubIndex) {
      m_nClubIndex = round.m_nClub;
      round.ComputeShot();
    }
  }
  UpdateGridB();
  if (SetGridSpacing() && m_pGridA) m_pGridA->Rebuild();
  if (!replay && Pressed(kButtonMenu) && OpenPlayMenu()) {
    if (CShotInput* input = ActiveInput(m_pShotInputMgr)) input->Reset();
    if (m_pCupMarker) m_pCupMarker->m_bSeeThrough = 0;
    return;
  }
  if (OpenBoard()) {
    if (CShotInput* input = ActiveInput(m_pShotInputMgr)) input->Reset();
    if (m_pCupMarker) m_pCupMarker->m_bSeeThrough = 0;
    return;
  }
#ifdef PELMO_MISSION_EDITOR
  // Development builds only: the mission editor over this mission, back to aiming when it is left.
  if (!replay && Pressed(kButtonMissionEditor) && OpenMissionEditor()) {
    if (m_pCupMarker) m_pCupMarker->m_bSeeThrough = 0;
    return;
  }
#endif
  m_fAimAngle = round.m_Shot.m_fAimAngle;
}

void CGameMain::StepAimCom() {
  CRoundState& round = g_pGameState->m_Round;
  if (m_nSubStep < kInputDelay) {
    m_nSubStep += GetFrameStep();
    if (OpenPlayMenu() || OpenBoard()) m_nSubStep = 0;
    return;
  }
  if (!GameMain_ComInputReady(m_nSubStep, IsComPlanReady())) return;
  const CShotInputCpu* cpu = m_pShotInputMgr ? m_pShotInputMgr->GetCpu() : nullptr;
  if ((SetGridSpacing() || (cpu && !cpu->IsAimAtTarget())) && m_pGridA) m_pGridA->Rebuild();
  if (round.m_nClub != m_nClubIndex) {
    m_nClubIndex = round.m_nClub;
    round.ComputeShot();
  }
  if (!m_bComReleased) {
    m_bComReleased = 1;
    m_pComPlan->m_bReleased = 1;
    EnableInput(m_pShotInputMgr, true);
  }
  if (round.m_ucShotInputFlag != 0) HandOverSwing(true);
}
