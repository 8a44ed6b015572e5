// The swing: the impact window of the lie and club, the accuracy class and the swing evaluation with
// its random misses (random slot 2).
#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"

namespace {

constexpr int kPutter = 13;
constexpr int kBeginnerSet = 2;
constexpr float kDegToRad = 0.017453292f;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// Scales the table's percentage by the player's timing and, on lies 7 to 14, by the golfer's rough
// or sand value. An entry of 20 with timing 110 and rough 105 gives 23.
int CRoundState::GetLieClubPercent() const {
  const CPlayerState& player = GetCurrentPlayer();
  const int lie = player.m_nLie;
  // The lie table has clubs 0-12; the putter has no percentage of its own.
  const int c = (m_nClub >= 0 && m_nClub < kPutter) ? MasterData::GetLieClubPercent(lie, m_nClub) : 0;
  const int t = player.CalcParamWithItems(PARAM_TIMING);
  float f = static_cast<float>(t) * 0.01f * static_cast<float>(c);
  const int id = player.m_sCharaId;
  // Ids from MASTER_STOCK_GOLFERS up skip the character table and take a fixed 105.
  const bool custom = id >= MASTER_STOCK_GOLFERS;
  if (InRange(lie, 7, 10)) {
    const int rough = custom ? 105 : MasterData::GetCharacterTimingRough(id);
    f = f * (static_cast<float>(rough) * 0.01f);
  } else if (InRange(lie, 11, 14)) {
    const int sand = custom ? 105 : MasterData::GetCharacterTimingSand(id);
    f = f * (static_cast<float>(sand) * 0.01f);
  }
  // The minimum of 2 also covers the putter's 0 and keeps w and w / 2 from being zero where
  // EvaluateSwing divides by them.
  return std::max(2, static_cast<int>(f));
}

// Grades the truncated deviation against the window. With a window of 20, 0 is class 0, 1 to 6
// class 1, 7 to 20 class 2, 21 to 30 class 3 and more is class 4.
int CRoundState::GetAccuracyClass() const {
  const int d = static_cast<int>(std::fabs(m_Shot.m_afSwingC[0]));
  const int w = GetLieClubPercent();
  if (d == 0) return 0;
  if (d <= w / 3) return 1;
  if (d <= w) return 2;
  if (d <= w + w / 2) return 3;
  return 4;
}

// Sets the miss fields that GetSpread, CalcCurve, CalcSpin, GetSideAngle and GetShotValue read, so
// it has to run before them for each swing.
void CRoundState::EvaluateSwing() {
  m_nAccuracyClass = GetAccuracyClass();
  const bool beginner = GetCurrentPlayer().m_asItem[0] == kBeginnerSet;
  // This branch resets every miss field, so nothing of the previous swing remains, and leaves the
  // power ratio as it was.
  if (m_nClub == kPutter || beginner) {
    if (beginner) m_nAccuracyClass = 0;
    m_nMissKind = 0;
    m_fMissAngleA = 0.0f;
    m_fMissFactorB = 0.0f;
    m_fMissFactorC = 0.0f;
    m_fSpreadFactorD = 1.0f;
    m_fCurveFactorE = 0.0f;
    m_fMissAngleF = 0.0f;
    m_nImpactDeviation = 0;
    return;
  }

  const int d = static_cast<int>(std::fabs(m_Shot.m_afSwingC[0]));
  m_nImpactDeviation = d;
  const int w = GetLieClubPercent();

  // The power the swing's height allows.
  const int height = static_cast<int>(m_Shot.m_afSwingB[1]) - static_cast<int>(m_Shot.m_afSwingA[1]);
  // A height of 59 allows a power of 0.55. The line below can only lower the ratio, never raise
  // it.
  const float swingPower = static_cast<float>(height) * 0.008474576f + 0.05f;
  m_Shot.m_fPowerRatio = std::min(std::min(1.0f, m_Shot.m_fPowerRatio), swingPower);

  float a = 0.0f, b = 0.0f, c = 0.0f, dd = 1.0f, e = 0.0f, f = 0.0f;
  if (d <= w + w / 2) {
    m_nMissKind = 0;
    dd = static_cast<float>(d) / static_cast<float>(w) + 1.0f;
    // With w = 20 and d = 25, k is 0.85, so c is 0.15, and f is 2.5 degrees, or 12.5 for an
    // approach.
    if (d > w) {
      const float k = 0.8f + static_cast<float>(d - w) * 0.1f / static_cast<float>(w / 2);
      c = 1.0f - std::clamp(k, 0.8f, 0.9f);
      f = std::min(4.0f, static_cast<float>(d - w) * 0.3f + 1.0f);
      if (m_nClubKind == 2) f = f * 5.0f;
    }
  } else {
    // Only clubs 0 to 2 can draw 5, so miss kind 4 is theirs alone. Draws 2, 3 and 4 share the
    // default case.
    const int n = m_nClub <= 2 ? 6 : 5;
    const int r = RandSlot(g_RandomSeedSlots, RANDSLOT_MISS) % n;
    const float ex = static_cast<float>(d - w / 2 - w);
    switch (r) {
      case 0:
        m_nMissKind = 1;
        c = 1.0f - std::max(0.3f, 0.6f - 4.0f * ex);
        b = 0.5f;
        dd = 1.0f;
        a = 2.0f;
        break;
      case 1:
        m_nMissKind = 2;
        c = 1.0f - std::max(0.8f, 0.9f - 1.5f * ex);
        dd = 1.5f;
        f = std::min(8.0f, 0.3f * ex + 5.0f);
        // Longer clubs curve more: club 7 gives 0.35 before the power factor, which runs from two
        // thirds at no power to 1 at full power.
        e = m_nClubKind == 2 ? 0.21f : (1.0f - static_cast<float>(m_nClub) * 0.071428575f) * 0.7f;
        e = (m_Shot.m_fPowerRatio + 2.0f) * e * 0.33333334f;
        break;
      case 5:
        m_nMissKind = 4;
        c = 1.0f - std::max(0.9f, 1.0f - 1.5f * ex);
        b = 0.2f;
        dd = 0.3f;
        a = 85.0f;
        break;
      default:
        m_nMissKind = 3;
        c = 1.0f - std::max(0.4f, 0.6f - 4.0f * ex);
        b = 0.4f;
        dd = 1.0f;
        f = std::min(30.0f, ex + 22.0f);
        break;
    }
  }
  m_fMissAngleA = a * kDegToRad;
  m_fMissFactorB = b;
  m_fMissFactorC = c;
  m_fSpreadFactorD = dd;
  m_fCurveFactorE = e;
  m_fMissAngleF = f * kDegToRad;
}
