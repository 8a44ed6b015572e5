#pragma once
// The visibility animation plug-in: per frame it shows or hides named shapes of the model at their
// tracks' key frames, through the state byte of each shape's base-matrix record.
#include <cstdint>

#include "Lib/HiP/HiPTrackData.h"

struct HiGPlugBlock;

constexpr std::uint32_t HIP_SHOWANIME_FORMAT = 1;

// One track of the data (offsets count from the data block's head and become 32-bit addresses).
struct HiPShowAnimeTrack {
  std::uint32_t name;       // made an address, not otherwise used
  std::uint32_t target;     // the shape's name
  std::uint32_t shape;      // the shape bound (filled at set-up)
  std::uint32_t keys;       // number of keys
  std::uint32_t keyFrames;  // `keys` ascending u32 frames
  std::uint32_t values;     // one byte per key: non-zero shown, 0 hidden
  std::uint32_t spare[2];
};
static_assert(sizeof(HiPShowAnimeTrack) == 32);

int HiPlugShowAnime(HiGPlugBlock* plug, int code);
// The largest last key frame over the tracks; 0 without (usable) data.
int HiShowAnime_GetLength(HiGPlugBlock* plug);

// Back to the start state of the error reports (a new run in the same process, as in tests).
void HiShowAnime_ResetForTest();
