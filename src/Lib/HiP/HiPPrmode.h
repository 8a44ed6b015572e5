#pragma once
// The two-row packet that sets PRMODECONT (0: primitive attributes from PRMODE, 1: from PRIM), which
// the plug-ins that draw from their own packets send ahead of them.
#include <cstdint>
#include <cstring>

#include "qmk/console/GsPacketLayout.h"

inline void HiPMakePrmode(std::uint32_t* rows, std::uint64_t value) {
  const GifTag tag{MakeGifTagLo(1, true, false, 0, GIF_PACKED, 1), GIF_REG_AD};
  std::memcpy(rows, &tag, 16);
  const std::uint64_t reg = GS_PRMODECONT;
  std::memcpy(rows + 4, &value, 8);
  std::memcpy(rows + 6, &reg, 8);
}
