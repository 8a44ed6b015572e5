// The players' weather charms, the restart of a hole whose settings changed in training, the untouched
// balls back on the tee, and the training equipment test.
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// Charms: 71 draws the sun out, 72 brings rain, 73 and 74 raise and calm the wind.
enum { ITEM_SUN_CHARM = 71, ITEM_RAIN_CHARM = 72, ITEM_WIND_CHARM = 73, ITEM_CALM_CHARM = 74 };

// Gives at most 99, so a surplus of 100 or more in the tests below is certain to win.
int DrawItemPercent() { return RandSlot(g_RandomSeedSlots, RANDSLOT_GROWTH) % 100; }

}  // namespace

// Sums the charms in item slots 2 and 3 over all players. Opposite charms cancel out, and the
// surplus is the percent chance of a change.
void CGameMain::ApplyWeatherItems(std::int16_t h, bool keep) {
  CGameState& state = *g_pGameState;
  if (h < 0 || h >= 18) return;
  int sun = 0, rain = 0, wind = 0, calm = 0;
  const int players = state.m_Round.m_ucPlayerCount;
  for (int p = 0; p < players && p < kPlayers; ++p) {
    const CPlayerState& player = state.m_aPlayer[p];
    for (int slot = 2; slot <= 3; ++slot) {
      // Mastery 2 gives (2 + 3) * 10 = 50 for one charm.
      const int strength = (player.GetEquippedItemMastery(slot) + 3) * 10;
      switch (player.m_asItem[slot]) {
        case ITEM_SUN_CHARM:
          sun += strength;
          break;
        case ITEM_RAIN_CHARM:
          rain += strength;
          break;
        case ITEM_WIND_CHARM:
          wind += strength;
          break;
        case ITEM_CALM_CHARM:
          calm += strength;
          break;
        default:
          break;
      }
    }
  }
  HoleInfo& hole = state.m_aHole[h];
  int weather = -1;
  // Rain 50 against sun 30 leaves 20, so draws below 20 set weather 0. Equal sums draw nothing and
  // keep the hole's weather.
  if (sun < rain) {
    const int r = DrawItemPercent();
    if (rain - sun > r) weather = 0;
  } else if (sun > rain) {
    const int r = DrawItemPercent();
    // One draw decides both success and class: with a surplus of 40, a draw of 17 wins and, being
    // odd, gives 3.
    if (sun - rain > r) weather = 2 + r % 2;
  }
  if (weather >= 0) {
    if (!keep && h != 0) {
      // A charm moves the weather at most one class from the previous hole's.
      const int previous = state.m_aHole[h - 1].m_nWeather;
      // After a previous class of 3, a rain result of 0 becomes 2.
      if (weather > previous + 1) weather = previous + 1;
      if (weather < previous - 1) weather = previous - 1;
    }
    if (weather < 0) weather = 0;
    if (weather > 3) weather = 3;
    hole.m_nWeather = weather;
  }
  if (calm < wind) {
    const int r = DrawItemPercent();
    // A second draw picks the speed, from 5 to 10. Calm charms work only by offsetting wind
    // charms.
    if (r < wind - calm) hole.m_ucWindSpeed = static_cast<std::uint8_t>(DrawItemPercent() % 6 + 5);
  }
}

// Gives back input, vibration and camera movement before the hole fades, so nothing held by an
// aiming view carries over into the restart.
void CGameMain::RestartHole() {
  if (m_pFade) {
    m_pFade->SetColor(2);
    m_pFade->Start(1, 60, 0, 0);
  }
  if (m_pShotInputMgr) m_pShotInputMgr->GetActive()->SetEnabled(true);
  SetPadVibration(1);
  if (m_pInpaneMgr) m_pInpaneMgr->SetDispMode(0);
  if (m_pCameraMgr) m_pCameraMgr->m_bUpdateCamera = 1;
  RequestStep(STEP_HOLE_FADE);
}

// Moves only players without a stroke on this hole, so balls in play stay put. Without a course
// the tee is taken as the origin.
void CGameMain::ResetPlayerBalls() {
  CGameState& state = *g_pGameState;
  const Vector4 tee = m_pCourse ? m_pCourse->GetTeePosition() : Vector4{0, 0, 0, 1};
  for (int p = 0; p < state.m_Round.m_ucPlayerCount && p < kPlayers; ++p) {
    CPlayerState& player = state.m_aPlayer[p];
    if (player.GetCurrentHoleStrokes() != 0) continue;
    player.m_vBallPos = tee;
    player.m_nLie = 0;
    MatUnit(player.m_mBall);
    player.SetAttribute(1);
    player.SetAttribute(1);
    player.UpdateLie();
  }
}

// True from the item change until the rebuild has stored the new ids. StepAimView returns early on
// it, so the player cannot leave the view or open a menu during the swap.
bool CGameMain::IsEquipmentChanged() const {
  if (!m_bTrainingBall) return false;
  const CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
  return player.m_asItem[1] != m_nBallId || player.m_asItem[0] != m_nClubSetId;
}
