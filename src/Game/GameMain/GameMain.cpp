// The round scene's object: construction, the new-round reset, entry and exit of the scene, and the
// order of one frame's work.
#include "Game/GameMain/GameMain.h"

#include <string>

#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Game/GameMain/CupMarker.h"
#include "Game/GameMain/GameMainEffects.h"
#include "Game/GameMain/LoadingScreen.h"
#include "Game/GameMain/PictureLoader.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/GameMain/RoundSound.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Pin/Pin.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Tee/Tee.h"
#include "GameRand.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/Form/TaskList.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/PlugNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Sprite/LensFlareNode.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "qmk/console/ConsoleClock.h"
#include "qmk/qmkBase/DebugPrint.h"

// Runs a round of golf as one long-lived scene object. Init clears the old state, loads and builds
// the round and requests the first step; Update then applies the pending step, runs it and,
// outside the loading steps, moves the objects and renders; Term releases what was built. Steps
// hand over through m_nNextStep, which Update also reads late in the frame to prepare for the step
// to come. Reset only forgets pointers, so a used round must go through Term before Init is called
// again.
CGameMain* g_pGameMain = nullptr;

namespace {

// The tournament the round plays and its field's opponents in entry order, in the log: a round can
// be told by them and followed.
void LogTournamentField(const CRoundState& round) {
  // The field's last place is left out of the list: a field of 4 logs three opponents, and a field
  // of 1 or 0 logs none.
  const int n = round.GetFieldSize();
  std::string ids;
  for (int i = 0; i + 1 < n; ++i) ids += " " + std::to_string(round.m_aField[i].m_ucOpponent);
  AppLog("round: tournament %d, field of %d:%s\n", round.m_ucTournament, n, ids.c_str());
}

}  // namespace

CForm* MakeGameMain() { return GAME_NEW CGameMain; }

bool GameStep_IsLoading(int step) {
  return step == STEP_ROUND_START || step == STEP_NEXT_HOLE || step == STEP_HOLE_WAIT ||
         step == STEP_PLAYER_LOAD || step == STEP_ROUND_END || step == STEP_RESULT_LOAD;
}

// Clearing the pointer makes a second call harmless. The struct has no destructor, so a block not
// freed through here or by its holder stays allocated.
void RoundFile::Free() {
  if (m_pData) MemFree(m_pData);
  m_pData = nullptr;
  m_nSize = 0;
}

void CGameMainJob::Exec() { m_pOwner->JobExec(); }

CGameMain::CGameMain() : m_LoadJob(this) {
  g_pGameMain = this;
  SetCharacterRound(this);
  SetComTargets(GameMain_ComTargets());
  // Made here, at start-up: its first construction clears the job thread's current job.
  GetPictureLoader();
  Reset();
}

CGameMain::~CGameMain() {
  for (auto& records : m_LegRecords)
    for (CHeightMap& record : records) record.Clear();
  // The registrations are cleared only while they still point here, so another instance that has
  // taken them over keeps them.
  if (GetCharacterRound() == this) SetCharacterRound(nullptr);
  GameMain_UnregisterSound(this);
  if (g_pGameMain == this) g_pGameMain = nullptr;
}

