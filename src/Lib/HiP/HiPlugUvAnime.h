#pragma once
// The texture-coordinate animation plug-in: per frame it moves, turns and scales the texture
// matrices of the model's geometries whose texture is named by a track.
#include <cstdint>

#include "Lib/HiP/HiPTrackData.h"

struct HiGPlugBlock;

constexpr std::uint32_t HIP_UVANIME_FORMAT = 2;

// One track of the data (offsets count from the data block's head and become 32-bit addresses).
struct HiPUvAnimeTrack {
  std::uint32_t name;           // made an address, not otherwise used
  std::uint32_t keys;           // number of keys
  std::uint32_t interpolation;  // 1 none, 2 linear
  std::uint32_t components;     // HIP_UVANIME_* flags
  std::uint32_t keyFrames;      // `keys` ascending u32 frames
  std::uint32_t keyValues;      // per key one 16-byte vector (x, y, z, spare) per component flag set
  std::uint32_t target;         // the geometries' texture name
  std::uint32_t geometry;       // the first geometry bound (filled at set-up)
};
static_assert(sizeof(HiPUvAnimeTrack) == 32);

enum : std::uint32_t {
  HIP_UVANIME_NONE = 1,
  HIP_UVANIME_LINEAR = 2,
  HIP_UVANIME_TRANSLATION = 0x200,
  HIP_UVANIME_ROTATION = 0x400,  // angles in radians about x, y, z
  HIP_UVANIME_SCALE = 0x10000,
  HIP_UVANIME_RESERVED = 0x40000,  // counted in a key's values, never read
};

int HiPlugUvAnime(HiGPlugBlock* plug, int code);
// The largest last key frame over the tracks; 0 without (usable) data.
int HiUvAnime_GetLength(HiGPlugBlock* plug);

// Back to the start state of the error reports (a new run in the same process, as in tests).
void HiUvAnime_ResetForTest();
