#pragma once
// Reading a drawn picture by colour: whether a pixel is mostly one channel.
#include <cstdint>

namespace support {

// Mostly the given channel (0 red, 1 green, 2 blue) of a 0x00RRGGBB pixel: it leads the other two by
// at least `margin`.
inline bool ChannelLeads(std::uint32_t rgb, int channel, int margin = 40) {
  const int c[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                    static_cast<int>(rgb & 0xFF)};
  for (int k = 0; k < 3; ++k)
    if (k != channel && c[channel] < c[k] + margin) return false;
  return true;
}

}  // namespace support
