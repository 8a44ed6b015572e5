// Steps 1-5: the hole's restart after its settings changed, the next hole's release and queue, the
// wait for the load job and the hole put in place (its shadow, banks, objects, lights and fade-in),
// and the player change with its synchronous golfer swap.
#include "Game/Ball/Ball.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/CupMarker.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/LoadingScreen.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Pin/Pin.h"
#include "Game/Tee/Tee.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/ObbGen.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/PlugNode.h"

// Carries the round from one hole to the next and from one player to the next. For a hole, the
// step fades out, queues a load list, lets the job thread run it, and then CompleteHole ties the
// loaded objects together and starts play. For a player change the same list is worked off at once
// on the calling thread, so the job must be at rest first. Both paths share the load list, the
// job's state, and the active and next player, where -1 means that no change is pending. Each step
// runs again every frame until it requests another.
void CGameMain::StepHoleFade() {
  if (m_pFade && !m_pFade->IsFinished()) return;
  ResetHoleObjects(false);
  g_HiG.SetBgColor(0, 0, 0, 0);
  DrawRoundWinds();
  RequestStep(STEP_NEXT_HOLE);
}

void CGameMain::StepNextHole() {
  ReleaseHoleObjects();
  FreePrefetch();
  const CRoundState& round = g_pGameState->m_Round;
  m_nActivePlayer = round.m_cCurPlayer;
  m_nNextPlayer = -1;
  ClearLoadList();
  AddLoad(LOAD_HOLE);
  // A lone player keeps the golfer, motions, club and equipment effects already loaded. With
  // several, the player's index is added to each base id, so player 2 queues LOAD_CHARA + 2 and so
  // on.
  if (round.m_ucPlayerCount > 1)
    for (int id : {LOAD_CHARA, LOAD_ANIME, LOAD_CLUB, LOAD_EQUIP_EFFECTS})
      AddLoad(static_cast<std::int16_t>(id + m_nActivePlayer));
  AddLoad(LOAD_END);
  g_JobThread.SetJob(&m_LoadJob);
  // The job is handed over idle: the list does not run until StepHoleWait sets JOB_RUN_LIST.
  m_LoadJob.m_nState = JOB_IDLE;
  if (m_pLoadingScreen && m_bFirstHole && m_pFade) m_pFade->Start(2, 60, 0, 0);
  RequestStep(STEP_HOLE_WAIT);
}

void CGameMain::StepHoleWait() {
  if (m_nStepFrame < 8) return;
  if (m_LoadJob.m_nState == JOB_IDLE) {
    // On the first hole the wait grows from 8 to 60 frames, the same length as given to the fade
    // started in StepNextHole.
    if (m_pLoadingScreen && m_bFirstHole && m_nStepFrame < 60) return;
    m_nWork = 0;
    m_bHoleLoaded = false;
    if (m_pLoadingScreen && m_bFirstHole) m_pLoadingScreen->Start();
    // Long reads of the hole do not hand the baton on between their pieces.
    m_nSavedYield = g_JobThread.m_nYield;
    // The saved value must come back on every way out of the load: the failure branch below and
    // CompleteHole both restore it.
    g_JobThread.m_nYield = 0;
    m_LoadJob.m_nState = JOB_RUN_LIST;
    return;
  }
  if (m_LoadJob.m_nState != JOB_FINISHED) return;
  if (m_bLoadFailed) {
    // The loader named what it could not read; nothing is put in place and the round leaves.
    m_LoadJob.m_nState = JOB_IDLE;
    g_JobThread.m_nYield = m_nSavedYield;
    // An exit scene that has already been chosen is kept.
    if (m_nExitScene < 0) m_nExitScene = SCENE_MAIN_MENU;
    return;
  }
  if (g_pGameState->m_Round.m_ucCourse < 7) {
    // m_nWork counts the calls after the load. At 0 the fade starts; once it has finished, each
    // call adds one, so the value goes from 1 to 8 in seven calls. The objects freeze at 2, and at
    // 8 the hole is put in place.
    if (m_nWork == 0) {
      g_HiG.SetBgColor(0, 0, 0, 0);
      if (m_pFade) {
        m_pFade->SetColor(2);
        m_pFade->Start(1, 30, 0, 0);
      }
      m_nWork = 1;
      return;
    }
    if (m_pFade && !m_pFade->IsFinished()) return;
    // Clearing the flag makes CompleteHole delete the loading screen.
    if (m_nWork == 1) m_bFirstHole = false;
    if (m_nWork == 2) SetFreezeFlags(true);
    if (++m_nWork == 8) {
      SetupHoleShadow();
      RequestHoleBanks();
      CompleteHole();
    }
    return;
  }
  // The edit course: the loading screen shows until it has run out, then the hole is built.
  if (m_nWork == 0) {
    // Dropping the hold lets the loading screen come to its end, which the m_bDone test below
    // waits for.
    if (m_pLoadingScreen) m_pLoadingScreen->m_bHold = 0;
    m_nWork = 1;
    return;
  }
  if (m_pLoadingScreen && !m_pLoadingScreen->m_bDone) return;
  // The hole's shadow and banks are set up at 8, where the fade also starts. The count then runs
  // on to 15, and from there only the fade is waited for.
  if (m_nWork >= 15) {
    if (m_pFade && !m_pFade->IsFinished()) return;
    // With the flag set, CompleteHole keeps the loading screen, and the next hole loads behind it
    // again.
    m_bFirstHole = true;
    CompleteHole();
    return;
  }
  if (m_nWork == 2) SetFreezeFlags(true);
  if (m_nWork == 8) {
    SetupHoleShadow();
    RequestHoleBanks();
    g_HiG.SetBgColor(0, 0, 0, 0);
    if (m_pFade) {
      m_pFade->SetColor(2);
      m_pFade->Start(1, 30, 0, 0);
    }
  }
  ++m_nWork;
}

