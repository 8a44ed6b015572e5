// The growth model shared by the two growth screens.
#include "Game/GameData/CharGrowth.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "Game/GameData/GolferParam.h"

namespace {

// The order fixes the slots v[0] to v[6] of GrowthShotValues, so a reorder here moves the rows
// both screens show.
constexpr GolferParamKind kShotKind[7] = {PARAM_POWER, PARAM_CONTROL,     PARAM_TIMING,  PARAM_TROUBLE,
                                          PARAM_SPIN,  PARAM_CURVE_SKILL, PARAM_CAPACITY};

// Only the id and the items go to CalcParam, so trial points have to be in the stored growth words
// before the call. The distance is cut to whole metres, 231.9 becoming 231.
void ComputeShots(int id, const std::int16_t items[4], GrowthShotValues* out) {
  if (!out) return;
  for (int k = 0; k < 7; ++k) out->v[k] = CPlayerState::CalcParam(kShotKind[k], id, items, 4, 0, 0);
  out->v[7] = static_cast<std::int32_t>(CPlayerState::CalcPowerDistance(id, items, 4, 0));
}

constexpr GrowthGlyph kNumbers[] = {{'0', 0, 0, 11, 16},  {'1', 11, 0, 11, 16}, {'2', 22, 0, 11, 16},
                                    {'3', 33, 0, 11, 16}, {'4', 44, 0, 11, 16}, {'5', 55, 0, 11, 16},
                                    {'6', 66, 0, 11, 16}, {'7', 77, 0, 11, 16}, {'8', 88, 0, 11, 16},
                                    {'9', 99, 0, 11, 16}};
constexpr GrowthGlyph kRanks[] = {{'0', 0, 0, 18, 16},   {'1', 18, 0, 18, 16},  {'2', 36, 0, 18, 16},
                                  {'3', 54, 0, 18, 16},  {'4', 72, 0, 18, 16},  {'5', 90, 0, 18, 16},
                                  {'6', 108, 0, 18, 16}, {'7', 126, 0, 18, 16}, {'8', 144, 0, 18, 16},
                                  {'9', 162, 0, 18, 16}, {'A', 180, 0, 18, 16}, {'B', 198, 0, 18, 16},
                                  {'C', 216, 0, 18, 16}, {'D', 234, 0, 18, 16}, {'E', 252, 0, 18, 16},
                                  {'F', 270, 0, 18, 16}, {'S', 288, 0, 18, 16}, {'T', 306, 0, 20, 16}};
// The letters do not sit on the 16-texel pitch of the digits, so a glyph's place has to come from
// its row and not from its index.
constexpr GrowthGlyph kValues[] = {{'0', 0, 0, 16, 24},   {'1', 16, 0, 16, 24},  {'2', 32, 0, 16, 24},
                                   {'3', 48, 0, 16, 24},  {'4', 64, 0, 16, 24},  {'5', 80, 0, 16, 24},
                                   {'6', 96, 0, 16, 24},  {'7', 112, 0, 16, 24}, {'8', 128, 0, 16, 24},
                                   {'9', 144, 0, 16, 24}, {'-', 160, 0, 14, 24}, {'Y', 192, 0, 15, 24},
                                   {'M', 206, 0, 22, 24}, {'F', 229, 0, 20, 24}};

}  // namespace

const GrowthGlyphTable GrowthNumbers = {kNumbers, static_cast<int>(std::size(kNumbers))};
const GrowthGlyphTable GrowthRanks = {kRanks, static_cast<int>(std::size(kRanks))};
const GrowthGlyphTable GrowthValues = {kValues, static_cast<int>(std::size(kValues))};

int Growth_Earned(const CSaveData& save, int id) {
  // Without a slot the result is 0, not the ten start points, so nothing can be spent.
  if (!save.GetCustomSlotOfId(id)) return 0;
  return save.CountCustomFlags(id) + CharGrowth::kStartPoints;
}

// Shown values start at 0 and CountUp raises them to m_anValue. The point balance follows from the
// stored words: 14 flags earn 24 points, and with 9 already spent 15 are available.
void CharGrowth::Read(const CSaveData& save, int id) {
  m_nId = id;
  m_bSlot = save.GetCustomSlotOfId(id) != nullptr;
  for (int c = 0; c < kColumns; ++c) {
    m_anValue[c] = save.GetCustomStat(id, kWord[c]);
    m_anShown[c] = 0;
    m_anAdded[c] = 0;
  }
  m_nEarned = Growth_Earned(save, id);
  m_nSpentAtEntry = m_bSlot ? save.GetCustomPoints(id) : 0;
  m_nAvailable = m_nEarned - m_nSpentAtEntry;
  ResetCountUp();
}

