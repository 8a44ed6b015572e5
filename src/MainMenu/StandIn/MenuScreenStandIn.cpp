// The stand-in of the screens not built yet.
#include "MainMenu/StandIn/MenuScreenStandIn.h"

#include "Lib/Memory/GameNew.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "qmk/qmkBase/DebugPrint.h"

CMenuScreen* MenuNewStandInScreen(std::int32_t id) { return GAME_NEW CMenuScreenStandIn(id); }

void CMenuScreenStandIn::StartStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (m_nFrame == 0) {
    AppLog("menu id %d: this screen is not built yet (stand-in); back to the title\n", m_nId);
    StartMenu(MENU_TITLE);
    // The title does not drive the frame bars: they slide away before it comes.
    if (st) {
      st->SetMode(1, 0, 1);
      st->SetTiming(0, 0, 10);
    }
  }
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  ++m_nFrame;
  if (st && (st->m_bFrameRequest || st->m_nFrameRemaining > 0)) return;
  m_bEnd = 1;
  m_nPhase = 2;
}

void CMenuScreenStandIn::Draw() {
  if (m_bEnd && IsMenuReady(MENU_TITLE)) {
    MenuCurrentId = MENU_TITLE;
    if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 0;
  }
}