void CGameMain::CompleteHole() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  // Back to idle, so that the next StepHoleWait starts a new load instead of taking this one as
  // finished.
  m_LoadJob.m_nState = JOB_IDLE;
  g_JobThread.m_nYield = m_nSavedYield;
  if (m_pCourse) m_pCourse->PlaceObjects();

  const int a = m_nActivePlayer;
  m_pChara = m_pCharas[a];
  // With the training ball, club and ball come from their own chosen slots, while the golfer
  // remains the active player's.
  m_pClub = m_bTrainingBall ? m_pClubs[m_nTrainingClubPlayer] : m_pClubs[a];
  m_pBall = m_bTrainingBall ? m_pBalls[m_nTrainingBallPlayer] : m_pBalls[a];
  for (CBall* ball : m_pBalls)
    if (ball) ball->SetSeams(m_pCourse, nullptr, m_pEffectMgr, this);
  if (m_pChara) {
    m_pChara->m_pBall = m_pBall;
    m_pChara->m_pClub = m_pClub;
  }
  if (m_pClub) m_pClub->SetHolder(m_pChara);
  ClearLoadList();
  round.m_Shot.ClearSwing();
  round.m_ucShotInputFlag = 0;

  ChangePlayer();
  if (m_pTee) {
    m_pTee->m_Model.SetAttachA(m_pLightNodes[1]);
    m_pTee->m_Model.Detach();
  }
  if (m_pCupMarker) {
    m_pCupMarker->m_pLight = m_pLightNodes[8];
    m_pCupMarker->m_Model.SetAttachA(m_pLightNodes[8]);
    if (m_pCameraNodes[0]) m_pCameraNodes[0]->AddChild(&m_pCupMarker->m_Model);
  }
  SetupLensFlare();
  ShowLensFlare();
  if (m_pInpaneMgr) m_pInpaneMgr->ShowEasyDisp(0, 0);
  if (!m_bFirstHole) {
    delete m_pLoadingScreen;
    m_pLoadingScreen = nullptr;
  }
  if (m_pFade) {
    m_pFade->SetColor(2);
    m_pFade->Start(2, 60, 0, 0);
  }
  ClearComFlags();
  BuildComTargets();
  // A resumed round goes straight to the aim; the flag is used up here, so later holes begin with
  // the shot set-up.
  RequestStep(m_bResumed ? STEP_AIM_SETUP : STEP_SHOT_SETUP);
  m_bResumed = false;
  const CPlayerState& player = round.GetCurrentPlayer();
  m_nClubSetId = player.m_asItem[0];
  m_nBallId = player.m_asItem[1];
  const HoleInfo* hole = state.GetCurrentHoleInfo();
  if (IRoundSound* sound = GetRoundSound()) sound->SetupHole(hole->m_nWeather, hole->m_ucWindSpeed);
  state.SetHolePars(round.m_ucCourse);
  if (m_pShadowNode) {
    CPlugShadowObj& shadow = m_pShadowNode->m_Model;
    if (m_pChara) shadow.AddShadowObject(&m_pChara->m_Model);
    if (m_pClub && m_pClub->m_pCurrent) shadow.AddShadowObject(&m_pClub->m_pCurrent->m_Model);
    if (m_pPin) shadow.AddShadowObject(&m_pPin->m_Flag.m_Model);
  }
  // The club model given to the shadow is remembered, because StepPlayerChange must remove that
  // very one even if the club in hand has changed by then.
  m_pShadowClubModel = m_pClub ? m_pClub->m_pCurrent : nullptr;
}

