/*
 * Judges missions from the values passed in and keeps no state. One function decides a single try,
 * another folds the results so far into an outcome. The other two convert ticks to clock time and
 * look up a reaction.
 */
#include "Game/GameMain/MissionRules.h"

#include "Game/GameData/MasterRecords.h"

namespace {

bool StopsOnShortGrass(int surface) {
  // Green, collar, the three fairways, the cup and its bottom.
  return (surface >= 2 && surface <= 6) || surface == 16 || surface == 17;
}

bool IsHoled(int surface) { return surface == 16 || surface == 17; }

const MissionReaction kClear[17][2] = {
    {{0, 2}, {1, 8}}, {{0, 3}, {1, 5}}, {{0, 3}, {1, 4}}, {{0, 2}, {1, 4}}, {{0, 3}, {1, 7}},
    {{0, 3}, {1, 7}}, {{0, 2}, {1, 4}}, {{0, 3}, {1, 5}}, {{0, 3}, {1, 4}}, {{0, 2}, {1, 4}},
    {{0, 3}, {1, 6}}, {{0, 2}, {1, 9}}, {{0, 0}, {1, 6}}, {{0, 2}, {1, 5}}, {{0, 0}, {1, 4}},
    {{0, 0}, {1, 4}}, {{0, 0}, {0, 0}},
};
const MissionReaction kFail[17][2] = {
    {{3, 12}, {3, 15}}, {{2, 11}, {3, 15}}, {{3, 12}, {3, 13}}, {{3, 13}, {3, 16}}, {{3, 13}, {3, 15}},
    {{3, 12}, {3, 15}}, {{3, 12}, {3, 16}}, {{3, 12}, {3, 15}}, {{3, 13}, {3, 16}}, {{3, 12}, {3, 15}},
    {{3, 12}, {3, 15}}, {{3, 12}, {3, 16}}, {{3, 13}, {3, 15}}, {{3, 13}, {3, 16}}, {{3, 12}, {3, 15}},
    {{3, 12}, {3, 16}}, {{3, 13}, {3, 16}},
};

}  // namespace

bool GameMain_MissionTrySucceeds(const MissionRecord& mission, const MissionTryFacts& facts) {
  if (facts.outOrWater) return false;
  if (mission.m_ucFairway) {
    if (facts.clubSetTwo) return false;
    if (facts.grade != 0 || !StopsOnShortGrass(facts.stopSurface)) return false;
    // The record holds percent and the swing a fraction: 0.75 just meets a demand of 75.
    return mission.m_nPower == 0 || !(facts.power * 100.0f < static_cast<float>(mission.m_nPower));
  }
  // A near-pin distance of 0 leaves only the cup; 1.0 accepts any distance below 1.1.
  const bool reached = IsHoled(facts.stopSurface) ||
                       (mission.m_fNearPin != 0.0f && facts.distance < mission.m_fNearPin + 0.1f);
  if (!reached) return false;
  if (mission.m_nSpin == 1) return facts.verticalSpin == 1.0f;
  if (mission.m_nSpin == -1) return facts.verticalSpin == -1.0f;
  return true;
}

MissionOutcome GameMain_MissionOutcome(const std::int32_t* results, int tries, int tryMax, int needed,
                                       bool consecutive) {
  // With `consecutive`, s is the run still open at the last try, so ask after each try. Needing 3
  // of 5, results 1, 1, 0 leave s = 0 and fail, as 3 exceeds the 2 tries left; without it s = 2
  // and play goes on.
  int s = 0;
  for (int i = 0; i < tries && i < 20; ++i) {
    if (results[i] != 0)
      ++s;
    else if (consecutive)
      s = 0;
  }
  if (s >= needed) return MISSION_CLEARED;
  if (tries < tryMax && needed - s <= tryMax - tries) return MISSION_NEXT_TRY;
  return MISSION_FAILED;
}

// The fraction is dropped per call: 60 ticks at once give 999, but 60 single calls add up to 960.
int GameMain_MissionClockMs(int ticks) { return static_cast<int>(static_cast<float>(ticks) * 16.66f); }

MissionReaction GameMain_MissionReaction(int modelId, bool cleared, int bit) {
  const int row = modelId >= 0 && modelId < 17 ? modelId : 0;
  return (cleared ? kClear : kFail)[row][bit & 1];
}
