// The main menu's stand-in.
#include "GameSystem/StandIn/MainMenuStandIn.h"

#include "Game/GameData/GameState.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/MemoryCardCheckForm.h"
#include "GameSystem/MovieForm.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/Scene.h"
#include "qmk/qmkBase/qmkDebug.h"

// Runs a start-up sequence once. The first entry builds a camera node with a memory-card node
// under it and starts that screen's load; Update renders until the screen is idle, then asks for
// the movie scene, names this scene as the one to follow it, and frees both nodes. A later entry
// builds nothing, and Update then returns at once because the node pointer is null.
int CMainMenuStandIn::Init(CForm*) {
  if (m_bStarted) {
    if (!m_bLogged) AppLog("scene 2: not built yet, next scene -1\n");
    m_bLogged = true;
    return 0;
  }
  m_bStarted = true;
  AppLog("scene 2: not built yet: the start-up load of the save data, then the opening movie\n");
  SetAllocID(ID_MAIN_MENU_FORM);
  g_HiG.SetBgColor(0, 0, 0, 0);
  m_pCameraNode = GAME_NEW CCameraNode;
  m_pCameraNode->SetPriority(-1);
  CScene::GetInstance()->Add(m_pCameraNode);
  m_pNode = GAME_NEW CMemoryCardNode;
  m_pCameraNode->AddChild(m_pNode);
  m_pNode->m_Screen.SetDataMask(20);
  m_pNode->m_Screen.SetState(MC_STATE_LOAD_UI);
  return 0;
}

void CMainMenuStandIn::Update() {
  if (!m_pNode) return;
  CScene::GetInstance()->Render();
  const CMemoryCardEx& screen = m_pNode->m_Screen;
  // The load takes many frames, and the nodes have to live until the screen is idle.
  if (screen.m_nState != MC_STATE_IDLE) return;
  AppLog("scene 2: start-up load ended (loaded %d, written %d), opening movie next\n",
         screen.m_bLoaded ? 1 : 0, screen.m_bWritten ? 1 : 0);
  if (g_pGameState) g_pGameState->m_Round.m_nMovie = 0;
  if (auto* movie = static_cast<CMovieForm*>(g_pGameSystem ? g_pGameSystem->GetScene(SCENE_MOVIE) : nullptr))
    movie->m_nNextScene = SCENE_MAIN_MENU;
  ChangeScene(SCENE_MOVIE);
  CScene::GetInstance()->Clear();
  // Unlinked before the delete, so the camera node keeps no pointer to a freed child.
  m_pNode->Detach();
  delete m_pNode;
  m_pNode = nullptr;
  delete m_pCameraNode;
  m_pCameraNode = nullptr;
}

void CMainMenuStandIn::Term(CForm*) {}