void CGameMain::SetupHoleShadow() {
  // Works once for each loaded hole: StepHoleWait lowers the flag before the job starts, and the
  // end of this method lowers it again.
  if (!m_bHoleLoaded) return;
  if (m_pShadowNode && m_pCourse) {
    CPlugShadowObj& shadow = m_pShadowNode->m_Model;
    if (m_pCourse->m_bEdit) {
      // The edit course brings no shadow data: it is built from the hole's model and kept with the hole.
      CModelNode* model = m_pCourse->GetCourseModel();
      if (model) {
        shadow.BuildShadow(&model->m_Model);
        m_SwdData.Free();
        m_SwdData.m_nSize = CObbGen::GetOutputSize();
        m_SwdData.m_pData = static_cast<std::uint8_t*>(m_pShadowNode->TakeShadowData());
        // Size and pointer must agree, so a build that yields no data leaves an empty record.
        if (!m_SwdData.m_pData) m_SwdData.m_nSize = 0;
      }
    } else if (m_SwdData.IsLoaded()) {
      shadow.SetShadowData(m_SwdData.m_pData);
    }
  }
  SetupShadowLight();
  m_bHoleLoaded = false;
}

void CGameMain::RequestHoleBanks() {
  // Allocations made up to the end of the method are counted under the sound id; the former tag is
  // put back last.
  const std::int32_t tag = SetAllocID(ID_GAME_SOUND);
  m_anVoiceSet[0] = GameRand() & 1;
  // The first voice set is 0 or 1 and the second 2 or 3, so the two can never be the same.
  m_anVoiceSet[1] = (GameRand() & 1) + 2;
  RequestBank(4, m_anVoiceSet[0]);
  RequestBank(5, m_anVoiceSet[1]);
  RequestBank(10, g_pGameState->m_aPlayer[m_nActivePlayer].m_sCharaId);
  BindRequestedBanks();
  SetAllocID(tag);
}

void CGameMain::StepPlayerChange() {
  if (m_nStepFrame == 2) SetFreezeFlags(true);
  const std::uint32_t job = m_LoadJob.m_nState;
  // The load list and its objects belong to the job while it runs, so the change waits until it is
  // idle or finished.
  if (m_nStepFrame < 4 || (job != JOB_IDLE && job != JOB_FINISHED)) return;
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_FOURSOME) {
    round.SwitchTeam();
    m_nNextPlayer = round.GetTeamPlayer(-1);
    // When the team to play gives the same player again, there is nothing to swap and the aim
    // follows directly.
    if (m_nNextPlayer == m_nActivePlayer) m_nNextPlayer = -1;
  } else {
    ChooseNextPlayer(false);
  }
  if (m_nNextPlayer < 0) {
    RequestStep(STEP_AIM_SETUP);
    return;
  }
  // Golfer and club leave the shadow before StepPlayerLoad deletes them, or the shadow node would
  // keep pointers to freed models.
  if (m_pShadowNode) {
    if (m_pChara) m_pShadowNode->m_Model.RemoveShadowObject(&m_pChara->m_Model);
    if (m_pShadowClubModel) m_pShadowNode->m_Model.RemoveShadowObject(&m_pShadowClubModel->m_Model);
  }
  m_pShadowClubModel = nullptr;
  for (int p = 0; p < kPlayers; ++p) {
    if (m_pCharas[p]) m_pCharas[p]->m_bVisible = 0;
    if (m_pClubs[p]) m_pClubs[p]->ReleaseAnims();
    if (m_pBalls[p] && state.m_aPlayer[p].m_ucHoledOut) m_pBalls[p]->ReleaseAnims();
  }
  if (m_pEffectMgr) {
    m_pEffectMgr->StopBallEffects();
    m_pEffectMgr->StopClubEffect();
  }
  ReleaseBank(11);
  // If the prefetch was made for this very player, its list and banks are used as they stand.
  // Otherwise they are dropped and a new list is queued for the right player.
  if (m_nPrefetchPlayer != m_nNextPlayer) {
    FreePrefetch();
    FreeRequestedBanks();
    ClearLoadList();
    for (int id : {LOAD_CHARA, LOAD_CLUB, LOAD_ANIME, LOAD_EQUIP_EFFECTS})
      AddLoad(static_cast<std::int16_t>(id + m_nNextPlayer));
    AddLoad(LOAD_END);
  }
  RequestStep(STEP_PLAYER_LOAD);
}

