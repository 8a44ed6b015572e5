// The swing fields of a replay's shot entry.
#include "Game/GameData/ReplayShotFields.h"

#include <bit>
#include <cmath>

#include "Game/GameData/SaveData.h"

namespace {

// Each byte goes through uint8_t before widening, because a negative int8_t would otherwise
// sign-extend and set the bits of its neighbours. b0 lands lowest: PackBytes(-1, 2, 0, 0) gives
// 0x000002FF.
std::uint32_t PackBytes(std::int8_t b0, std::int8_t b1, std::int8_t b2, std::int8_t b3) {
  return static_cast<std::uint8_t>(b0) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b1)) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b2)) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b3)) << 24;
}

// Undoes PackBytes for byte i, 0 being the lowest; the cast to int8_t brings the sign back, so
// 0xFF reads as -1.
std::int8_t Byte(std::uint32_t word, int i) { return static_cast<std::int8_t>((word >> (8 * i)) & 0xFF); }

}  // namespace

void PackReplayShotSwing(const ReplayShotSwing& s, std::uint16_t values16[4], std::uint32_t values32[6]) {
  values16[0] = static_cast<std::uint16_t>(s.club);
  values16[1] = static_cast<std::uint16_t>(s.subKind);
  // Shot unit in the low byte, putt unit in the high one: units 1 and 2 give 0x0201.
  values16[2] = static_cast<std::uint16_t>(s.shotUnit | s.puttUnit << 8);
  values16[3] = 0;
  values32[0] = std::bit_cast<std::uint32_t>(s.power);
  values32[1] = std::bit_cast<std::uint32_t>(s.aimAngle);
  values32[2] = std::bit_cast<std::uint32_t>(s.gauge);
  values32[3] = static_cast<std::uint32_t>(s.kind);
  values32[4] = PackBytes(s.a[0], s.a[1], s.b[0], s.b[1]);
  values32[5] = PackBytes(s.c[0], s.c[1], 0, 0);
}

bool UnpackReplayShotSwing(const ReplayShot& shot, ReplayShotSwing* out) {
  const int club = shot.m_ausValue[0], subKind = shot.m_ausValue[1];
  // Kept unsigned so that the single upper test also rejects a stored negative: -1 reads as
  // 4294967295. The 16-bit words above widen to int and cannot be negative.
  const std::uint32_t kind = shot.m_adwValue[3];
  // A damaged save block can hold anything here.
  if (club > 13 || subKind > 8 || kind > 3) return false;
  ReplayShotSwing s;
  s.club = club;
  s.subKind = subKind;
  s.kind = static_cast<std::int32_t>(kind);
  s.shotUnit = static_cast<std::uint8_t>(shot.m_ausValue[2] & 0xFF);
  s.puttUnit = static_cast<std::uint8_t>(shot.m_ausValue[2] >> 8);
  s.power = std::bit_cast<float>(shot.m_adwValue[0]);
  s.aimAngle = std::bit_cast<float>(shot.m_adwValue[1]);
  s.gauge = std::bit_cast<float>(shot.m_adwValue[2]);
  // The playback counts gauge steps and turns up to these: a value that is not a number never ends.
  if (!std::isfinite(s.power) || !std::isfinite(s.aimAngle) || !std::isfinite(s.gauge)) return false;
  // Must follow the finite test, since a NaN fails both comparisons and would pass through
  // unchanged. 1.3 becomes 1.0 and -0.2 becomes 0.0.
  s.power = s.power < 0.0f ? 0.0f : s.power > 1.0f ? 1.0f : s.power;
  s.a[0] = Byte(shot.m_adwValue[4], 0);
  s.a[1] = Byte(shot.m_adwValue[4], 1);
  s.b[0] = Byte(shot.m_adwValue[4], 2);
  s.b[1] = Byte(shot.m_adwValue[4], 3);
  s.c[0] = Byte(shot.m_adwValue[5], 0);
  s.c[1] = Byte(shot.m_adwValue[5], 1);
  *out = s;
  return true;
}
