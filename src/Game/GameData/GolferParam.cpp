// A golfer's playing strength from its base values, its equipped items and the conditions of the hole.

#include "Game/GameData/GolferParam.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"

namespace {

// Builds a golfer's parameters in stages: a base value from the stock record or the custom save
// slot, cuts and percentages on that base, then the items' bonuses scaled by a percentage of their
// own. CalcParam runs these stages, and the CPlayerState wrappers feed it the player's golfer id,
// four item slots and lie. Natural curve, capacity and height skip the bonus stage. The global
// g_pGameState supplies the round's conditions, item experience and custom slots. The remaining
// functions handle item experience, custom golfer flags, scores against par and names.
bool IsCustomId(int id) {
  return id >= SAVE_CUSTOM_FIRST_ID && id < SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS;
}

bool IsStockId(int id) { return id >= 0 && id < MASTER_STOCK_GOLFERS; }

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool IsRainy(int weather) { return weather == 2 || weather == 3; }

// The conditions of the running round that the modifiers read.
struct RoundConditions {
  int weather;
  int windSpeed;
  int clubKind;
  int course;
  int accuracyClass;
};

// Without a game state every field stays 0, which is not neutral: weather 0 counts as fine in
// ItemEffect, and accuracyClass 0 avoids the penalties of items 26 and 27.
RoundConditions CurrentConditions() {
  RoundConditions c{};
  if (!g_pGameState) return c;
  const HoleInfo* hole = g_pGameState->GetCurrentHoleInfo();
  const CRoundState& round = g_pGameState->m_Round;
  c.weather = hole->m_nWeather;
  c.windSpeed = hole->m_ucWindSpeed;
  c.clubKind = round.m_nClubKind;
  c.course = round.m_ucCourse;
  c.accuracyClass = round.m_nAccuracyClass;
  return c;
}

// Whole levels only, rounded down: 25 points at 10 per level give 2. The early return also keeps a
// zero out of the divisor.
int Mastery(int chara, int item) {
  const int perLevel = MasterData::GetItemExpPerLevel(item);
  if (perLevel == 0 || !g_pGameState) return 0;
  return g_pGameState->GetItemExp(chara, item) / perLevel;
}

// A view of the caller's array, not a copy, so the array must outlive it. A null array becomes an
// empty list whatever count says.
class ItemList {
 public:
  ItemList(const int16_t* items, int count) : m_items(items), m_count(items ? count : 0) {}
  bool Has(int item) const {
    for (int i = 0; i < m_count; ++i) {
      if (m_items[i] == item) return true;
    }
    return false;
  }
  int Count() const { return m_count; }
  int At(int i) const { return m_items[i]; }

