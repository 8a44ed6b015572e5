// The round's step machine: the request applied at the start of a frame, the step's handler, the
// work after it (the golfer's leg limits while aiming, the equipment rebuild of training), and the
// leaving step.
#include <cstring>

#include "Game/Ball/Ball.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/qmkBase/DebugPrint.h"

// Steps whose handlers belong to later parts of the round have none yet; the machine then runs only
// the work after the step, as for step 24.
const CGameMain::StepHandler CGameMain::s_aStepHandler[STEP_COUNT] = {
    &CGameMain::StepRoundStart,    // 0
    &CGameMain::StepHoleFade,      // 1
    &CGameMain::StepNextHole,      // 2
    &CGameMain::StepHoleWait,      // 3
    &CGameMain::StepPlayerChange,  // 4
    &CGameMain::StepPlayerLoad,    // 5
    &CGameMain::StepShotSetup,     // 6
    &CGameMain::StepPreShot,       // 7

    &CGameMain::StepMissionWindow,   // 8
    &CGameMain::StepAimSetup,        // 9
    &CGameMain::StepAim,             // 10
    &CGameMain::StepAimCom,          // 11
    &CGameMain::StepSwing,           // 12
    &CGameMain::StepFlight,          // 13
    &CGameMain::StepBallStop,        // 14
    &CGameMain::StepShotEnd,         // 15
    &CGameMain::StepReplaySetup,     // 16
    &CGameMain::StepReplayShot,      // 17
    &CGameMain::StepTrainingMenu,    // 18
    &CGameMain::StepHoleOut,         // 19
    &CGameMain::StepHoleOutShow,     // 20
    &CGameMain::StepHoleOutWait,     // 21
    &CGameMain::StepScoreBoard,      // 22
    &CGameMain::StepHoleEnd,         // 23
    nullptr,                         // 24
    &CGameMain::StepMissionTry,      // 25
    &CGameMain::StepMissionEnd,      // 26
    &CGameMain::StepMissionResult,   // 27
    &CGameMain::StepMissionRetry,    // 28
    &CGameMain::StepAimViewA,        // 29
    &CGameMain::StepAimViewB,        // 30
    &CGameMain::StepSpareView,       // 31
    &CGameMain::StepPlayMenu,        // 32
    &CGameMain::StepBoardView,       // 33
    &CGameMain::StepRoundEnd,        // 34
    &CGameMain::StepResultLoad,      // 35
    &CGameMain::StepResults,         // 36
    &CGameMain::StepCharaShow,       // 37
    &CGameMain::StepTournamentNext,  // 38
    &CGameMain::StepMissionNext,     // 39
    &CGameMain::StepSurvivalNext,    // 40
    &CGameMain::StepExit,            // 41
    &CGameMain::StepEditMission,     // 42
};

// Switches to the requested step, if there is one, and then keeps the load job going for the steps
// that need it. The frame count is raised before the switch and zeroed by it, so a new step's
// handler starts from 0. The count stops rising once it reaches 1024, well beyond the limits the
// ball-stop step compares it with.
void CGameMain::ApplyStepRequest() {
  if (m_nStepFrame < 1024) m_nStepFrame += GetFrameStep();
  // -1 is the empty request. A request for the step already running is a switch too: it restarts
  // the frame count and makes the previous step equal to the current one.
  if (m_nNextStep != -1) {
    AppLog("round: step %d\n", m_nNextStep);
    // The boards and the spare view return to this step, so it has to be saved before m_nStep is
    // overwritten.
    m_nPrevStep = m_nStep;
    m_nStep = m_nNextStep;
    m_nNextStep = -1;
    m_nStepFrame = 0;
    switch (m_nStep) {
      // Vibration is changed only on entry to these steps; every other step keeps the setting it
      // finds.
      case STEP_AIM:
      case STEP_AIM_COM:
      case STEP_AIM_VIEW_A:
      case STEP_AIM_VIEW_B:
        SetPadVibration(1);
        break;
      case STEP_TRAINING_MENU:
      case STEP_SCORE_BOARD:
        SetPadVibration(0);
        break;
      default:
        break;
    }
  }
  // Unlike the switch above, this runs in every frame of the step, so the job is handed over again
  // for as long as the step lasts.
  switch (m_nStep) {
    case STEP_ROUND_START:
    case STEP_NEXT_HOLE:
    case STEP_HOLE_WAIT:
    case STEP_ROUND_END:
    case STEP_RESULT_LOAD:
      g_JobThread.SetJob(&m_LoadJob);
      break;
    // A finished job goes back to idle and an idle one is left alone; in any other state it is
    // handed to the thread again.
    case STEP_AIM:
    case STEP_AIM_COM:
      // The prefetch and the reaction voice run while the player aims.
      if (m_LoadJob.m_nState == JOB_FINISHED)
        m_LoadJob.m_nState = JOB_IDLE;
      else if (m_LoadJob.m_nState != JOB_IDLE)
        g_JobThread.SetJob(&m_LoadJob);
      break;
    default:
      break;
  }
}

