// Step 32 and the way into it: the menu button while aiming pauses the round under the in-play menu,
// and the round resumes the aiming step it left once the menu has closed.
#include "Game/GameMain/GameMainPlayMenu.h"

#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/PictureLoader.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/PlayMenu/PlayMenuRound.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Pauses aiming under the in-play menu and resumes it afterwards. OpenPlayMenu changes the step,
// opens the menu and switches the shot input off; StepPlayMenu then waits for the menu's closing
// page. Meanwhile the menu reaches the round through one shared seam object, which has to be
// registered first.
constexpr int kButtonMenu = 15;

// With no round set, the fade is null and an exit scene is ignored.
class RoundMenuSeam : public IPlayMenuRound {
 public:
  CGameMain* m_pRound = nullptr;
  ScreenFade* GetFade() override { return m_pRound ? m_pRound->m_pFade : nullptr; }
  bool IsPictureLoaderBusy() override { return GetPictureLoader()->m_bBusy != 0; }
  void SetExitScene(int scene) override {
    if (m_pRound) m_pRound->m_nExitScene = scene;
  }
};
RoundMenuSeam g_Seam;

void EnableShotInput(CShotInputMgr* mgr, bool on) {
  // A missing input is skipped, but vibration is still switched.
  if (CShotInput* input = mgr ? mgr->GetActive() : nullptr) input->SetEnabled(on);
  SetPadVibration(on ? 1 : 0);
}

}  // namespace

void GameMain_RegisterPlayMenu(CGameMain* round) {
  g_Seam.m_pRound = round;
  PlayMenu_SetRound(round ? &g_Seam : nullptr);
}

bool CGameMain::OpenPlayMenu() {
  if (!m_pPlayMenuMgr || GetPadButtonFrames(kButtonMenu) != 1) return false;
  const CRoundState& round = g_pGameState->m_Round;
  // A replay refuses the menu only in the aiming step itself.
  if (m_nStep == STEP_AIM && round.m_nGameMode == GAMEMODE_REPLAY) return false;
  RequestStep(STEP_PLAY_MENU);
  m_pPlayMenuMgr->Open(0);
  EnableShotInput(m_pShotInputMgr, false);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
  GameSe_Play(1, 3, 0);
  return true;
}

void CGameMain::StepPlayMenu() {
  // Page 6 is the one that hands control back.
  if (!m_pPlayMenuMgr || m_pPlayMenuMgr->m_nCurrentPage != 6) return;
  ReturnFromBoard();
}