 private:
  const int16_t* m_items;
  int m_count;
};

// Base value before any modifier: the stock record or the custom slot's base and growth words.
int BaseValue(GolferParamKind kind, int chara, int lie) {
  if (IsCustomId(chara) && g_pGameState) {
    const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(chara);
    const uint16_t* b = c->m_ausBase;
    const uint16_t* g = c->m_ausGrowth;
    // The sum is held in 16 bits and read back as signed, so a stat pushed below zero comes out
    // negative: base 10, no own growth and g[0] of 48 give 10 - 12 = -2.
    uint16_t v = 0;
    switch (kind) {
      case PARAM_POWER:
        v = static_cast<uint16_t>(b[0] + g[0] / 3);
        break;
      case PARAM_CONTROL:
        // Power growth is paid for by this stat and the four below it: 4 points of g[0] take one
        // away, 2 points of own growth add one. With b[1] 100, g[1] 10 and g[0] 8 the result is
        // 100 + 5 - 2 = 103.
        v = static_cast<uint16_t>(b[1] + g[1] / 2 - g[0] / 4);
        break;
      case PARAM_TIMING:
        v = static_cast<uint16_t>(b[2] + g[2] / 2 - g[0] / 4);
        break;
      case PARAM_SPIN:
        v = static_cast<uint16_t>(b[3] + g[3] / 2 - g[0] / 4);
        break;
      case PARAM_TROUBLE:
        v = static_cast<uint16_t>(b[4] + g[4] / 2 - g[0] / 4);
        break;
      case PARAM_CURVE_SKILL:
        v = static_cast<uint16_t>(b[5] + g[5] / 2 - g[0] / 4);
        break;
      case PARAM_CAPACITY:
        v = static_cast<uint16_t>(b[6] + g[6] / 2);
        break;
      case PARAM_NATURAL_CURVE:
        return c->m_cBase + c->m_cGrowth;
    }
    return static_cast<int16_t>(v);
  }
  const CharacterRecord* rec = MasterData::GetCharacter(chara);
  switch (kind) {
    case PARAM_POWER:
      return rec->m_sPower;
    case PARAM_CONTROL:
      return rec->m_sControl;
    case PARAM_TIMING:
      if (InRange(lie, 7, 10)) return rec->m_sTimingRough;
      if (InRange(lie, 11, 14)) return rec->m_sTimingSand;
      return rec->m_sTiming;
    case PARAM_SPIN:
      return rec->m_sSpin;
    case PARAM_TROUBLE:
      return rec->m_sTroubleLie;
    case PARAM_CURVE_SKILL:
      return rec->m_sCurveSkill;
    case PARAM_NATURAL_CURVE:
      return rec->m_sCurve;
    case PARAM_CAPACITY:
      return rec->m_cCapacity;
  }
  return 0;
}

// The stock golfers' own preferences (percent), in play only.
int GolferModifier(GolferParamKind kind, int chara, int lie, const RoundConditions& rc) {
  // 100 means no change. Assignments set the starting point and later additions stack on it, so
  // the assignments have to come first.
  int p = 100;
  const bool rough = InRange(lie, 7, 10);
  const bool sand = InRange(lie, 11, 14);
  switch (kind) {
    case PARAM_POWER:
      if (rough && (chara == 0 || chara == 7)) p = 105;
      if (sand && chara == 0) p = 105;
      if (chara == 12 && IsRainy(rc.weather)) p -= 5;
      break;
    case PARAM_CONTROL:
      if (rc.clubKind == 2 && chara <= 11) {
        if (chara == 0 || chara == 4)
          p = 95;
        else if (chara == 1 || chara == 8)
          p = 110;
        else if (chara == 9 || chara == 11)
          p = 105;
      }
      // Adds to the club kind's percentage instead of replacing it: golfer 9 with club kind 2 on
      // lie 8 gets 105 + 5 = 110.
      if (rough) {
        if (chara == 7)
          p += 10;
        else if (chara == 9)
          p += 5;
        else if (chara == 12)
          p -= 10;
      }
      if (sand) {
        if (chara == 2)
          p += 10;
        else if (chara == 4 || chara == 9)
          p += 5;
      }
      if ((lie == 16 || lie == 17 || lie == 20 || lie == 21) && chara == 2) p += 5;
      if ((chara == 2 || chara == 7) && IsRainy(rc.weather)) p -= 5;
      if (chara == 8 && rc.windSpeed >= 5) p -= 5;
      break;
    case PARAM_TIMING:
      if (chara == 9 && InRange(lie, 7, 14)) p = 105;
      break;
    case PARAM_TROUBLE:
      if (rough && (chara == 7 || chara == 9)) p = 105;
      if (sand && chara == 9) p = 105;
      if (sand && chara == 12) p = 95;
      break;
    default:
      break;
  }
  return p;
}

// The items' special effects on the item bonus (percent).
int ItemEffect(GolferParamKind kind, int chara, const ItemList& items, bool inPlay, int lie,
               const RoundConditions& rc) {
  const bool power = kind == PARAM_POWER;
  const bool control = kind == PARAM_CONTROL;
  const bool timing = kind == PARAM_TIMING;
  const bool powerOrControl = power || control;
  const bool rainy = IsRainy(rc.weather);
  const bool fine = rc.weather == 0;
  const bool fourSkills = power || control || kind == PARAM_SPIN || kind == PARAM_CURVE_SKILL;
  auto m = [chara](int item) { return Mastery(chara, item); };

  // Effects add up as percentage points and do not multiply. The result scales only the summed
  // item bonus, never the golfer's base value.
  int e = 100;
  for (int item : {17, 18, 77, 82})
    if (items.Has(item) && chara == 1) e += 5;
  if (items.Has(21) && inPlay && powerOrControl && rc.windSpeed > 4) e += 5;
  if (items.Has(22) && inPlay && (power || kind == PARAM_TROUBLE || kind == PARAM_CURVE_SKILL) && rainy)
    e += 5;
  if (items.Has(23) && inPlay && powerOrControl && rainy) e += 10;
  if (items.Has(25) && inPlay && power && InRange(lie, 11, 14)) e += 5;
  if (items.Has(26)) {
    // The gain holds out of play too, while the cost below applies only in play and when the
    // accuracy class is not 0.
    if (timing && chara == 4) e += 10;
    if (inPlay && powerOrControl && rc.accuracyClass != 0) e -= 10;
  }
  if (items.Has(27)) {
    if ((control || timing) && chara == 4) e += 15;
    if (inPlay && power && rc.accuracyClass != 0) e -= 15;
  }
  if (items.Has(29) && items.Has(61)) e += 20;
  if (items.Has(30) && timing && chara == 12) e += 15;
  if (items.Has(31) && fourSkills && chara == 5) e += 5;
  if (items.Has(36) && chara == 6) e += 10;
  if (items.Has(48) && inPlay && powerOrControl && fine) e += 5;
  if (items.Has(49) && inPlay && rainy) e -= 10;
  // Effects that use m() grow with mastery: at level 3 this one adds 3 + 5 = 8 points.
  if (items.Has(57) && inPlay && rc.course == 2 && fine) e += m(57) + 5;
  if (items.Has(59) && timing) e += 5;
  if (items.Has(63) && inPlay && rainy) e += m(63) + 5;
  if (items.Has(65) && powerOrControl && chara == 12) e += 15;
  if (items.Has(67) && inPlay && control && rc.clubKind == 2) e += m(67) + 10;
  if (items.Has(74) && fourSkills && chara == 11) e += 5;
  if (items.Has(75) && inPlay && (control || timing) && rainy) e -= 10;
  if (items.Has(78) && inPlay && power && fine) e += m(78) + 5;
  if (items.Has(79) && inPlay && power && rainy) e += m(79) + 5;
  if (items.Has(80) && inPlay && power && rc.windSpeed > 4) e += m(80) + 5;
  if (items.Has(87) && power) e += 10;
  if (items.Has(90) && control) e += 10;
  if (items.Has(91) && timing) e += 10;
  if (items.Has(92) && inPlay && rc.course == 2 && fine) e += 10;
  if (items.Has(93)) e += 10 + 2 * m(93);
  return e;
}

int ItemParamIndex(GolferParamKind kind) {
  switch (kind) {
    case PARAM_POWER:
      return MasterData::ITEM_POWER;
    case PARAM_CONTROL:
      return MasterData::ITEM_CONTROL;
    case PARAM_TIMING:
      return MasterData::ITEM_TIMING;
    case PARAM_SPIN:
      return MasterData::ITEM_SPIN;
    case PARAM_TROUBLE:
      return MasterData::ITEM_TROUBLE;
    case PARAM_CURVE_SKILL:
      return MasterData::ITEM_CURVE;
    default:
      // Natural curve and capacity have no item column; CalcParam returns before it would look one
      // up for them.
      return -1;
  }
}

// Natural curve: the draw, fade and straight chains replace the golfer's own curve in play.
int NaturalCurve(int chara, const ItemList& items, bool inPlay) {
  const int base = BaseValue(PARAM_NATURAL_CURVE, chara, 0);
  if (!inPlay) return base;
  int offsets = 0;
  bool chain = false;
  if (items.Has(94)) {
    offsets -= 3;
    chain = true;
  }
  if (items.Has(95)) {
    offsets += 3;
    chain = true;
  }
  if (items.Has(96)) chain = true;
  // A chain drops the golfer's own curve: with base 2, item 94 alone gives -3, not -1. Items 94
  // and 95 together cancel to 0, the same as item 96 alone.
  return offsets + (chain ? 0 : base);
}

}  // namespace

