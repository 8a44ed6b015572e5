#pragma once
// The display modes of the default adapter: record 0 the desktop mode, then one record per distinct
// width, height and format with every refresh rate listed for it.
#include <d3d8.h>

#include <cstdint>

struct DisplayModeRecord {
  std::int32_t width, height, format, rateCount;
  std::int32_t rates[100];
};
static_assert(sizeof(DisplayModeRecord) == 104 * 4);

inline constexpr int kDisplayModeCount = 100;
extern DisplayModeRecord g_DisplayModeTable[kDisplayModeCount];

// Bits per pixel shown for a format; 0 for one not listed.
int GetFormatBitDepth(std::int32_t format);
// Fills the table from the adapter; leaves it as it was when there is no adapter.
void EnumDisplayModes();
// Index (1 on) of the record with these values, or -1.
int FindDisplayMode(std::int32_t width, std::int32_t height, std::int32_t format);
