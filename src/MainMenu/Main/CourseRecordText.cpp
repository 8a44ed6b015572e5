// The course records screen's lines.
#include "MainMenu/Main/CourseRecordText.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Factors from metres, the unit the record's distances are kept in: 10 m print as 32.8 feet.
constexpr double kYardsPerMetre = 1.0936133, kFeetPerMetre = 3.28084;

// Words 13-24 of the record.
std::int32_t Sum(const CourseRecord& r, int word) { return r.m_anStatSum[word - 13]; }

// A count of a save file may hold any word: sums and products of counts are taken in 64 bits and
// brought back into the record's 32-bit field, so a damaged or crafted save shows bounded numbers.
std::int32_t Saturated(std::int64_t v) {
  // The clamp has to happen before the cast, while the value still has its 64 bits.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
// Widening one operand first makes the addition 64-bit: 2147483647 plus 1 stays at 2147483647
// instead of overflowing.
void AddSaturated(std::int32_t& to, std::int32_t v) { to = Saturated(std::int64_t{to} + v); }

// Unit 0 means yards and any other value metres: 200 m print as "218.7y" or "200.0m".
void Shot(char* out, float metres, int unit) {
  if (unit == 0)
    std::snprintf(out, CourseRecordLines::kWidth, "%3.1fy", metres * kYardsPerMetre);
  else
    std::snprintf(out, CourseRecordLines::kWidth, "%3.1fm", static_cast<double>(metres));
}

}  // namespace

void CourseRecord_FormatLines(const CourseRecord& r, int shotUnit, int puttUnit, CourseRecordLines* out) {
  constexpr int w = CourseRecordLines::kWidth;
  // A course without rounds gets fixed texts on all lines, and its other fields are not read.
  if (r.m_nRounds == 0) {
    for (int i = 0; i < CourseRecordLines::kRight; ++i)
      std::snprintf(out->right[i], w, "%s", (i == 0 || i == 1 || i == 6 || i == 8) ? "0s" : "---.-s");
    for (auto& line : out->left) std::snprintf(line, w, "0");
    return;
  }
  std::snprintf(out->right[0], w, "%d[", r.m_nRounds);
  const int best = r.m_nBestTotal;
  // A best of 3 prints "+3s", -5 prints "-5s" with the minus from %d, and 0 prints "@0s".
  std::snprintf(out->right[1], w, best > 0 ? "+%ds" : best < 0 ? "%ds" : "@%ds", best);
  std::snprintf(out->right[2], w, "%3.1fs", static_cast<double>(r.m_fAverageTotal));
  Shot(out->right[3], r.m_afStat[0], shotUnit);
  if (puttUnit == 2)
    std::snprintf(out->right[4], w, "%3.1ff", r.m_afStat[2] * kFeetPerMetre);
  else
    std::snprintf(out->right[4], w, "%3.1fm", static_cast<double>(r.m_afStat[2]));
  Shot(out->right[5], r.m_afStat[3], shotUnit);
  const std::int32_t holes = r.m_nHoles;
  // Integer division drops the fraction: 7 of 18 holes give 38 and print as "38.0_". The next rate
  // is computed in floating point, where the same counts print as "38.9_".
  const std::int32_t rateA =
      (holes != 0 && Sum(r, 13) != 0) ? Saturated(std::int64_t{Sum(r, 13)} * 100 / holes) : 0;
  std::snprintf(out->right[6], w, "%3.1f_", static_cast<double>(rateA));
  const double rateB = (r.m_nCount4 != 0 && holes != 0) ? Sum(r, 14) * 100.0 / holes : 0.0;
  std::snprintf(out->right[7], w, "%3.1f_", rateB);
  std::snprintf(out->right[8], w, "%d[", Sum(r, 15));
  std::snprintf(out->right[9], w, "%2.2f[", static_cast<double>(r.m_fPuttsPerHole));
  const double rateC = (Sum(r, 16) != 0 && Sum(r, 17) != 0) ? Sum(r, 17) * 100.0 / Sum(r, 16) : 0.0;
  std::snprintf(out->right[10], w, "%3.1f_", rateC);
  // The last left line is what remains of the holes after the seven counts: 18 holes with counts
  // adding up to 17 leave 1. 64 bits hold the result even for extreme counts.
  std::int64_t rest = holes;
  for (int k = 0; k < 7; ++k) {
    std::snprintf(out->left[k], w, "%d", Sum(r, 18 + k));
    rest -= Sum(r, 18 + k);
  }
  std::snprintf(out->left[7], w, "%lld", static_cast<long long>(rest));
}

// Merges the played courses: counts are added, the best total is the lowest, and stats 0, 2 and 3
// take the highest value.
CourseRecord CourseRecord_BuildTotal(const CourseRecord* records, int count) {
  CourseRecord t{};
  // A high start that the first played course is meant to undercut. If none was played it remains,
  // but then m_nRounds is 0 and CourseRecord_FormatLines does not read it.
  t.m_nBestTotal = 9999;
  double scoreSum = 0.0, puttSum = 0.0;
  for (int c = 0; c < count; ++c) {
    const CourseRecord& r = records[c];
    // Without the skip, a best total of 0 on an unplayed course would beat a real +4.
    if (r.m_nRounds == 0) continue;
    AddSaturated(t.m_nRounds, r.m_nRounds);
    AddSaturated(t.m_nHoles, r.m_nHoles);
    AddSaturated(t.m_nStrokes, r.m_nStrokes);
    AddSaturated(t.m_nPutts, r.m_nPutts);
    AddSaturated(t.m_nCount4, r.m_nCount4);
    AddSaturated(t.m_nTotalSum, r.m_nTotalSum);
    t.m_nBestTotal = std::min(t.m_nBestTotal, r.m_nBestTotal);
    for (int k : {0, 2, 3}) t.m_afStat[k] = std::max(t.m_afStat[k], r.m_afStat[k]);
    for (int k = 0; k < 12; ++k) AddSaturated(t.m_anStatSum[k], r.m_anStatSum[k]);
    // Averages are weighted, not averaged again: two rounds at +3 and one at 0 give 6 / 3 = 2.0,
    // where the plain mean would be 1.5. Putts per hole are weighted by holes in the same way.
    scoreSum += static_cast<double>(r.m_nRounds) * r.m_fAverageTotal;
    puttSum += static_cast<double>(r.m_nHoles) * r.m_fPuttsPerHole;
  }
  // The divisors are the summed counts, tested so that an empty total keeps its averages at 0.
  if (t.m_nRounds != 0) t.m_fAverageTotal = static_cast<float>(scoreSum / t.m_nRounds);
  if (t.m_nHoles != 0) t.m_fPuttsPerHole = static_cast<float>(puttSum / t.m_nHoles);
  return t;
}
