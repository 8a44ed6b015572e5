// Step 6 and the shot set-up every shot shares: every ball on the tee at a hole's start, the mode's
// per-hole bookkeeping, the shot at its lie with club and aim, the ball placed, and the golfer at
// address with the club of the shot.
#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Game/Pin/Pin.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Tee/Tee.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// The collision attribute a ball on the tee lies on, and one dropped where the course has no ground.
constexpr int kTeeAttribute = 1;
constexpr int kDroppedAttribute = 4;
// The height a mission's start is dropped from onto the course.
constexpr float kDropTop = 1000.0f;
constexpr int kPutter = 13;

}  // namespace

int GameMain_PreShotCamera(int course) { return course == 6 ? CAMERA_COURSE_INTRO : CAMERA_FLYOVER; }

float GameMain_DropBallRadius(int ballItem) {
  if (ballItem == kBallItemGiant) return 0.0418f;
  if (ballItem == kBallItemSmall) return 0.01045f;
  return 0.021f;
}

int GameMain_StepAfterShotSetup(int playStyle, int gameMode) {
  if (playStyle == 0 && gameMode == GAMEMODE_REPLAY) return STEP_AIM_SETUP;
  if (playStyle == 0 && gameMode == GAMEMODE_MISSION) return STEP_MISSION_WINDOW;
  return STEP_PRE_SHOT;
}

void CGameMain::ClearShotFlags() {
  m_nShotMessage = 0;
  m_bPowerShot = m_bReplayAllowed = m_bFlightSkipped = m_bOutOfBounds = m_bWaterHazard = false;
  m_bGiveUp = m_bResultBooked = m_bHoleDecided = m_bNewStar = false;
  // A new shot of the hole: the training menu no longer offers the next hole.
  if (g_pGameState) g_pGameState->m_Round.m_ucHoleScored = 0;
}

