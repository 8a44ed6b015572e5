#pragma once
// The keyframe animation plug-in: per frame it interpolates, for every track, the translation,
// scale or rotation of one hierarchy node, which the hierarchy plug-in then turns into matrices.
#include <cstdint>

struct HiGPlugBlock;

// Animation data (payload of the item 0x00050101/1). Offsets count from the data block's head, 16
// bytes before the payload, and become 32-bit addresses once relocated.
struct HiPAnimeHeader {
  std::uint32_t unused;
  std::uint32_t version;    // must be 2
  std::uint32_t relocated;  // 0 in the file, 1 once relocated
  std::uint32_t tracks;
};
static_assert(sizeof(HiPAnimeHeader) == 16);

struct HiPAnimeTrack {
  std::uint16_t keys;    // 0 = inactive
  std::uint16_t length;  // frames; the frame is taken modulo this
  std::uint32_t name;
  std::uint32_t nodeName;   // the hierarchy node it drives
  std::uint32_t target;     // that node's record (translation, rotation, scale rows)
  std::uint32_t keyFrames;  // `keys` ascending u16 frames, 0 first, the length last
  std::uint32_t channels;
  std::uint32_t channelArray;
  std::uint32_t unused;
};
static_assert(sizeof(HiPAnimeTrack) == 32);

enum : std::uint32_t {
  HIP_ANIME_LINEAR = 2,
  HIP_ANIME_SLERP = 32,
  HIP_ANIME_TRANSLATION = 0x200,
  HIP_ANIME_SCALE = 0x10000,
  HIP_ANIME_ROTATION = 0x40000,
};

struct HiPAnimeChannel {
  std::uint32_t interpolation;
  std::uint32_t kind;
  std::uint32_t values;  // per key: three floats (linear kinds) or a quaternion of four
  std::uint32_t unused;
};
static_assert(sizeof(HiPAnimeChannel) == 16);

// The owner's argument record of an animation plug.
struct HiPAnimeArgs {
  std::uint32_t frame;
  std::uint32_t useFrame;  // 1: play `frame` instead of the plug's own counter
  std::uint32_t outFrame;  // the frame the plug played
};
static_assert(sizeof(HiPAnimeArgs) == 12);

int HiPlugAnime(HiGPlugBlock* plug, int code);
// The largest track length (0 without data), for the model's longest animation.
int HiPlugAnime_GetLength(HiGPlugBlock* plug);
// Points every track at one node record.
int HiPlugAnime_SetTarget(HiGPlugBlock* plug, void* node);
