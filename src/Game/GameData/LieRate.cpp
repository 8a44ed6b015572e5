// The lie rates of a shot: the lower and upper power percentages the lie allows, with the hole's rain
// and the bonus of the equipped items.
#include <algorithm>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"

namespace {

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool IsRainy(int weather) { return weather == 2 || weather == 3; }

// The bonus one item gives on the lie; m is the golfer's mastery of the item.
int ItemBonus(int item, int lie, int m) {
  // Lies 7-10 are handled as rough and 11-14 as sand; a lie outside both, other than 16, earns
  // nothing from the items below.
  const bool rough = InRange(lie, 7, 10);
  const bool sand = InRange(lie, 11, 14);
  const bool roughOr16 = rough || lie == 16;
  switch (item) {
    case 14:
      return rough ? m + 10 : 0;
    case 15:
      return roughOr16 ? m + 15 : 0;
    case 24:
      return sand ? m + 10 : 0;
    case 25:
      return sand ? 15 : 0;
    case 45:
      return rough ? m + 5 : 0;
    case 46:
      return roughOr16 ? 3 * (m + 5) : 0;
    case 83:
      return sand ? 2 * m + 10 : 0;
    case 84:
      return roughOr16 ? 2 * m + 10 : 0;
    case 89:
      return InRange(lie, 7, 14) ? 10 : 0;
    default:
      return 0;
  }
}

}  // namespace

float CGameState::GetCurrentLieFactor() const {
  return MasterData::GetLieFactor(m_Round.GetCurrentPlayer().m_nLie);
}

int CGameState::GetItemLieBonus() const {
  const CPlayerState& player = m_Round.GetCurrentPlayer();
  int sum = 0;
  // The slots add up, so an item carried in two slots counts twice.
  for (int slot = 0; slot < 4; ++slot) {
    const int item = player.m_asItem[slot];
    sum += ItemBonus(item, player.m_nLie, player.GetItemMastery(item));
  }
  return sum;
}

int CGameState::CalcLieRateA() const {
  const CPlayerState& player = m_Round.GetCurrentPlayer();
  const int lie = player.m_nLie;
  const int weather = m_aHole[m_Round.m_ucHole].m_nWeather;
  int k = 0;
  // Rain lowers this rate only for golfers whose rain value is under 100.
  if (MasterData::GetCharacterRain(player.m_sCharaId) < 100) {
    if (weather == 2) k = 2;
    if (weather == 3) k = 4;
  }
  const int a = MasterData::GetLieRateA(lie, m_nLieColumn) - k;
  // The bonus closes that percentage of the gap to 100, fraction dropped: a = 80 with a bonus of
  // 15 adds 15 * 20 / 100 = 3, giving 83.
  const int r = std::min(99, a + GetItemLieBonus() * (100 - a) / 100);
  if (lie <= 6) return r;
  const int trouble = MasterData::GetCharacterTroubleLie(player.m_sCharaId);
  // The factor is (trouble + 200) / 300, so skill 100 changes nothing and skill 130 turns 80 into
  // 88.
  const float t = static_cast<float>(trouble + 200) * 0.0033333334f * static_cast<float>(r);
  return std::min(99, static_cast<int>(t));
}

int CGameState::CalcLieRateB() const {
  const CPlayerState& player = m_Round.GetCurrentPlayer();
  int b = MasterData::GetLieRateB(player.m_nLie, m_nLieColumn);
  // Either rain costs 2 here, whatever the golfer's rain value.
  if (IsRainy(m_aHole[m_Round.m_ucHole].m_nWeather)) b -= 2;
  const int r = b + GetItemLieBonus() * (100 - b) / 100;
  const int a = CalcLieRateA();
  // Keeps the upper rate from falling below the lower one: r = 85 against a = 88 answers 90.
  return r >= a ? std::min(r, 100) : std::min(a + 2, 100);
}