// Runs from the constructor and again early in Init. Nothing is deleted or freed: overwriting a
// pointer or a RoundFile that still owns something would leak it. m_nStep is left as it is; only
// the pending and previous steps are cleared.
void CGameMain::Reset() {
  m_nNextStep = -1;
  m_nPrevStep = -1;
  m_nExitScene = -1;
  m_nStepFrame = m_nSubStep = m_nEquipFrame = m_nWork = 0;
  m_bFirstHole = true;
  m_bTrainingBall = m_bResumed = m_bHoleLoaded = m_bItemChecks = m_bLoadFailed = false;
  m_nClubSetId = m_nBallId = 0;
  // The editor's jump target and tee cursor outlive a reset.
  m_nEditMenuCursor = m_nEditField = m_nEditTextLength = 0;
  m_bEditing = 0;
  m_bEditJumpFirst = false;
  // Every object was released by the last Term; the pointers only forget them here.
  m_pHudCamera = nullptr;
  m_pCameraMgr = nullptr;
  for (auto& n : m_pCameraNodes) n = nullptr;
  for (auto& n : m_pLightNodes) n = nullptr;
  for (auto& n : m_pFogNodes) n = nullptr;
  for (auto& n : m_pAlphaTestNodes) n = nullptr;
  m_pFade = nullptr;
  m_pEffectMgr = nullptr;
  m_pBlendNode = nullptr;
  m_pScreenRect = nullptr;
  m_pCourse = nullptr;
  m_pTee = nullptr;
  m_pPin = nullptr;
  m_pCupMarker = nullptr;
  m_pLensFlare = nullptr;
  m_bLensFlareAllowed = 0;
  m_pGridA = nullptr;
  m_pGridB = nullptr;
  m_pShadowNode = nullptr;
  m_pShadowClubModel = nullptr;
  m_SwdData = RoundFile{};
  m_pInpaneMgr = nullptr;
  m_pResultMgr = nullptr;
  m_pPlayMenuMgr = nullptr;
  m_pDrawNodeVec = nullptr;
  m_pShotInputMgr = nullptr;
  m_pLoadingScreen = nullptr;
  m_pCharaModelBuf = nullptr;
  for (auto& f : m_PackBuf) f = RoundFile{};
  for (auto& d : m_pPackDir) d = nullptr;
  for (auto& f : m_ItemPackBuf) f = RoundFile{};
  m_nLastLoadPlayer = 0;
  m_nActivePlayer = 0;
  m_nNextPlayer = -1;
  m_nPrefetchPlayer = -1;
  m_nTrainingBallPlayer = m_nTrainingClubPlayer = 0;
  m_pChara = nullptr;
  m_pBall = nullptr;
  m_pClub = nullptr;
  for (int p = 0; p < kPlayers; ++p) {
    m_pCharas[p] = nullptr;
    m_pBalls[p] = nullptr;
    m_pClubs[p] = nullptr;
  }
  m_nReplaySlot = -1;
  m_nReplayStrokes = 0;
  m_bReplayApplied = false;
  m_bComPlanReady = 0;
  ClearLoadList();
  if (IRoundSound* sound = GetRoundSound()) sound->Reset();
}

// Ties the random state to the second at which the round is entered. At 30 seconds the byte is
// 0x30, so the loop runs 48 times; at 0 seconds nothing advances. Every slot takes the same number
// of steps, each from its own value.
void CGameMain::WarmUpRandom(std::uint8_t secondsByte) {
  // The packed BCD byte is taken as it stands: seconds 00-59 give 0-89 rounds.
  for (int i = 0; i < secondsByte; ++i) {
    GameRand();
    for (int slot = 0; slot < kRandomSeedSlotCount; ++slot)
      g_RandomSeedSlots[slot] = g_RandomSeedSlots[slot] * 1103515245u + 12345u;
  }
}