bool CharGrowth::ChangePoint(int column, bool add) {
  if (column < 0 || column >= kColumns) return false;
  if (add) {
    // The limit is tested against the shown value, not the stored one, so it is exact only once
    // the count-up has finished. A column showing 58 then takes two more points.
    if (m_nAvailable <= 0 || m_anShown[column] + m_anAdded[column] >= kMax) return false;
    ++m_anAdded[column];
    --m_nAvailable;
    return true;
  }
  // Only points added since the last Read, Undo or Commit can be taken back; the shown value
  // itself is never lowered here.
  if (m_anAdded[column] <= 0) return false;
  --m_anAdded[column];
  ++m_nAvailable;
  return true;
}

void CharGrowth::WriteWords(CSaveData& save, const std::int32_t* values) const {
  if (!m_bSlot) return;
  for (int c = 0; c < kColumns; ++c) save.SetCustomStat(m_nId, kWord[c], values[c]);
}

// The words are written from m_anShown, which equals the entry values only after the count-up has
// run to its end, so Undo belongs after that.
void CharGrowth::Undo(CSaveData& save) {
  m_nEarned = Growth_Earned(save, m_nId);
  if (m_bSlot) save.SetCustomPoints(m_nId, m_nSpentAtEntry);
  m_nAvailable = m_nEarned - m_nSpentAtEntry;
  WriteWords(save, m_anShown);
  for (std::int32_t& a : m_anAdded) a = 0;
}

void CharGrowth::Commit(CSaveData& save, bool yes) {
  if (!yes) {
    // Clearing the added points first makes the totals below equal the shown values, so one write
    // serves both answers.
    for (std::int32_t& a : m_anAdded) a = 0;
  } else if (m_bSlot) {
    save.SetCustomPoints(m_nId, m_nEarned - m_nAvailable);
  }
  std::int32_t total[kColumns];
  for (int c = 0; c < kColumns; ++c) total[c] = m_anShown[c] + m_anAdded[c];
  WriteWords(save, total);
  for (int c = 0; c < kColumns; ++c) {
    // Value and shown are both moved to the total, so a later CountUp or CalcParams starts from
    // what was just stored.
    m_anValue[c] = m_anShown[c] = total[c];
    m_anAdded[c] = 0;
  }
}

// Writes the trial totals into the save block, computes both sets from them, then puts m_anValue
// back. Points added on screen therefore reach the stored growth words only through Commit.
void CharGrowth::CalcParams(CSaveData& save, const std::int16_t items[4], GrowthShotValues* without,
                            GrowthShotValues* with, bool followPoints) {
  static const std::int16_t kNone[4] = {0, 0, 0, 0};
  if (followPoints && m_bSlot) save.SetCustomPoints(m_nId, m_nEarned - m_nAvailable);
  std::int32_t total[kColumns];
  for (int c = 0; c < kColumns; ++c) total[c] = m_anShown[c] + m_anAdded[c];
  WriteWords(save, total);
  ComputeShots(m_nId, kNone, without);
  // Null items count as four empty slots, which makes both results equal.
  ComputeShots(m_nId, items ? items : kNone, with);
  // Nothing else ever sees the trial values: the stored ones are back before the frame's step.
  WriteWords(save, m_anValue);
  if (followPoints && m_bSlot) save.SetCustomPoints(m_nId, m_nEarned - m_nAvailable);
}

void CharGrowth::ResetCountUp() {
  // Column 0 starts at frame 20 and column 6 at frame 14, so the count-in runs from right to left,
  // while the count-out starts everywhere at frame 0. CountUp uses up remaining, so it has to be
  // refilled here before the other direction can animate.
  for (int c = 0; c < kColumns; ++c) m_aCountUp[c] = {float(20 - c), 0.0f, 10.0f, 10.0f};
}

