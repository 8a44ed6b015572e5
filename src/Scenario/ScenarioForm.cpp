// The story scene: its layers, cameras, lights and fog, the episode core, the episode sound bank
// and the change to the next scene.
#include "Scenario/ScenarioForm.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Utillty/PadManager.h"
#include "Scenario/Episode/ScenarioCore.h"
#include "qmk/qmkBase/qmkDebug.h"

// Plays one story episode as a scene. Init builds the layers, cameras, lights and fog, takes the
// episode from the round record and starts the episode core. Update then runs the script frame by
// frame until the core reports its end, asks DecideNext once for the next scene and counts a short
// transition before changing to it. Draw works off a sound request in steps, one per call, and
// Term takes everything down, the core before the nodes it uses.
CScenarioForm* g_pScenarioForm = nullptr;

CForm* MakeScenarioForm() { return GAME_NEW CScenarioForm; }

CScenarioForm::CScenarioForm() = default;

CScenarioForm::~CScenarioForm() {
  // Clears the pointer only if it still names this form, so deleting an old form leaves a newer
  // current one in place.
  if (g_pScenarioForm == this) g_pScenarioForm = nullptr;
}

int CScenarioForm::Init(CForm*) {
  const std::int32_t tag = SetAllocID(ID_SCENARIO_FORM);
  // Set before the core starts, because CScenarioWorld finds its layers, lights and fog through
  // this pointer.
  g_pScenarioForm = this;
  m_nNextScene = -1;
  m_nTransition = 0;
  for (CLightNode*& light : m_pLight) {
    light = GAME_NEW CLightNode;
    light->SetPriority(-1);
  }
  for (CFogNode*& fog : m_pFog) {
    fog = GAME_NEW CFogNode;
    fog->SetPriority(-1);
  }
  for (int i = 0; i < 3; ++i) {
    m_pLayer[i] = GAME_NEW CCameraNode;
    m_pLayer[i]->SetPriority(i == 2 ? 65535 : -1);
    CScene::GetInstance()->Add(m_pLayer[i]);
    m_pCamera[i] = GAME_NEW CCamera;
  }
  CCamera& c0 = *m_pCamera[0];
  c0.m_vEye = {0.0f, 60.0f, -25.0f, 1.0f};
  c0.m_vTarget = {0.0f, 10.0f, 0.0f, 1.0f};
  c0.m_Projection.m_fNear = 0.05f;
  c0.m_Projection.m_fFar = 5000.0f;
  c0.m_Projection.m_fCenterX = 320.0f;
  c0.m_Projection.m_fCenterY = 240.0f;
  c0.UpdateProjection();
  c0.Update();
  m_pCamera[1]->m_Projection.m_fNear = 0.05f;
  m_pCamera[1]->m_Projection.m_fFar = 5000.0f;
  m_pCamera[1]->Update();
  m_pCamera[2]->Update();
  for (int i = 0; i < 3; ++i) m_pCamera[i]->SetCameraNode(m_pLayer[i]);

  m_nEpisode = m_nResult = 0;
  if (g_pGameState) ChooseEpisode(*g_pGameState, &m_nEpisode, &m_nResult);
  // Episode 7 with result 1 gives "scenario/Episode/Ep07_1.dat". Without a game state both numbers
  // stay 0.
  std::snprintf(m_szPath, sizeof m_szPath, "scenario/Episode/Ep%02d_%01d.dat", m_nEpisode, m_nResult);
  m_nSeRequest = -1;
  m_nSeStep = -1;
  m_nSeBank = 0;
  AppLog("scene 4: story episode %d, result %d\n", m_nEpisode, m_nResult);
  m_pCore = GAME_NEW CScenarioEpisode;
  m_pCore->LoadEpisodeFile(m_szPath);
  m_pCore->Start();
  SetAllocID(tag);
  return 0;
}

void CScenarioForm::ChooseEpisode(CGameState& state, std::int32_t* episode, std::int32_t* result) {
  CRoundState& round = state.m_Round;
  *episode = round.GetEpisode();
  *result = round.GetEpisodeResult();
  // The seen flag goes to the pair in the round record, before tournament 2 swaps the episode: a
  // record of 5 and 1 marks 5 and 1 but plays 23 and 1.
  CSaveData::SetEpisodeFlag(*episode, *result, 1);
  if (round.m_ucTournament == 2) {
    *episode = 23;
    if (*result == 1) state.m_aPlayer[0].SetCustomFlag(22, 1);
  }
}

void CScenarioForm::DrawStep() {
  GsState_SetBlend(0);
  if (m_pCore) m_pCore->DrawWindows();
  CScene::GetInstance()->Render();
}