int CGameMain::Init(CForm* previous) {
  PrintMemoryReport();
  // The caller's allocation tag is kept and put back at the end, so only what Init allocates in
  // between is booked under the round's.
  const std::int32_t tag = SetAllocID(ID_GAME_MAIN);
  const bool fromStory =
      previous != nullptr && g_pGameSystem != nullptr && previous == g_pGameSystem->GetScene(SCENE_SCENARIO);
  if (fromStory)
    g_HiG.SetBgColor(255, 255, 255, 255);
  else
    g_HiG.SetBgColor(0, 0, 0, 0);
  GameMain_RegisterSound(this);
  g_JobThread.SetJob(&m_LoadJob);
  m_LoadJob.m_nState = JOB_IDLE;
  std::uint8_t clock[8];
  ConsoleClockRead(clock);
  WarmUpRandom(clock[1]);
  if (IRoundSound* sound = GetRoundSound()) sound->StopMusic();
  // Has to come before the set-up below: it nulls the scene pointers and clears m_bTrainingBall
  // and the pending step, and would wipe them if run later.
  Reset();
  const CRoundState& round = g_pGameState->m_Round;
  AppLog("scene 3: round of game mode %d, course %d, hole %d, %d player(s)\n", round.m_nGameMode,
         round.m_ucCourse, round.m_ucHole, round.m_ucPlayerCount);

  InitRound();
  ReplayRecord::ClearScratch();
  InitRoundResume();
  if (round.m_nPlayStyle == 0 &&
      (round.m_nGameMode == GAMEMODE_TOURNAMENT || round.m_nGameMode == GAMEMODE_FINAL_TOURNAMENT))
    LogTournamentField(round);
  LoadCommonPack();
  if (round.m_nPlayStyle == 0 &&
      (round.m_nGameMode == GAMEMODE_TRAINING || round.m_nGameMode == GAMEMODE_TESTPLAY))
    m_bTrainingBall = LoadTrainingBallPack();
  LoadRoundBanks();
  CreateScene();
  if (m_pFade) {
    m_pFade->SetColor(fromStory ? 1 : 2);
    m_pFade->Start(2, 30, 0, 0);
  }
  m_nStepFrame = 0;
  // Reset does not touch this field, so a return step left by an earlier round is cleared here.
  m_nEditReturnStep = -1;
  RequestStep(STEP_ROUND_START);
  SetAllocID(tag);
  return 0;
}

// The instance outlives the round, so its destructor cannot be relied on to release things between
// rounds; this must. Deleted pointers are nulled, which also makes the null tests elsewhere hold.
void CGameMain::Term(CForm* next) {
  (void)next;
  SetPadVibration(0);
  delete m_pLoadingScreen;
  m_pLoadingScreen = nullptr;
  // Cleared while the camera, alpha-test and light nodes deleted further down still exist.
  CScene::GetInstance()->Clear();
  for (CCameraNode*& node : m_pCameraNodes) {
    if (!node) continue;
    node->DetachChildren();
    delete node;
    node = nullptr;
  }
  ReleasePlayObjects();
  delete m_pLensFlare;
  m_pLensFlare = nullptr;
  for (CAlphaTestNode*& node : m_pAlphaTestNodes) {
    delete node;
    node = nullptr;
  }
  for (CLightNode*& node : m_pLightNodes) {
    delete node;
    node = nullptr;
  }
  for (int slot = 0; slot < PACK_COUNT; ++slot) FreePack(slot);
  if (m_pCharaModelBuf) MemFree(m_pCharaModelBuf);
  m_pCharaModelBuf = nullptr;
  for (auto& records : m_LegRecords)
    for (CHeightMap& record : records) record.Clear();
  if (IRoundSound* sound = GetRoundSound()) sound->StopMusic();
  SetVoiceStreamLoop(1);
  // Another job set in the meantime is left in place; the course and camera registrations below
  // follow the same rule.
  if (g_JobThread.GetJob() == &m_LoadJob) g_JobThread.SetJob(nullptr);
  if (GetCourseRound() == this) SetCourseRound(nullptr);
  if (GetCameraRound() == this) SetCameraRound(nullptr);
  GameMain_UnregisterEffects(this);
  GameMain_UnregisterSound(this);
  SetRoundCourse(nullptr);
}

void CGameMain::TellCourseTheBall() {
  if (m_pBall && m_pCourse) m_pCourse->SetBallPosition(m_pBall->m_vPosition);
}

int CGameMain::GetFrameStep() { return CurrentFrameStep(); }

