// The stand-in of the screens not built yet.
#include "MainMenu/StandIn/MenuScreenStandIn.h"

#include "Lib/Memory/GameNew.h"
#include "MainMenu/Main/MenuIds.h"
#include "qmk/qmkBase/DebugPrint.h"

CMenuScreen* MenuNewStandInScreen(std::int32_t id) { return GAME_NEW CMenuScreenStandIn(id); }

void CMenuScreenStandIn::StartStep() {
  AppLog("menu id %d: this screen is not built yet (stand-in); back to the title\n", m_nId);
  StartMenu(MENU_TITLE);
  m_bEnd = 1;
  m_nPhase = 2;
}

void CMenuScreenStandIn::Draw() {
  if (m_bEnd && IsMenuReady(MENU_TITLE)) MenuCurrentId = MENU_TITLE;
}
