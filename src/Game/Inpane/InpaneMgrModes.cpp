// The display modes: each turns into a fixed row of pane openings and closings, applied once on the
// first manager step after it was requested.
#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// The power share the lie let through the committed shot, as a percentage.
int LiePercent() {
  return g_pGameState ? static_cast<int>(g_pGameState->m_Round.m_fLiePower * 100.0f + 0.5f) : 0;
}

int CurrentPlayer() { return g_pGameState ? g_pGameState->m_Round.m_cCurPlayer : 0; }

void ShowPane(CInpaneCore* pane) {
  if (pane) pane->Show();
}

}  // namespace

void CInpaneMgr::HideAll(bool messages) {
  SetPowerGauge(false);
  SetBallPercent(-1);
  ShowRemain(false);
  ShowTarget(false);
  if (!messages) return;
  SetCenterMessage(-1);
  SetResultMessage(-1);
}

void CInpaneMgr::ApplyDispMode() {
  if (m_nDispMode == s_nDispModeApplied) return;
  // One line per change, so that what the screen shows can be followed in the log.
  AppLog("inpane: display mode %d\n", m_nDispMode);
  CInpaneMain* container = GetContainer();
  const auto setMode = [container](int mode) {
    if (container) container->SetMode(mode);
  };
  switch (m_nDispMode) {
    case 0:
    case 6:
      SelectMainPane(1);
      HideAll(true);
      break;
    case 1:
      SetPowerGauge(false);
      setMode(0);
      SelectMainPane(0);
      SetBallPercent(-1);
      ShowRemain(false);
      ShowTarget(true);
      break;
    case 2:
      UpdateCarry(CurrentPlayer());
      SetPowerGauge(true);
      SetBallPercent(LiePercent());
      ShowRemain(false);
      ShowTarget(false);
      break;
    case 3:
      SetPowerGauge(true);
      SetBallPercent(LiePercent());
      SetCenterMessage(-1);
      ShowTarget(false);
      break;
    case 4:
      SelectMainPane(0);
      SetPowerGauge(false);
      SetBallPercent(-1);
      ShowRemain(false);
      SetCenterMessage(-1);
      SetResultMessage(-1);
      ShowTarget(true);
      break;
    case 5:
      SelectMainPane(1);
      HideAll(false);
      break;
    case 7:
      SelectMainPane(1);
      HideAll(true);
      ShowPane(m_pScoreCard ? m_pScoreCard : m_pSkinsScore);
      break;
    case 8:
      SelectMainPane(1);
      HideAll(true);
      ShowPane(m_pRanking);
      break;
    case 10:
      SetPowerGauge(false);
      SelectMainPane(0);
      ShowRemain(false);
      ShowTarget(true);
      ShowPane(m_pTrainingShot);
      break;
    case 11:
      SelectMainPane(1);
      HideAll(true);
      ShowPane(m_pHoleSetting);
      break;
    case 12:
      for (CInpaneCore* board : {m_pScoreCard, m_pRanking, m_pSkinsScore})
        if (board) board->Hide();
      setMode(m_bReplayToggle ? 1 : 0);
      SelectMainPane(0);
      UpdateCarry(CurrentPlayer());
      SetPowerGauge(false);
      SetBallPercent(LiePercent());
      ShowRemain(false);
      ShowTarget(false);
      SetCenterMessage(-1);
      SetResultMessage(-1);
      m_bReplayToggle = !m_bReplayToggle;
      // The training menu starts closing without its close operation.
      if (m_pTrainingShot) m_pTrainingShot->m_nState = CInpaneCore::STATE_CLOSING;
      break;
    case 13:
      setMode(0);
      SelectMainPane(0);
      SetPowerGauge(false);
      SetBallPercent(-1);
      ShowRemain(false);
      ShowTarget(true);
      SetCenterMessage(-1);
      SetResultMessage(-1);
      break;
    default:  // 9 and modes above 13: nothing but the record
      break;
  }
  s_nDispModeApplied = m_nDispMode;
}
