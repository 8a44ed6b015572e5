// The score boards on demand.
#include "Game/Inpane/Ex/ScoreBoards.h"

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"

void ScoreBoards_Open(CInpaneMgr& hud, bool ranking) {
  const bool tournament = g_pGameState && g_pGameState->m_Round.m_nGameMode == GAMEMODE_TOURNAMENT;
  hud.SetDispMode(tournament && ranking ? 8 : 7);
}

bool ScoreBoards_Step(CInpaneMgr& hud) {
  // A mode asked for but not yet applied: the board has not opened.
  if (hud.m_nDispMode != CInpaneMgr::s_nDispModeApplied) return false;
  if (!hud.IsScoreBoardClosed()) return false;
  if (hud.IsScoreBoardBusy()) {
    hud.SetDispMode(hud.m_nDispMode == 7 ? 8 : 7);
    return false;
  }
  hud.SetDispMode(0);
  return true;
}