// The range test comes before the table lookup, so a negative step is never used as an index. A
// handler may already have requested the next step, in which case AfterStep sees m_nNextStep set
// while m_nStep is still the old one.
void CGameMain::ExecStep() {
  if (m_nStep >= 0 && m_nStep < STEP_COUNT && s_aStepHandler[m_nStep]) (this->*s_aStepHandler[m_nStep])();
  AfterStep();
}

void CGameMain::AfterStep() {
  // Once the shot input flag is set, the two aiming steps stop judging the stance, so the golfer
  // is not hidden in the middle of a swing. The two view steps judge it regardless of the flag.
  const bool swingDone = g_pGameState->m_Round.m_ucShotInputFlag != 0;
  const bool aiming = ((m_nStep == STEP_AIM || m_nStep == STEP_AIM_COM) && !swingDone) ||
                      m_nStep == STEP_AIM_VIEW_A || m_nStep == STEP_AIM_VIEW_B;
  if (aiming) {
    const bool out = m_pChara && m_pChara->IsOutOfLimits();
    if (m_pChara) {
      // A stance the legs cannot reach hides the golfer and its club and warns the player.
      m_pChara->SetShown(out ? 0 : 1);
    }
    // Calls SetVisible only when something has to change. A visible club with the stance out gives
    // true == true and is hidden; a visible club with the stance in gives true == false and is
    // left alone.
    if (m_pClub && (m_pClub->IsVisible() != 0) == out) m_pClub->SetVisible(out ? 0 : 1);
    if (m_pInpaneMgr) m_pInpaneMgr->ShowEasyDisp(0, out ? 1 : 0);
    // Only for the player's own aiming, and not in the frame where the handler has asked to leave
    // it. While the stance is out the input is reset every frame, so no stroke can build up.
    if (m_nStep == STEP_AIM && m_nNextStep == -1 && m_pShotInputMgr) {
      CShotInput* input = m_pShotInputMgr->GetActive();
      if (out)
        input->Reset();
      else
        input->m_bSecondStage = 1;
    }
  }
  // EquipmentRebuild counts its own calls, so it has to be called in each frame of these steps,
  // even when nothing has changed.
  if ((m_nStep == STEP_AIM || m_nStep == STEP_AIM_VIEW_A || m_nStep == STEP_AIM_VIEW_B) && m_bTrainingBall)
    EquipmentRebuild();
  // Tested on the request rather than the current step, so the message goes in the last frame of
  // the outgoing step.
  if (m_nNextStep == STEP_PLAYER_CHANGE && m_pInpaneMgr) m_pInpaneMgr->SetResultMessage(-1);
}