void CGameMain::StepPlayerLoad() {
  // Every player's golfer and club go, not just the last one's, before the new ones are built.
  for (int p = 0; p < kPlayers; ++p) {
    DeleteChara(p);
    DeleteClub(p);
  }
  // The list is walked twice from its start: one pass unloads what the entries replace, the next
  // builds them. The read position must therefore be reset before each pass.
  m_LoadList.m_nRead = 0;
  while (UnloadEntry()) {
  }
  m_LoadList.m_nRead = 0;
  while (BuildEntry()) {
  }
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  // The index changes before the pointers below are fetched, since they are all looked up by it.
  m_nActivePlayer = m_nNextPlayer;
  m_nNextPlayer = -1;
  round.m_cCurPlayer = static_cast<std::int8_t>(m_nActivePlayer);
  m_pChara = m_pCharas[m_nActivePlayer];
  m_pClub = m_pClubs[m_nActivePlayer];
  m_pBall = m_pBalls[m_nActivePlayer];
  // The golfer must hang under the world camera's node; it is taken off any other parent before
  // being added.
  if (m_pChara && m_pCameraNodes[0] && m_pChara->GetParent() != m_pCameraNodes[0]) {
    m_pChara->Detach();
    m_pCameraNodes[0]->AddChild(m_pChara);
  }
  if (round.m_ucPlayerCount > 1) {
    if (round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_FOURSOME) {
      // Each team's ball is the ball of the member who plays it next.
      for (int t = 0; t < 2; ++t) {
        const int next = round.GetTeamNextPlayer(t);
        if (next >= 0 && next < kPlayers && m_pBalls[next]) m_pBalls[next]->ShowAtRest(true);
      }
      const int current = round.m_cCurPlayer;
      if (current >= 0 && current < kPlayers && m_pBalls[current])
        m_pBalls[current]->ShowAtRest(state.m_aPlayer[current].m_ucOnTee ? true : round.GetTeamFlag() != 0);
    } else {
      // Players still on the tee or in the cup have no ball on the course.
      for (int p = 0; p < round.m_ucPlayerCount; ++p) {
        if (p == m_nActivePlayer || !m_pBalls[p]) continue;
        const CPlayerState& player = state.m_aPlayer[p];
        m_pBalls[p]->ShowAtRest(player.m_ucHoledOut != 0 || player.m_ucOnTee != 0);
      }
    }
  }
  if (m_pChara) {
    m_pChara->m_pBall = m_pBall;
    m_pChara->m_pClub = m_pClub;
  }
  if (m_pClub) m_pClub->SetHolder(m_pChara);
  if (m_pShadowNode) {
    if (m_pChara) m_pShadowNode->m_Model.AddShadowObject(&m_pChara->m_Model);
    if (m_pClub && m_pClub->m_pCurrent) m_pShadowNode->m_Model.AddShadowObject(&m_pClub->m_pCurrent->m_Model);
  }
  m_pShadowClubModel = m_pClub ? m_pClub->m_pCurrent : nullptr;
  if (m_pInpaneMgr) m_pInpaneMgr->ShowEasyDisp(0, 0);
  BindRequestedBanks();
  // A failed load still goes on to the aim step, but the exit scene is set so that the round
  // leaves, unless another exit was already chosen.
  if (m_bLoadFailed && m_nExitScene < 0) m_nExitScene = SCENE_MAIN_MENU;
  RequestStep(STEP_AIM_SETUP);
}