// The order matters: the step runs first and may change what the objects do this frame, the
// objects move next, and rendering comes after them. A step requested by ExecStep is still pending
// when the switch near the end looks at it.
void CGameMain::Update() {
  ApplyStepRequest();
  ExecStep();
  if (GameStep_IsLoading(m_nStep)) {
    // While the hole loads only the loading screen and the fade run.
    if (m_pLoadingScreen) {
      m_pLoadingScreen->Step();
      m_pLoadingScreen->Draw();
    }
    if (m_pFade) m_pFade->Update();
    return;
  }
  if (m_pHudCamera) m_pHudCamera->Update();
  g_TaskList.CallAll();
  // Golfer, club, course, pin, tee and cup marker advance once per tick, but the ball's Update is
  // called once per frame. With a frame step of 2 the course updates twice and the ball once; with
  // 0 these objects stand still while the ball and effects still get their call.
  const int ticks = GetFrameStep();
  for (int tick = 0; tick < ticks; ++tick) {
    if (m_pChara) m_pChara->TaskUpdate();
    if (m_pClub) m_pClub->Update();
    if (m_pCourse) m_pCourse->Update();
    if (m_pPin) m_pPin->Update();
    if (m_pTee) m_pTee->Update();
    if (m_pCupMarker) {
      // Refreshed in every tick after the course has moved, because the marker reads only these
      // copies. When no camera matrix is available, the eye keeps its last value.
      if (m_pCourse) m_pCupMarker->m_vCup = m_pCourse->GetPinPosition();
      Matrix4 toWorld;
      if (GetCameraToWorld(&toWorld))
        m_pCupMarker->m_vEye = Vector4{toWorld.m[3][0], toWorld.m[3][1], toWorld.m[3][2], 1.0f};
      m_pCupMarker->Update();
    }
  }
  if (m_pBall) m_pBall->Update();
  TellCourseTheBall();

  CModelNode* clubModel = m_pClub ? m_pClub->m_pCurrent : nullptr;
  // The shadow's caster list changes only when the club model does. Remembering the model last
  // seen avoids adding it again every frame and tells which one to take out.
  if (clubModel != m_pShadowClubModel) {
    if (m_pShadowNode) {
      if (m_pShadowClubModel) m_pShadowNode->m_Model.RemoveShadowObject(&m_pShadowClubModel->m_Model);
      if (clubModel) m_pShadowNode->m_Model.AddShadowObject(&clubModel->m_Model);
    }
    m_pShadowClubModel = clubModel;
  }
  if (IRoundSound* sound = GetRoundSound()) sound->Frame();
  if (m_pEffectMgr) m_pEffectMgr->Update();

  // Tests the requested step, not the running one, so that this work is done before the frame is
  // rendered and the new step begins.
  switch (m_nNextStep) {
    case STEP_NEXT_HOLE:
      ResetHoleObjects(false);
      break;
    case STEP_AIM_SETUP:
      if (g_pGameState->m_Round.GetCurrentPlayer().m_sPad < 0) SetDisplayHold(true);
      break;
    case STEP_AIM:
      if (g_pGameState->m_Round.m_ucShotInputFlag) SetDisplayHold(true);
      break;
    case STEP_EXIT:
      DetachRoundObjects();
      break;
    default:
      break;
  }
  CScene::GetInstance()->Render();
  if (m_pFade) m_pFade->Update();
}

void CGameMain::Draw() {
  if (m_pInpaneMgr) m_pInpaneMgr->Draw();
  if (m_pResultMgr) m_pResultMgr->Draw();
  if (m_pPlayMenuMgr) m_pPlayMenuMgr->Draw();
  // Lifts both the freeze and the display hold that Update may have set while the aiming step was
  // pending.
  if ((m_nStep == STEP_AIM || m_nStep == STEP_AIM_COM) && m_nStepFrame == 0) SetFreezeFlags(false);
  // -1 means no exit is wanted; 0 and above name a scene. The request replaces whatever step was
  // pending, and the sub-step goes back to 0 for the exit step.
  if (m_nExitScene >= 0) {
    m_nSubStep = 0;
    RequestStep(STEP_EXIT);
  }
}

void CGameMain::SetFreezeFlags(bool on) {
  g_bSkipDraw = on ? 1 : 0;
  g_bFlipAlways = on ? 1 : 0;
}

// Touches only the flip flag, so drawing goes on. SetFreezeFlags(false) ends a hold too, but
// SetDisplayHold(false) does not end the draw skipping of a freeze.
void CGameMain::SetDisplayHold(bool on) { g_bFlipAlways = on ? 1 : 0; }
