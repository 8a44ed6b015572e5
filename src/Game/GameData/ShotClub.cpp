// Club distances, the automatic club choice, the club's ball speed and the speed of the power gauge.
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"

namespace {

constexpr int kPutter = 13;

bool ShotUnitIsYards() { return g_pGameState->m_SaveData.m_Options.m_ucShotUnit == 0; }
bool PuttUnitIsFeet() { return g_pGameState->m_SaveData.m_Options.m_ucPuttUnit == 2; }

}  // namespace

// Masking with 3 keeps the index within 0 to 3 whatever number m_cCurPlayer holds.
CPlayerState& CRoundState::GetCurrentPlayer() const { return g_pGameState->m_aPlayer[m_cCurPlayer & 3]; }

// The player's power, items included, acts as a percentage of the club's carry: a carry of 200
// with a power of 110 gives 220.
float CRoundState::GetFullDistance() const {
  const float power = static_cast<float>(GetCurrentPlayer().CalcParamWithItems(PARAM_POWER));
  return MasterData::GetClubCarry(m_nClub) * power * 0.01f;
}

// Kinds 0 and 1 follow the player's full distance and gauge ratio, while the numbered ranges of
// kinds 2 and 3 ignore both. An unknown kind or sub-kind gives 0.
float CRoundState::GetClubDistance() const {
  const float g = GetCurrentPlayer().GetGaugeRatio();
  switch (m_nClubKind) {
    case 0:
      return GetFullDistance() * g;
    case 1: {
      const float f = GetFullDistance() * 1.05f;
      return f * g;
    }
    case 2: {
      float d;
      switch (m_nSubKind) {
        case 0:
          d = GetFullDistance() * g;
          break;
        case 1:
          d = 60.0f;
          break;
        case 2:
          d = 40.0f;
          break;
        case 3:
          d = 20.0f;
          break;
        default:
          return 0.0f;
      }
      // The approach ranges are yards on a yard display.
      if (ShotUnitIsYards()) d *= 0.9144f;
      return d;
    }
    case 3: {
      float d;
      switch (m_nSubKind) {
        case 4:
          d = 40.0f;
          break;
        case 5:
          d = 30.0f;
          break;
        case 6:
          d = 20.0f;
          break;
        case 7:
          d = 10.0f;
          break;
        case 8:
          d = 5.0f;
          break;
        default:
          return 0.0f;
      }
      // On a feet display a range of 40 becomes 120 feet, which is 36.576 metres.
      if (PuttUnitIsFeet()) d = d * 3.0f * 0.3048f;
      return d;
    }
    default:
      return 0.0f;
  }
}

float CRoundState::GetPowerDistance() const { return GetClubDistance() * m_Shot.m_fPowerRatio; }

float CRoundState::GetScaledClubDistance(float f) const { return GetClubDistance() * f; }

float CRoundState::GetClubBallSpeed() const { return MasterData::GetClubBallSpeed(m_nClub); }

void CRoundState::SelectClubForDistance(float d) {
  // The club search below measures through GetClubDistance, which reads m_nClubKind, so kind 0
  // must be set first.
  m_nClubKind = 0;
  m_nSubKind = 4;
  const CPlayerState& player = GetCurrentPlayer();
  if (player.m_nAttribute == 2) {  // on the green: the putter and its range
    m_nClub = kPutter;
    m_nClubKind = 3;
    if (PuttUnitIsFeet()) d *= 3.28084f;
    if (d >= 30.0f)
      m_nSubKind = 4;
    else if (d >= 20.0f)
      m_nSubKind = 5;
    else if (d >= 10.0f)
      m_nSubKind = 6;
    else
      m_nSubKind = 7;
    return;
  }

  // The shortest club that still reaches d; the longest wedge when even the putter reaches it.
  int stop = -1;
  // The search writes each candidate into m_nClub and relies on distances falling as the club
  // number rises. If club 5 is the first to fall short, club 4 is chosen.
  for (int club = 0; club <= kPutter; ++club) {
    m_nClub = club;
    if (GetClubDistance() < d) {
      stop = club;
      break;
    }
  }
  if (stop < 0)
    m_nClub = 12;
  else
    m_nClub = stop == 0 ? 0 : stop - 1;

  // The kind follows the pin distance, not d: a pin at 50 gives sub-kind 1, at 30 sub-kind 2 and
  // at 15 sub-kind 3.
  float p = player.m_fPinDistance;
  if (ShotUnitIsYards()) p *= 1.0936133f;
  if (p >= 60.0f) {
    m_nClubKind = 0;
  } else {
    m_nClubKind = 2;
    if (p >= 40.0f)
      m_nSubKind = 1;
    else if (p < 20.0f)
      m_nSubKind = 3;
    else
      m_nSubKind = 2;
  }
}

float CRoundState::GetGaugeSpeed() {
  // Putts run the gauge at two thirds of the usual speed, 0.012 against 0.018.
  m_fGaugeSpeed = m_nClubKind == 3 ? 0.018f * 0.6666667f : 0.018f;
  return m_fGaugeSpeed;
}

float ReturnOne() { return 1.0f; }