int ClassifySign(int v) { return v > 0 ? 0 : (v == 0 ? 1 : 2); }

int ClassifyPercent(int v) { return v < 99 ? 0 : (v <= 101 ? 1 : 2); }

// ---------------------------------------------------------------------------------------------
// Parameters

int16_t CPlayerState::CalcParam(GolferParamKind kind, int chara, const int16_t* itemArray, int count,
                                int inPlay, int lie, ParamBreakdown* out) {
  const ItemList items(itemArray, count);
  // Cleared first so that empty slots and the early return below leave zero bonuses.
  if (out) *out = ParamBreakdown{};
  if (kind == PARAM_NATURAL_CURVE || kind == PARAM_CAPACITY) {
    const int v = kind == PARAM_CAPACITY ? BaseValue(PARAM_CAPACITY, chara, lie)
                                         : NaturalCurve(chara, items, inPlay != 0);
    if (out) {
      out->m_sBase = static_cast<int16_t>(v);
      out->m_sTotal = static_cast<int16_t>(v);
    }
    return static_cast<int16_t>(v);
  }

  int base = BaseValue(kind, chara, lie);
  // Beginner equipment: 5 percent less of every base value per beginner item.
  int p = 100;
  // Counts slots, not kinds: two copies of item 2 cut 10 percent, whereas effects tested through
  // Has apply once.
  for (int i = 0; i < items.Count(); ++i) {
    if (items.At(i) == 2 || items.At(i) == 41) p -= 5;
  }
  // The product is narrowed to 16 bits before the division, so at 100 percent the base value has
  // to stay at or below 327. A base of 200 with two beginner items gives 18000 / 100 = 180.
  base = static_cast<int16_t>(p * base) / 100;

  const RoundConditions rc = CurrentConditions();
  if (inPlay && IsStockId(chara)) base = GolferModifier(kind, chara, lie, rc) * base / 100;

  const int k = ItemParamIndex(kind);
  int sum = 0;
  for (int i = 0; i < items.Count(); ++i) {
    const int item = items.At(i);
    if (item == 0) continue;
    // Column k holds the bonus at mastery 0 and column k + 6 the gain per level, in tenths of a
    // point: 30 plus 5 per level at level 2 gives 40.
    const int bonus =
        MasterData::GetItemParam(item, k) + MasterData::GetItemParam(item, k + 6) * Mastery(chara, item);
    sum += bonus;
    // Stored in tenths and before ItemEffect is applied, so the base and these bonuses do not add
    // up to the total. Items past the fourth count in the sum but are not recorded.
    if (out && i < 4) out->m_asItemBonus[i] = static_cast<int16_t>(bonus);
  }
  sum = ItemEffect(kind, chara, items, inPlay != 0, lie, rc) * sum / 100;

  // Both divisions truncate: a sum of 40 at 110 percent becomes 44, and 44 / 10 adds 4 points, so
  // a base of 189 ends at 193.
  const int16_t total = static_cast<int16_t>(base + sum / 10);
  if (out) {
    out->m_sBase = static_cast<int16_t>(base);
    out->m_sTotal = total;
  }
  return total;
}