void CGameMain::StepShotSetup() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (IRoundSound* sound = GetRoundSound()) sound->StopMusic();
  const bool single = round.m_nPlayStyle == 0;
  const int mode = round.m_nGameMode;
  if (!single && mode == GAMEMODE_BESTBALL) {
    round.m_aucTeamHoled[0] = round.m_aucTeamHoled[1] = 0;
  } else if (!single && mode == GAMEMODE_FOURSOME) {
    round.ResetTeamFlags();
    const Vector4 tee = m_pCourse ? m_pCourse->GetTeePosition() : Vector4{0, 0, 0, 1};
    round.SetTeamBalls(tee, tee);
  } else if (single && mode == GAMEMODE_MISSION) {
    // Every start of the mission, the first and each retry, is set up afresh: a wind it leaves open
    // is drawn again.
    SetUpMissionHole(round.GetMissionId());
    round.GetCurrentPlayer().SetGauge(100.0f);
  } else if (single && (mode == GAMEMODE_TRAINING || mode == GAMEMODE_TESTPLAY)) {
    round.GetCurrentPlayer().SetGauge(100.0f);
  } else if (single && mode == GAMEMODE_TOURNAMENT) {
    // The entrants behind the player catch up now; the player's own hole is booked at its end.
    round.AdvanceTournamentField(0);
    round.RankTournamentField(0);
  }
  BeginHoleReplay();

  // Every ball on the tee; a mission's at its own start.
  const Vector4 tee = m_pCourse ? m_pCourse->GetTeePosition() : Vector4{0, 0, 0, 1};
  for (int p = 0; p < round.m_ucPlayerCount && p < kPlayers; ++p) {
    CPlayerState& player = state.m_aPlayer[p];
    player.ClearHoleScore(round.m_ucHole);
    MatUnit(player.m_mBall);
    player.m_nLie = 0;
    if (single && mode == GAMEMODE_MISSION &&
        MasterData::GetMissionParam(round.GetMissionId(), MasterData::MISSION_TEE) < 0) {
      player.m_ucOnTee = player.m_ucByte309 = 0;
      Vector4 start = MasterData::GetMissionStartPos(round.GetMissionId());
      int attribute = kDroppedAttribute;
      // From high above, as the mission editor put the start on the ground.
      DropOntoCourse(&start, kDropTop, -kDropTop, GameMain_DropBallRadius(player.m_asItem[1]), &attribute);
      player.m_vBallPos = start;
      player.SetAttribute(attribute);
    } else {
      player.m_vBallPos = tee;
      player.SetAttribute(kTeeAttribute);
      player.m_ucOnTee = 1;
      player.m_ucByte309 = 1;
    }
    player.m_fPinDistance = DistXZ(player.m_vBallPos);
    player.m_ucHoledOut = 0;
    player.SetChipIn(0);
    player.SetLongPutt(0);
    player.UpdateLie();
  }
  {
    // Where the hole starts, in the log: a round can be followed from it.
    const Vector4& at = round.GetCurrentPlayer().m_vBallPos;
    AppLog("round: player %d, hole %d starts at (%.3f, %.3f, %.3f), lie attribute %d\n",
           static_cast<int>(round.m_cCurPlayer), round.m_ucHole + 1, at.x, at.y, at.z,
           round.GetCurrentPlayer().m_nAttribute);
  }
  round.SelectClubForDistance(round.GetCurrentPlayer().m_fPinDistance);
  round.ComputeShot();
  m_bItemChecks =
      single && (mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT || mode == GAMEMODE_SURVIVAL ||
                 mode == GAMEMODE_REPLAY || mode == GAMEMODE_FINAL_TOURNAMENT);
  if (!single && mode == GAMEMODE_SUDDENDEATH)
    for (int p = 0; p < round.m_ucPlayerCount && p < kPlayers; ++p)
      if (state.m_aPlayer[p].m_asResult[0] == -1) {
        state.m_aPlayer[p].m_ucHoledOut = 1;
        state.m_aPlayer[p].m_asStrokes[round.m_ucHole] = 0;
      }

  const CPlayerState& current = round.GetCurrentPlayer();
  if (m_pBall) {
    m_pBall->SetPosition(current.m_vBallPos);
    m_pBall->m_Info.Init(current.m_vBallPos, Vector4{0, 0, 0, 1}, 0.0f, current.m_nAttribute,
                         current.m_mBall);
    m_pBall->m_mOrientation = current.m_mBall;
    m_pBall->m_nSurfaceAttribute = current.m_nAttribute;
    m_pBall->Hide();
    m_pBall->Show();
    TellCourseTheBall();
  }
  if (round.m_ucPlayerCount > 1)
    for (CBall* ball : m_pBalls)
      if (ball && ball != m_pBall) ball->Hide();
  if (m_pChara) {
    if (m_pCameraNodes[0] && m_pChara->GetParent() != m_pCameraNodes[0]) {
      m_pChara->Detach();
      m_pCameraNodes[0]->AddChild(m_pChara);
    }
    m_pChara->m_bVisible = 1;
  }
  if (m_pPin && m_pCourse) {
    m_pPin->SetPosition(m_pCourse->GetPinPosition(), true);
    m_pPin->SetRotation(state.GetCurrentHoleInfo()->m_fWindDir, true);
  }
  if (m_pGridA) m_pGridA->SetVisible(false);
  if (m_pInpaneMgr) {
    m_pInpaneMgr->SetDispMode(single && mode == GAMEMODE_MISSION ? 13 : 0);
    m_pInpaneMgr->SetPlayerListMode(0);
    m_pInpaneMgr->SetResultMessage(-1);
    m_pInpaneMgr->ShowTotal(true);
    // A new start of the mission begins with its window idle.
    if (single && mode == GAMEMODE_MISSION) m_pInpaneMgr->SetMissionWinMessage(-1);
  }
  CShotInput* input = nullptr;
  if (m_pShotInputMgr) input = m_pShotInputMgr->GetActive();
  if (single && mode == GAMEMODE_MISSION && input) input->m_bAssist = 0;

  const int next = GameMain_StepAfterShotSetup(round.m_nPlayStyle, mode);
  if (next == STEP_AIM_SETUP) {
    RecordStrokeStart();
    // The replay's own input swings; the player's controller stays out of it.
    if (m_pShotInputMgr) {
      m_pShotInputMgr->SelectInput(CShotInputMgr::KIND_REPLAY);
      m_pShotInputMgr->GetActive()->Reset();
      m_pShotInputMgr->GetActive()->SetEnabled(false);
    }
    SetPadVibration(0);
    if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
  } else if (next == STEP_MISSION_WINDOW) {
    if (m_pCameraMgr) m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
    // Every start of the mission, the first and each retry, has no try made and the whole time limit.
    round.SetMissionState(0);
    round.ClearTryResults();
    round.SetGateFlag(1);
    round.SetGatedValue(MasterData::GetMissionTimeLimit(round.GetMissionId()));
  } else {
    ClearShotFlags();
    RecordStrokeStart();
    if (m_pShotInputMgr) {
      m_pShotInputMgr->SelectInput(CShotInputMgr::KIND_STICK);
      m_pShotInputMgr->GetActive()->Reset();
      m_pShotInputMgr->GetActive()->SetEnabled(false);
    }
    SetPadVibration(0);
    SetupShotLie();
    SetMatchStanding();
    PlaceBallAtLie();
    PrepareGolfer();
    if (m_pChara) {
      m_pChara->m_nAction = 0;
      m_pChara->m_nFrame = 1;
      m_pChara->ResetAction();
      m_pChara->Update();
    }
    ClearShotFlags();
    if (round.GetCurrentPlayer().m_sPad < 0) PlanComputerShot();
    if (m_pCameraMgr) m_pCameraMgr->SetCamera(GameMain_PreShotCamera(round.m_ucCourse));
    SetFreezeFlags(false);
  }
  RequestStep(next);
  PrintMemoryReport();
}

