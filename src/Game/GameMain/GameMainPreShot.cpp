// The hole's first view: the shot set-up as far as the view needs it (every ball on the tee, the
// club and aim of the first shot, the pre-shot camera) and the pre-shot view, which hands over to
// the address camera once the fly-over or the course's intro has finished. The modes' per-hole
// bookkeeping, the replay record, the golfer's stance, the shot input's set-up and the head-up
// display of these two steps come with the shot set-up and aiming.
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/StandIn/GolferAddress.h"
#include "Game/GameMain/StandIn/PadVibration.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Overlay/TerrainGrid.h"
#include "GameSystem/PadQuery.h"

namespace {

// The collision attribute a ball on the tee lies on.
constexpr int kTeeAttribute = 1;
// The confirm button of the pad.
constexpr int kButtonConfirm = 7;
// Frames the pre-shot view runs at the least.
constexpr int kPreShotMinFrames = 15;

float PinDistanceXZ(Course* course, const Vector4& point) {
  const Vector4 pin = course ? course->GetPinPosition() : Vector4{0, 0, 0, 1};
  return std::hypot(pin.x - point.x, pin.z - point.z);
}

}  // namespace

int GameMain_PreShotCamera(int course) { return course == 6 ? CAMERA_COURSE_INTRO : CAMERA_FLYOVER; }

void CGameMain::StepShotSetup() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  const Vector4 tee = m_pCourse ? m_pCourse->GetTeePosition() : Vector4{0, 0, 0, 1};
  for (int p = 0; p < round.m_ucPlayerCount && p < kPlayers; ++p) {
    CPlayerState& player = state.m_aPlayer[p];
    player.ClearHoleScore(round.m_ucHole);
    player.m_vBallPos = tee;
    player.m_nLie = 0;
    MatUnit(player.m_mBall);
    player.m_fPinDistance = PinDistanceXZ(m_pCourse, tee);
    player.SetAttribute(kTeeAttribute);
    player.m_ucOnTee = 1;
    player.m_ucHoledOut = 0;
    player.UpdateLie();
  }
  const CPlayerState& current = round.GetCurrentPlayer();
  if (m_pBall) {
    m_pBall->SetPosition(current.m_vBallPos);
    m_pBall->m_mOrientation = current.m_mBall;
    m_pBall->m_nSurfaceAttribute = current.m_nAttribute;
    m_pBall->SelectModel(1);
    m_pBall->Hide();
    m_pBall->Show();
  }
  StandIn_GolferAtAddress(m_pChara, m_pBall, m_pClub, m_pCourse ? m_pCourse->GetCourseModel() : nullptr,
                          &m_LegRecords[m_nActivePlayer][0]);
  for (CBall* ball : m_pBalls)
    if (ball && ball != m_pBall) ball->Hide();
  round.SelectClubForDistance(current.m_fPinDistance);
  // The aim the set-up leaves: at the pin, or at the first route point in reach and in sight.
  round.AimAtTarget();
  round.ComputeShot();
  if (m_pGridA) m_pGridA->SetVisible(false);
  if (m_pShotInputMgr) {
    m_pShotInputMgr->SelectInput(CShotInputMgr::KIND_STICK);
    m_pShotInputMgr->GetActive()->Reset();
    m_pShotInputMgr->GetActive()->SetEnabled(false);
  }
  SetPadVibration(0);
  if (m_pCameraMgr) m_pCameraMgr->SetCamera(GameMain_PreShotCamera(round.m_ucCourse));
  SetFreezeFlags(false);
  RequestStep(STEP_PRE_SHOT);
}

void CGameMain::StepPreShot() {
  // The view runs at least a quarter of a second; the button then cuts it short.
  if (m_nStepFrame < kPreShotMinFrames) return;
  const bool confirm = GetPadButtonFrames(kButtonConfirm) == 1;
  if (confirm && m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
  const CGameCamera* camera = m_pCameraMgr ? static_cast<CGameCamera*>(m_pCameraMgr->m_pCamera) : nullptr;
  if (!confirm && !(camera && camera->IsDone())) return;
  if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
  CShotInput* input = m_pShotInputMgr ? m_pShotInputMgr->GetActive() : nullptr;
  if (g_pGameState->m_Round.GetCurrentPlayer().m_sPad >= 0) {
    if (input) input->SetEnabled(true);
    SetPadVibration(1);
    RequestStep(STEP_AIM);
  } else {
    m_nSubStep = 0;
    if (input) input->SetEnabled(false);
    SetPadVibration(0);
    RequestStep(STEP_AIM_COM);
  }
}