// Same chain rule as NaturalCurve, but around 100: item 97 gives 103, item 98 gives 97, and both
// together or item 99 alone give 100. Outside play the chains have no effect.
int16_t CPlayerState::CalcHeight(int chara, const int16_t* itemArray, int count, int inPlay) {
  const ItemList items(itemArray, count);
  const int base = MasterData::GetCharacterHeight(chara);
  if (!inPlay) return static_cast<int16_t>(base);
  int offsets = 0;
  bool chain = false;
  if (items.Has(97)) {
    offsets += 3;
    chain = true;
  }
  if (items.Has(98)) {
    offsets -= 3;
    chain = true;
  }
  if (items.Has(99)) chain = true;
  return static_cast<int16_t>(offsets + (chain ? 100 : base));
}

// Power acts as a percentage of the carry of club 0, so 110 gives 1.1 times that carry. The fixed
// lie 0 keeps rough and sand adjustments out, but in play weather and wind still count.
float CPlayerState::CalcPowerDistance(int chara, const int16_t* items, int count, int inPlay) {
  const int power = CalcParam(PARAM_POWER, chara, items, count, inPlay, 0);
  return static_cast<float>(power) * MasterData::GetClubCarry(0) * 0.01f;
}

int16_t CPlayerState::CalcParamWithItems(GolferParamKind kind, ParamBreakdown* out) const {
  return CalcParam(kind, m_sCharaId, m_asItem, 4, 1, m_nLie, out);
}