void CScenarioForm::Update() {
  // Once a next scene is set the script no longer runs and frames are only counted: the background
  // colour changes on the 10th update and the scene on the 15th, while drawing goes on.
  if (m_nNextScene != -1) {
    ++m_nTransition;
    if (m_nTransition == 10) {
      if (m_nNextScene == SCENE_GAME_MAIN)
        g_HiG.SetBgColor(255, 255, 255, 255);
      else
        g_HiG.SetBgColor(0, 0, 0, 0);
    }
    if (m_nTransition == 15) ChangeScene(m_nNextScene);
    DrawStep();
    return;
  }
  const std::int32_t* b = g_PadManager.pads[0].buttons;
  auto heldOrPressed = [](std::int32_t n) { return n == 0 || n > 4; };
  if (heldOrPressed(b[PAD_L1]) && heldOrPressed(b[PAD_R1]) && heldOrPressed(b[PAD_SELECT]) &&
      b[PAD_START] == 1) {
    // The hidden combination asks for scene 10, which this edition does not have.
    ChangeScene(10);
    return;
  }
  for (CCamera* camera : m_pCamera) {
    if (!camera || !camera->HasPlugCamera()) continue;
    camera->UpdateFromPlug();
    // A path that has played its last frame plays that frame again next time, so the picture stays
    // put. Asked after the update, so that a path the script starts later in this frame begins at
    // its own first frame.
    const std::uint32_t length = camera->GetPlugAnimLength2();
    // The length is tested first because it is unsigned, and 0 - 1 would wrap round. A path of 100
    // frames is set back to 99 as soon as it gets there.
    if (length >= 1 && camera->GetPlugFrame() >= length - 1) {
      camera->SetPlugFrame(static_cast<float>(length - 1));
      camera->SetPlugMode(1);
    }
  }
  // The end is tested before the script runs, so the frame in which the script finishes is still
  // drawn and the decision falls in the next update.
  if (m_pCore && !m_pCore->m_bFinished) {
    m_pCore->RunScript();
    DrawStep();
    return;
  }
  // DecideNext changes the round record and may count a match up, so it must run once per episode;
  // storing its answer here sends later updates into the transition branch.
  m_nNextScene = g_pGameState ? DecideNext(*g_pGameState, m_nEpisode, m_nResult) : SCENE_MAIN_MENU;
  AppLog("scene 4: episode %d ends, next scene %d\n", m_nEpisode, m_nNextScene);
  m_nTransition = 0;
  DrawStep();
}

// A request takes four calls: free the old bank, load, set, play. m_nSeStep remembers the place
// between calls, and m_nSeRequest falls back to -1 only after playing.
void CScenarioForm::Draw() {
  if (m_nSeRequest == -1) return;
  switch (m_nSeStep) {
    case -1:
      StopSe(2);
      ReleaseSe(2);
      // Flipped only after the stop and release, since Bank(2) depends on it: with 0 it means bank
      // 2, with 1 bank 3. Flipping first would stop the wrong bank.
      m_nSeBank = 1 - m_nSeBank;
      g_bFlipAlways = 1;
      m_nSeStep = 0;
      break;
    case 0:
      LoadSe(2, m_nSeRequest);
      m_nSeStep = 1;
      break;
    case 1:
      SetSe(2);
      m_nSeStep = 2;
      break;
    default:
      PlaySe(2, 0);
      m_nSeRequest = -1;
      m_nSeStep = -1;
      g_bFlipAlways = 0;
      break;
  }
}

void CScenarioForm::Term(CForm*) {
  g_pScenarioForm = nullptr;
  ReleaseSe(2);
  ReleaseSe(3);
  VoiceQueueStop();
  m_nSeRequest = m_nSeStep = -1;
  if (m_pCore) {
    // The core reaches the layers through the form while it lets go of its nodes.
    g_pScenarioForm = this;
    m_pCore->End();
    g_pScenarioForm = nullptr;
    delete m_pCore;
    m_pCore = nullptr;
  }
  // Each camera lets go of its path and its layer before it is deleted, while the layers still
  // exist.
  for (CCamera*& camera : m_pCamera) {
    if (!camera) continue;
    camera->ReleasePlug();
    camera->SetCameraNode(nullptr);
    delete camera;
    camera = nullptr;
  }
  // The scene is emptied before the layers it was given in Init are deleted, so it keeps no
  // pointer to them.
  CScene::GetInstance()->Clear();
  for (CCameraNode*& layer : m_pLayer) {
    if (!layer) continue;
    layer->DetachChildren();
    delete layer;
    layer = nullptr;
  }
  for (CFogNode*& fog : m_pFog) {
    delete fog;
    fog = nullptr;
  }
  for (CLightNode*& light : m_pLight) {
    delete light;
    light = nullptr;
  }
  g_TaskList.Clear();
}

void CScenarioForm::LoadSe(int bank, int n) {
  if (!g_pGameSystem) return;
  char path[64];
  // Episode 3, result 0 and n = 5 give "SE/se_ep/Ep03_0/Ep03_0_05". The heap's allocation mode is
  // changed for the load alone and then put back.
  std::snprintf(path, sizeof path, "SE/se_ep/Ep%02d_%d/Ep%02d_%d_%02d", m_nEpisode, m_nResult, m_nEpisode,
                m_nResult, n);
  const std::int32_t mode = SetHeapAllocMode(0);
  g_pGameSystem->m_Seq.LoadBank(Bank(bank), path);
  SetHeapAllocMode(mode);
}

void CScenarioForm::SetSe(int bank) {
  if (g_pGameSystem) g_pGameSystem->m_Seq.SetBank(Bank(bank));
}

void CScenarioForm::ReleaseSe(int bank) {
  if (!g_pGameSystem) return;
  g_pGameSystem->m_Seq.UnsetBank(Bank(bank));
  g_pGameSystem->m_Seq.FreeBank(Bank(bank));
}

// The sound option is checked only here, so with effects switched off a bank is still loaded and
// set but stays silent.
void CScenarioForm::PlaySe(int bank, int sound) {
  if (!g_pGameSystem || !g_pGameState || !g_pGameState->m_SaveData.m_Options.m_ucSoundEffects) return;
  g_pGameSystem->m_Seq.Play(Bank(bank), sound, 0);
}

void CScenarioForm::StopSe(int bank) {
  if (g_pGameSystem) g_pGameSystem->m_Seq.StopBank(Bank(bank));
}
