#pragma once
// What a replay keeps of one shot in its entry of 76 bytes: the swing the replay input plays back.
// The round driver packs the entry after the swing; the replay input unpacks it and refuses an entry
// whose club, kind or sub-kind lies outside what the game can play.
#include <cstdint>

struct ReplayShot;

struct ReplayShotSwing {
  float power = 0.0f;     // gauge value at the swing, 0-1
  float aimAngle = 0.0f;  // radians
  float gauge = 0.0f;     // the player's special-shot gauge at the swing
  std::int8_t a[2] = {};  // stick points A, B and C of the gesture
  std::int8_t b[2] = {};
  std::int8_t c[2] = {};
  std::int32_t club = 0;     // 0-13
  std::int32_t kind = 0;     // 0-3; 3 = putt (the replay menu reads this word)
  std::int32_t subKind = 0;  // 0-8
  std::uint8_t shotUnit = 0;
  std::uint8_t puttUnit = 0;
};

// Entry words: u16 0 club, 1 sub-kind, 2 the two unit bytes; u32 0 power, 1 aim angle, 2 gauge (float
// bits), 3 kind, 4 points A and B, 5 point C.
void PackReplayShotSwing(const ReplayShotSwing& swing, std::uint16_t values16[4], std::uint32_t values32[6]);
// False (and `out` untouched) when the club, kind or sub-kind is out of range or a value is not a
// finite number; the power is clamped to 0-1.
bool UnpackReplayShotSwing(const ReplayShot& shot, ReplayShotSwing* out);