int16_t CPlayerState::CalcHeightParam() const { return CalcHeight(m_sCharaId, m_asItem, 4, 1); }

// The in-play flag and the lie do not influence the result, because the capacity branch of
// CalcParam ignores both.
int16_t CPlayerState::CalcCapacity() const {
  return CalcParam(PARAM_CAPACITY, m_sCharaId, m_asItem, 4, 1, m_nLie);
}

// ---------------------------------------------------------------------------------------------
// Items

int CPlayerState::GetItemMastery(int item) const { return Mastery(m_sCharaId, item); }

int CPlayerState::GetEquippedItemMastery(int slot) const { return GetItemMastery(m_asItem[slot]); }

int CPlayerState::GetEquippedItemWeight(int slot) const {
  return MasterData::GetItemParam(m_asItem[slot], MasterData::ITEM_WEIGHT);
}

int CPlayerState::GetEquippedItemLevels(int slot) const { return MasterData::GetItemLevels(m_asItem[slot]); }

// Needs a game state, unlike Mastery, which returns 0 without one. No upper limit is applied here;
// TryGain turns away items at full mastery before it calls this.
void CPlayerState::AddItemExp(int item, int delta) {
  g_pGameState->SetItemExp(m_sCharaId, item, g_pGameState->GetItemExp(m_sCharaId, item) + delta);
}

// ---------------------------------------------------------------------------------------------
// Custom golfers

bool CPlayerState::RecordBirdie(int customId, int course, int hole, int variant) {
  CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(customId);
  if (!c || course < 0 || course >= 8 || hole < 0 || hole >= 18 || variant < 0 || variant >= 2) return false;
  const int under = MasterData::GetHolePar(course, hole) - m_asStrokes[hole];
  if (under < 1) return false;
  // Index 1 stands for exactly one under par, index 0 for two or better: par 4 in 3 strokes sets
  // 1, par 5 in 3 sets 0. The better score does not set the other flag too.
  uint8_t& flag = c->m_aucAchieve[course][hole][variant][under == 1 ? 1 : 0];
  const bool wasSet = flag != 0;
  flag = 1;
  // True only the first time, so a repeated score is not reported as new.
  return !wasSet;
}

// Does nothing for a golfer without a custom slot or an index out of range. The sizeof bound works
// as a count only while the flags are single bytes.
void CPlayerState::SetCustomFlag(int i, uint8_t v) {
  CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(m_sCharaId);
  if (c && i >= 0 && i < static_cast<int>(sizeof(c->m_aucGrowthFlag))) c->m_aucGrowthFlag[i] = v;
}

int CPlayerState::GetCustomFlag(int i) const {
  const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(m_sCharaId);
  if (c && i >= 0 && i < static_cast<int>(sizeof(c->m_aucGrowthFlag))) return c->m_aucGrowthFlag[i];
  return 0;
}

// Positive means under par: 3 strokes on a par 4 give 1. The mask keeps the player index within 0
// to 3.
int CGameState::GetHoleUnderPar(int course, int hole) const {
  const CPlayerState& player = m_aPlayer[m_Round.m_cCurPlayer & 3];
  return MasterData::GetHolePar(course, hole) - player.m_asStrokes[hole];
}

int CGameState::GetCurrentHoleUnderPar() const {
  return GetHoleUnderPar(m_Round.m_ucCourse, m_Round.m_ucHole);
}

const char* MasterData::GetCharacterName(int id) {
  // Hands back the slot's own text, not a copy, so callers should not hold on to it while the slot
  // may change.
  if (IsCustomId(id) && g_pGameState) return g_pGameState->m_SaveData.GetCustomSlotOfId(id)->m_szName;
  return GetCharacterShortName(id);
}

const char* MasterData::GetCharacterFullNameAny(int id) {
  if (IsCustomId(id) && g_pGameState) return g_pGameState->m_SaveData.GetCustomSlotOfId(id)->m_szName;
  return GetCharacterFullName(id);
}