void CGameMain::DropOntoCourse(Vector4* at, float top, float bottom, float radius, int* attribute) {
  if (!m_pCourse) return;
  Vector4 centre = *at;
  Vector4 from{at->x, top, at->z, 1.0f}, to{at->x, bottom, at->z, 1.0f};
  CCollisionResult hit;
  CollisionResult_Prepare(hit);
  if (!m_pCourse->TestGround(CSphere{&centre, &radius}, CSegmentPtrs{&from, &to}, hit)) return;
  *at = Vector4{hit.m_contact.x, hit.m_contact.y + 0.0001f, hit.m_contact.z, 1.0f};
  *attribute = static_cast<int>(hit.m_attribute);
}

void CGameMain::SetupShotLie() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  round.m_cCurPlayer = static_cast<std::int8_t>(m_nActivePlayer);
  CPlayerState& player = round.GetCurrentPlayer();
  player.m_ucHoledOut = 0;
  player.m_ucCounting = 1;
  if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_FOURSOME) {
    // The team plays one ball: a member whose team has holed out stands at the team's ball.
    const int t = static_cast<int>(round.m_dwCurTeam) & 1;
    if (round.GetTeamFlag()) {
      player.m_vBallPos = round.m_avTeamBall[t];
    } else {
      Vector4& ball = round.m_avTeamBall[t];
      int attribute = kDroppedAttribute;
      DropOntoCourse(&ball, ball.y + 10.0f, ball.y - 10.0f, GameMain_DropBallRadius(player.m_asItem[1]),
                     &attribute);
      player.m_vBallPos = ball;
      player.m_nAttribute = attribute;
      player.m_mBall = round.m_amTeamBall[t];
    }
  }
  if (m_bItemChecks) player.SaveShotStart();
  // The aim and the target point are reckoned from the course's ball, which after a change of player
  // still stands where the last player's ball was: it is this player's ball from here on.
  if (m_pCourse) m_pCourse->SetBallPosition(player.m_vBallPos);
  player.m_fPinDistance = DistXZ(player.m_vBallPos);
  round.m_Shot.ClearSwing();
  round.SelectClubForDistance(player.m_fPinDistance);
  // The aim the set-up leaves: at the pin, or at the first route point in reach and in sight.
  round.AimAtTarget();
  round.ComputeShot();
  m_nClubIndex = round.m_nClub;
}

void CGameMain::PlaceBallAtLie() {
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  if (m_pBall) {
    m_pBall->SetPosition(player.m_vBallPos);
    m_pBall->m_mOrientation = player.m_mBall;
    m_pBall->m_Info.Init(player.m_vBallPos, Vector4{0, 0, 0, 1}, 0.0f, player.m_nAttribute, player.m_mBall);
    m_pBall->m_nSurfaceAttribute = player.m_nAttribute;
    m_pBall->m_bTeedUp = player.m_ucOnTee;
    m_pBall->SelectModel(1);
    m_pBall->Hide();
    m_pBall->Show();
    m_pBall->SetVisible(1);
    TellCourseTheBall();
  }
  if (m_pTee) {
    m_pTee->m_Model.Detach();
    if (player.m_ucOnTee && m_pCameraNodes[0]) {
      m_pCameraNodes[0]->AddChild(&m_pTee->m_Model);
      m_pTee->Reset();
    }
  }
}

void CGameMain::PrepareGolfer() {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  player.UpdateLie();
  player.m_ucByte309 = player.m_ucOnTee;
  m_nClubIndex = round.m_nClub;
  if (m_pClub) {
    m_pClub->SetHolder(m_pChara);
    if (m_pChara) m_pChara->m_pClub = m_pClub;
    m_pClub->Select(true);
  }
  PoseGolferAtBall();
  if (m_pChara) {
    m_pChara->m_bVisible = 1;
    m_pChara->ShowClub(1);
  }
  if (m_pClub) m_pClub->SetVisible(1);
  if (m_pBall) m_pBall->SetVisible(1);
  const int modelMode = round.m_nClubKind == 3 ? 2 : 3;
  if (m_pChara) m_pChara->CModelNode::SetMode(modelMode);
  if (m_pClub)
    for (CModelNode* model : m_pClub->m_apModel)
      if (model) model->SetMode(modelMode);
}