// Spreads an equipment change over five calls. The first only counts, the second freezes the scene
// and stops the effects, the third and fourth wait, and the fifth builds the new ball and club.
// The rebuild stores the new ids, so the sixth call finds them equal and sets the count back to 0
// for the next change.
void CGameMain::EquipmentRebuild() {
  CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  // Item 0 is the club set and item 1 the ball; the two members hold the ids of what is built now.
  if (player.m_asItem[0] == m_nClubSetId && player.m_asItem[1] == m_nBallId) {
    m_nEquipFrame = 0;
    return;
  }
  if (m_nEquipFrame == 1) {
    // The effects stop here, calls ahead of the rebuild, because the rebuild may delete a ball or
    // a club.
    SetFreezeFlags(true);
    if (m_pEffectMgr) {
      m_pEffectMgr->StopBallEffects();
      m_pEffectMgr->StopClubEffect();
      m_pEffectMgr->m_bBallGroup = 0;
      m_pEffectMgr->m_bClubGroup = 0;
    }
  }
  if (++m_nEquipFrame != 5) return;
  // Each of the two returns at once when its own item is unchanged, so a new club set leaves the
  // ball as it is.
  RebuildBall();
  RebuildClub();
  if (m_pInpaneMgr) m_pInpaneMgr->Reload();
  if (m_pEffectMgr) {
    m_pEffectMgr->m_bBallGroup = 1;
    m_pEffectMgr->m_bClubGroup = 1;
  }
  // The new ball onto the ground under it.
  if (m_pBall && m_pCourse) {
    const Vector4 at = m_pBall->m_vPosition;
    // A vertical segment reaching 10 units either way: a ball at height 3 is tested from 13 down
    // to -7. Without a hit the ball stays at the player's stored position.
    CSegment segment{{at.x, at.y + 10.0f, at.z, 1.0f}, {at.x, at.y - 10.0f, at.z, 1.0f}};
    CCollisionResult result;
    CollisionResult_Prepare(result);
    if (m_pCourse->TestFaces(segment, result)) {
      // The small lift keeps the ball from lying exactly in the face it was tested against.
      const Vector4 ground{result.m_contact.x, result.m_contact.y + 0.0001f, result.m_contact.z, 1.0f};
      m_pBall->SetPosition(ground);
      // The ball, the player's record and the course must agree on the position, so all three are
      // updated together.
      player.m_vBallPos = ground;
      TellCourseTheBall();
    }
  }
  SetFreezeFlags(false);
}

// Flips to the other of the two slots and reuses its ball if the item matches. With A in slot 0,
// choosing B builds it in slot 1, going back to A finds it in slot 0, and choosing C then replaces
// B.
void CGameMain::RebuildBall() {
  CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  const int item = player.m_asItem[1];
  if (item == m_nBallId) return;
  m_nBallId = item;
  // Training keeps two balls in slots 0 and 1, so going back to the last one loads nothing.
  const int slot = m_nTrainingBallPlayer == 0 ? 1 : 0;
  m_nTrainingBallPlayer = slot;
  // The flip has just turned away from the slot last in use, so the ball deleted here is the idle
  // one.
  if (!m_pBalls[slot] || m_pBalls[slot]->m_nBallItem != item) {
    delete m_pBalls[slot];
    bool loaded = false;
    m_pBalls[slot] = MakeBall(item, &loaded);
  }
  m_pBall = m_pBalls[slot];
  // A new or long idle ball knows nothing of the present lie, so position, orientation and surface
  // come from the player's record.
  m_pBall->SetPosition(player.m_vBallPos);
  TellCourseTheBall();
  m_pBall->m_mOrientation = player.m_mBall;
  m_pBall->m_nSurfaceAttribute = player.m_nAttribute;
  m_pBall->SelectModel(1);
  m_pBall->Show();
  // The golfer keeps its own pointer to the ball, which must follow the swap.
  if (m_pChara) m_pChara->m_pBall = m_pBall;
  if (CBall* other = m_pBalls[slot ^ 1]) other->Hide();
  if (m_pEffectMgr) {
    m_pEffectMgr->ClearBallEffects();
    m_pEffectMgr->SetBallEffect(item);
  }
}

// Works like RebuildBall with the same two-slot flip, but a club must also be detached before it
// is deleted or replaced.
void CGameMain::RebuildClub() {
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  const int item = player.m_asItem[0];
  if (item == m_nClubSetId) return;
  m_nClubSetId = item;
  const int slot = m_nTrainingClubPlayer == 0 ? 1 : 0;
  m_nTrainingClubPlayer = slot;
  if (!m_pClubs[slot] || m_pClubs[slot]->m_nSetItem != item) {
    if (m_pClubs[slot]) m_pClubs[slot]->DetachAll();
    delete m_pClubs[slot];
    bool loaded = false;
    m_pClubs[slot] = MakeClub(slot, item, false, &loaded);
  }
  // m_pClub still names the old club here, so this has to come before the next assignment.
  if (m_pClub && m_pClub != m_pClubs[slot]) m_pClub->DetachAll();
  m_pClub = m_pClubs[slot];
  // The link runs both ways: the club gets its holder and the golfer its club.
  m_pClub->SetHolder(m_pChara);
  if (m_pChara) m_pChara->m_pClub = m_pClub;
  m_pClub->Select(true);
  if (m_pEffectMgr) {
    m_pEffectMgr->ClearClubEffect();
    m_pEffectMgr->SetClubEffect(item);
  }
}
