// Growth of item experience: three checks (after the swing, after the ball stops, at the end of the
// hole), each drawing from the growth generator before it tests the item's condition.

#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"

namespace {

// Decides whether an equipped item earns experience and adds it to the record of the player's
// golfer. The three public methods differ only in the check they hand to TryGain, which skips
// items that cannot grow, draws a number, gathers a ShotFacts and lets one of three gain tables
// turn item number, facts and draw into a gain. A nonzero gain goes through AddItemExp. Round and
// hole are read live from g_pGameState, so each method must be called while they still describe
// the shot or hole being judged.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool IsRainy(int weather) { return weather == 2 || weather == 3; }

bool SpinInput(float v) { return v <= -0.3f || v >= 0.3f; }

// The values the conditions read.
struct ShotFacts {
  int club;
  int accuracy;  // 5 for the putter
  float power;
  float side;
  float top;
  int kind;
  int wind;
  int weather;
  int course;
  float gesture;  // degrees, 90 for the putter
  int goodRun;
  int start;
  // After the stop and at the end of the hole.
  float last;
  float prev;
  int end;
  uint32_t afterEnd;
  int under;
};

ShotFacts Facts(const CPlayerState& player) {
  const CRoundState& round = g_pGameState->m_Round;
  const HoleInfo* hole = g_pGameState->GetCurrentHoleInfo();
  ShotFacts f{};
  f.club = round.m_nClub;
  const bool putter = f.club == 13;
  // For the putter, 5 lies outside every accuracy condition in the tables, the loosest being a <=
  // 2. The 90 degrees set below do the same for the gesture limits of 5 and 3.
  f.accuracy = putter ? 5 : round.m_nAccuracyClass;
  f.power = round.m_Shot.m_fPowerRatio;
  f.side = round.m_Shot.m_fSideSpin;
  f.top = round.m_Shot.m_fTopSpin;
  f.kind = round.m_nClubKind;
  f.wind = hole->m_ucWindSpeed;
  f.weather = hole->m_nWeather;
  f.course = round.m_ucCourse;
  f.gesture = putter ? 90.0f : std::fabs(round.m_Shot.m_fGestureAngle * 57.29578f);
  f.goodRun = player.m_nGoodShotRun;
  f.start = player.m_nShotStartAttribute;
  f.last = player.m_fLastShotDistance;
  f.prev = player.m_fPrevDistance;
  f.end = player.m_nShotEndAttribute;
  f.afterEnd = player.m_dwAfterShotStart;
  // Positive means under par, counted with the strokes recorded at the moment of the call.
  f.under = MasterData::GetHolePar(round.m_ucCourse, round.m_ucHole) - player.m_asStrokes[round.m_ucHole];
  return f;
}

// Gain of item n after the swing (0 = no growth); r is the generator's draw.
int GainAfterSwing(int n, const ShotFacts& f, int r) {
  // The draw sets the size of the gain, not its chance: r = 5 gives g = 2 and g3 = 3. It must not
  // be negative, since r = -1 would make g 0, which reads as no growth.
  const int g = r % 2 + 1;
  const int g3 = r % 3 + 1;
  const int a = f.accuracy;
  const int c = f.club;
  const float p = f.power;
  switch (n) {
    case 1:
    case 6:
      return (c <= 2 && a <= 2) ? g : 0;
    case 3:
      return (c <= 10 && a <= 2) ? g : 0;
    case 4:
      return (InRange(c, 3, 10) && a <= 2) ? g : 0;
    case 5:
      return (c <= 2 && p >= 0.95f && a <= 2) ? g : 0;
    case 7:
      return (f.wind >= 4 && InRange(c, 3, 12) && a <= 2) ? g : 0;
    case 8:
      return (c <= 12 && a <= 2) ? g : 0;
    case 9:
      return (SpinInput(f.top) && a <= 2) ? g : 0;
    case 10:
      return (f.kind == 1 && c <= 10 && p >= 0.9f && a <= 2) ? g3 : 0;
    case 11:
      return (f.kind == 1 && p >= 0.9f && a <= 2) ? g3 : 0;
    case 12:
    case 50:
    case 68:
    case 91:
      return f.gesture <= 5.0f ? g : 0;
    case 13:
      return (f.kind == 1 && p >= 0.9f && a <= 1) ? g : 0;
    case 14:
      return InRange(f.start, 7, 10) ? g : 0;
    case 15:
      return ((InRange(f.start, 7, 10) || f.start == 13) && a <= 1) ? g : 0;
    case 17:
      return (p >= 0.9f && a == 0) ? g : 0;
    case 19:
      return a == 0 ? g : 0;
    case 20:
      return (f.wind >= 4 && c <= 2 && a <= 2) ? g : 0;
    case 21:
      return (f.wind >= 5 && c <= 2 && a <= 2) ? g : 0;
    case 23:
      return (f.weather == 3 && a <= 2) ? g : 0;
    case 24:
      return f.start == 11 ? g : 0;
    case 25:
      return (f.start == 11 && a == 0) ? g : 0;
    case 26:
      return (f.kind == 1 && p >= 0.8f && a == 0) ? g : 0;
    case 27:
      return (f.kind == 1 && p >= 0.95f && a == 0) ? g : 0;
    case 28:
      return (f.kind == 1 && p >= 0.9f && a <= 2) ? g : 0;
    case 29:
      return (p >= 0.9f && a <= 2) ? g : 0;
    case 31:
      return (SpinInput(f.side) && p >= 0.9f && a <= 1) ? g : 0;
    case 34:
      return a <= 2 ? g : 0;
    case 35:
      return a <= 1 ? g : 0;
    case 36:
      return (f.goodRun >= 3 && a == 0) ? g : 0;
    case 51:
    case 52:
      return f.gesture <= 3.0f ? g3 : 0;
    case 56:
    case 57:
    case 92:
      return (f.weather == 0 && f.course == 2 && a == 0) ? g : 0;
    case 63:
      return (IsRainy(f.weather) && f.course == 1 && a == 0) ? g : 0;
    case 64:
    case 90:
      return (SpinInput(f.side) && p >= 0.9f && a <= 1) ? g : 0;
    case 69:
    case 76:
      return (p >= 0.9f && a == 0) ? g : 0;
    case 77:
      return (p >= 0.8f && a == 0) ? g : 0;
    case 81:
      return (f.start == 11 && a == 0) ? g : 0;
    case 82:
      return (f.start == 11 && a <= 1) ? g : 0;
    case 83:
      return (InRange(f.start, 7, 10) || f.start == 13) ? g : 0;
    case 84:
    case 89:
      return f.start == 11 ? g : 0;
    case 85:
    case 88:
      return f.kind == 1 ? g : 0;
    default:
      return 0;
  }
}

int GainAfterStop(int n, const ShotFacts& f, int r) {
  const int g = r % 2 + 1;
  switch (n) {
    case 22:
      // The factor converts metres to yards, so the shot has to cover 200 yards, about 182.9
      // metres.
      return (f.weather == 3 && f.last * 1.0936133f >= 200.0f) ? g : 0;
    case 40:
      return InRange(f.end, 4, 6) ? g : 0;
    case 42:
      return (f.end == 2 && SpinInput(f.top)) ? g : 0;
    case 43:
      return (f.wind >= 4 && InRange(f.end, 2, 6)) ? g : 0;
    case 44:
      // The size depends on the top spin input instead of the draw, in either direction from 0.3
      // up.
      return (f.wind >= 4 && InRange(f.end, 2, 6)) ? (SpinInput(f.top) ? 2 : 1) : 0;
    case 45:
    case 46:
      return InRange(f.end, 7, 10) ? g : 0;
    case 47:
      return (InRange(f.end, 2, 6) && f.accuracy <= 2) ? g : 0;
    case 53:
    case 67:
      return (f.under >= 1 && f.kind == 2 && f.prev <= 1.0f) ? g : 0;
    case 58:
      return f.afterEnd >= 4 ? g : 0;
    case 60:
      return InRange(f.start, 7, 50) ? g : 0;
    default:
      return 0;
  }
}

int GainAtHoleEnd(int n, const ShotFacts& f, const CPlayerState& player, int r) {
  // An unfinished hole earns nothing, though TryGain has already used up a draw by then.
  if (!player.m_ucHoledOut) return 0;
  const int g = r % 2 + 1;
  const int u = f.under;
  const bool wood = player.m_adwClubClassShots[0] > 0;
  switch (n) {
    case 16:
      // Two or more under par earns a fixed 3, par or one under earns the drawn 1 or 2, and over
      // par earns nothing.
      if (u >= 2) return 3;
      return InRange(u, 0, 1) ? g : 0;
    case 18:
      // Exactly one under par counts only when m_ucLowScoreClass is set. The spin input adds one
      // to the draw, so the gain ranges from 1 to 3.
      if (u >= 2 || (u == 1 && player.m_ucLowScoreClass)) return g + (SpinInput(f.top) ? 1 : 0);
      return 0;
    case 30:
      if (u >= 2) return 2;
      return u == 1 ? g : 0;
    case 32:
      return (wood && u >= 0) ? g : 0;
    case 33:
      return (wood && u >= 1) ? g : 0;
    case 37:
    case 86:
    case 87:
      return u >= 0 ? g : 0;
    case 38:
    case 39:
    case 54:
    case 55:
    case 59:
    case 61:
    case 66:
    case 70:
    case 93:
      return u >= 1 ? g : 0;
    case 48:
    case 49:
      return (f.weather == 0 && u >= 0) ? g : 0;
    case 62:
      return u >= 2 ? g : 0;
    case 65:
      return (f.club < 14 && f.prev >= 10.0f && u >= 0) ? g : 0;
    case 71:
    case 72:
    case 75:
    case 78:
    case 79:
      return (IsRainy(f.weather) && u >= 0) ? g : 0;
    case 73:
    case 80:
      return (f.wind >= 5 && u >= 0) ? g : 0;
    case 74:
      return (f.wind <= 3 && u >= 0) ? g : 0;
    default:
      return 0;
  }
}

// Selects the gain table. An item number appears in at most one of the three tables, so an item
// grows at a single check, yet while it can still grow it uses up a draw at all three.
enum GrowthCheck { CHECK_SWING, CHECK_STOP, CHECK_HOLE_END };

bool TryGain(CPlayerState& player, int slot, GrowthCheck check) {
  const int n = player.m_asItem[slot];
  const int levels = MasterData::GetItemLevels(n);
  // Leaves before the draw, so an item without experience levels or at full mastery does not
  // advance the generator. Moving this test below the draw would shift the random sequence for the
  // other items.
  if (MasterData::GetItemExpPerLevel(n) == 0 || player.GetItemMastery(n) == levels) return false;
  // Drawn before the condition is known: a failed condition still consumes the value.
  const int r = RandSlot(g_RandomSeedSlots, RANDSLOT_GROWTH);
  const ShotFacts f = Facts(player);
  int gain = 0;
  switch (check) {
    case CHECK_SWING:
      gain = GainAfterSwing(n, f, r);
      break;
    case CHECK_STOP:
      gain = GainAfterStop(n, f, r);
      break;
    case CHECK_HOLE_END:
      gain = GainAtHoleEnd(n, f, player, r);
      break;
  }
  if (gain == 0) return false;
  // Taken before the experience is added, because the result reports a gained level, not mere
  // growth. At 10 points per level, going from 9 to 11 returns true, while 11 to 13 is stored but
  // returns false.
  const int before = player.GetItemMastery(n);
  player.AddItemExp(n, gain);
  return player.GetItemMastery(n) > before;
}

}  // namespace

bool CPlayerState::TryGainItemExpAfterSwing(int slot) { return TryGain(*this, slot, CHECK_SWING); }
bool CPlayerState::TryGainItemExpAfterStop(int slot) { return TryGain(*this, slot, CHECK_STOP); }
bool CPlayerState::TryGainItemExpAtHoleEnd(int slot) { return TryGain(*this, slot, CHECK_HOLE_END); }
