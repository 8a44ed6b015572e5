// The memory-card screen of the club house.
#include "MainMenu/Other/MenuMC.h"

#include "Game/GameData/GameState.h"
#include "Lib/Memory/GameNew.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "qmk/qmkBase/DebugPrint.h"

// Frees the node when the screen goes away before Draw has handed over; after the hand-over the
// pointer is null and nothing is left to do.
CMenuMC::~CMenuMC() {
  if (m_pNode) {
    m_pNode->Detach();
    delete m_pNode;
  }
}

void CMenuMC::StartStep() {
  // Set-up belongs to frame 0 alone. Later calls only count, and counting from 0 the twentieth
  // call moves the screen on to its main phase.
  if (m_nFrame == 0) {
    m_nReturnId = g_pMenuSharedState ? g_pMenuSharedState->m_nMcReturnId : MENU_TITLE;
    CMainMenu* menu = CMainMenu::GetInstance();
    if (m_nReturnId == MENU_TITLE && menu) menu->SetModelsVisible(0);
    if (!m_pNode) m_pNode = GAME_NEW MenuMCNode;
    if (menu && menu->GetLayer(3)) m_pNode->SetParent(menu->GetLayer(3));
    m_pNode->m_Card.SetDataMask(g_pMenuSharedState ? g_pMenuSharedState->m_nMcDataMask : 20);
    m_pNode->m_Card.SetState(MC_STATE_LOAD_UI);
    m_bEnd = 0;
    m_bLoaded = false;
    AppLog("menu: memory card, mask %d, then menu id %d\n", m_pNode->m_Card.m_nDataMask, m_nReturnId);
  }
  if (g_pMenuGuideState) g_pMenuGuideState->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (++m_nFrame >= kStartFrames) m_nPhase = 1;
}

void CMenuMC::MainStep() {
  // The service advances in the node's Draw, so this only polls for its idle state. m_bEnd lets
  // the block below run once, or the next screen would be started again every frame.
  if (m_bEnd || !m_pNode || m_pNode->m_Card.m_nState != MC_STATE_IDLE) return;
  m_bEnd = 1;
  StartMenu(m_nReturnId);
  m_bLoaded = m_pNode->m_Card.m_bLoaded != 0;
  AppLog("menu: memory card done (loaded %d, written %d)\n", m_bLoaded ? 1 : 0,
         m_pNode->m_Card.m_bWritten ? 1 : 0);
  // A fresh load starts every player on the standard club set and ball.
  if (m_bLoaded && g_pGameState) {
    for (CPlayerState& p : g_pGameState->m_aPlayer) {
      p.m_asItem[0] = 1;
      p.m_asItem[1] = 40;
      p.m_asItem[2] = p.m_asItem[3] = 0;
    }
  }
}

void CMenuMC::Draw() {
  // The node stays alive until the next screen reports ready, and only then does the current id
  // change.
  if (!m_bEnd || !IsMenuReady(m_nReturnId)) return;
  if (g_pMenuGuideState) g_pMenuGuideState->m_bGuideVisible = 1;
  MenuCurrentId = m_nReturnId;
  switch (m_nReturnId) {
    case 2:
    case 7:
    case 12:
    case 13:
    case 14:
      if (CMainMenu* menu = CMainMenu::GetInstance()) menu->SetModelsVisible(1);
      break;
    default:
      break;
  }
  // Clearing the pointer matters: MainStep and the destructor both test it.
  if (m_pNode) {
    m_pNode->Detach();
    delete m_pNode;
    m_pNode = nullptr;
  }
}
