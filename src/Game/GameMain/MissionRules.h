#pragma once
// The rules of a mission try, kept apart so that each can be checked on its own: whether a try
// succeeds, what the tries so far make of the mission, the clock and the golfer's reactions.
#include <cstdint>

struct MissionRecord;

// What the round knows of a try when the ball has stopped.
struct MissionTryFacts {
  bool clubSetTwo = false;  // the player holds club set item 2
  int grade = 0;            // the impact grade of the swing (0 dead centre)
  int stopSurface = 0;      // the surface the ball stopped on
  float power = 0.0f;       // the swing's power value, 1.0 full
  float distance = 0.0f;    // horizontal distance from the cup
  float verticalSpin = 0.0f;
  bool outOrWater = false;  // out of bounds or in a water hazard
};

bool GameMain_MissionTrySucceeds(const MissionRecord& mission, const MissionTryFacts& facts);

enum MissionOutcome { MISSION_NEXT_TRY, MISSION_FAILED, MISSION_CLEARED };
// The successes counted in try order (with `consecutive` a failure starts the count again) against
// the successes needed and the tries left.
MissionOutcome GameMain_MissionOutcome(const std::int32_t* results, int tries, int tryMax, int needed,
                                       bool consecutive);

// The milliseconds the clock loses in `ticks` frame ticks (16 for one, 33 for two).
int GameMain_MissionClockMs(int ticks);

struct MissionReaction {
  int motion;
  int voice;
};
// The golfer's reaction by model id (0-16), cleared or failed, and the random bit choosing between
// the model's two.
MissionReaction GameMain_MissionReaction(int modelId, bool cleared, int bit);