void CharGrowth::CountUp(int frame, int direction) {
  for (int c = 0; c < kColumns; ++c) {
    GrowthCountUp& r = m_aCountUp[c];
    const int start = static_cast<int>(direction == 0 ? r.inStart : r.outStart);
    if (frame < start) continue;
    if (r.remaining > 0.0f) {
      const float step = float(m_anValue[c]) / r.duration;
      // The cast drops the fraction on each call, so ten steps usually fall short: value 25 has
      // step 2.5 but climbs 2, 4, 6 up to 20. Values under 10 stay at 0 throughout.
      m_anShown[c] = static_cast<std::int32_t>(float(m_anShown[c]) + (direction == 0 ? step : -step));
      r.remaining -= 1.0f;
    } else {
      // The call after the last step sets the exact end value and makes up for the lost fractions,
      // here from 20 to 25.
      m_anShown[c] = direction == 0 ? m_anValue[c] : 0;
    }
  }
}

// The low range needs its own branch because integer division truncates towards zero: 70 would
// give -6 / 10 + 1 = 1. 76 to 85 give 1, 86 gives 2, and 136 upwards gives 7.
int GetParamGrade(int value) { return value <= 75 ? 0 : std::min(7, (value - 76) / 10 + 1); }

char Growth_GradeLetter(int grade) {
  static const char kLetters[] = "FEDCBAST";
  return kLetters[std::clamp(grade, 0, 7)];
}

// A value of 100 gives 80 pixels; 50 and below give an empty bar, 123 and above a full one.
float Growth_ParamBar(int value) { return std::clamp((float(value) - 50.0f) * 1.6f, 0.0f, 116.0f); }

int Growth_LevelShown(int pointsWord) { return std::min(pointsWord / 10 + 1, 99); }

void Growth_DistanceText(float metres, int units, char* out, int size) {
  if (units == 0)
    std::snprintf(out, static_cast<std::size_t>(size), "%dY", static_cast<int>(metres * 1.0936133f + 0.5f));
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%dM", static_cast<int>(metres));
}

void Growth_ColumnBars(int value, int shown, int added, GrowthBar out[3]) {
  for (int t = 0; t < 3; ++t) {
    out[t] = {0, 0, 0};
    if (value >= CharGrowth::kMax) {
      // For a column stored as full, the first bar is red at once and the others turn red as the
      // count-up reaches 20 and 40.
      out[t].red = t == 0 || shown >= 20 * t;
      continue;
    }
    if (shown + added >= CharGrowth::kMax) {
      out[t].red = 1;
      continue;
    }
    const int lo = 20 * t;
    out[t].blue = std::clamp(shown - lo, 0, 20) / 2;
    // Halving the sum before subtracting blue keeps the bar's total length right for odd values.
    // Shown 25 with 10 added gives the middle bar 5 / 2 = 2 blue and 15 / 2 - 2 = 5 orange.
    out[t].orange = std::clamp(shown + added - lo, 0, 20) / 2 - out[t].blue;
  }
}

int Growth_PutGlyphString(const GrowthGlyphTable& table, GrowthQuad* quads, int capacity, float x, float y,
                          const char* text, int first, int alignment, float scale, float texWidth,
                          float texHeight) {
  const auto find = [&table](char c) -> const GrowthGlyph* {
    for (int i = 0; i < table.count; ++i)
      if (table.glyphs[i].c == c) return &table.glyphs[i];
    return nullptr;
  };
  // The width is measured in a first pass with the same skipping of unknown characters as the
  // layout, otherwise centred and right-aligned text would be off.
  float width = 0.0f;
  for (const char* p = text; *p; ++p)
    if (const GrowthGlyph* g = find(*p)) width += float(g->w) * scale;
  float cx = alignment == 1 ? x - width / 2.0f : alignment == 2 ? x - width : x;
  const float tw = texWidth > 0.0f ? texWidth : 1.0f, th = texHeight > 0.0f ? texHeight : 1.0f;
  int n = first;
  for (const char* p = text; *p && n < capacity; ++p) {
    const GrowthGlyph* g = find(*p);
    if (!g) continue;
    GrowthQuad& q = quads[n++];
    // The left and top texture edges are moved in by half a texel, the right and bottom edges are
    // not.
    q = {cx,
         y,
         cx + float(g->w) * scale,
         y + float(g->h) * scale,
         (float(g->u) + 0.5f) / tw,
         (float(g->v) + 0.5f) / th,
         float(g->u + g->w) / tw,
         float(g->v + g->h) / th};
    cx += float(g->w) * scale;
  }
  return n;
}
