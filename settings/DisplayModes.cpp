// The table of display modes of the extended dialog.
#include "DisplayModes.h"

#include <cstring>

// Builds a table of the default adapter's display modes through Direct3D 8. EnumDisplayModes fills
// it, calling FindDisplayMode for each mode to merge those that differ only in refresh rate. A
// record of width 0 ends the table.
DisplayModeRecord g_DisplayModeTable[kDisplayModeCount];

int GetFormatBitDepth(std::int32_t format) {
  // Counts unused bits too: X8R8G8B8 gives 32 and X1R5G5B5 gives 16.
  switch (format) {
    case D3DFMT_R8G8B8:
      return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return 16;
    case D3DFMT_P8:
      return 8;
  }
  return 0;
}

int FindDisplayMode(std::int32_t width, std::int32_t height, std::int32_t format) {
  // Starts at 1, so the desktop record is never the answer even when its values match.
  for (int i = 1; i < kDisplayModeCount && g_DisplayModeTable[i].width != 0; ++i) {
    const DisplayModeRecord& r = g_DisplayModeTable[i];
    if (r.width == width && r.height == height && r.format == format) return i;
  }
  return -1;
}

void EnumDisplayModes() {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!d3d) return;
  D3DDISPLAYMODE desktop;
  if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
    d3d->Release();
    return;
  }
  // Cleared only after the desktop mode was read, so an earlier failure keeps the old table.
  std::memset(g_DisplayModeTable, 0, sizeof g_DisplayModeTable);
  g_DisplayModeTable[0] = {static_cast<std::int32_t>(desktop.Width),
                           static_cast<std::int32_t>(desktop.Height),
                           static_cast<std::int32_t>(desktop.Format),
                           1,
                           {static_cast<std::int32_t>(desktop.RefreshRate)}};
  int next = 1;
  const UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE m;
    if (FAILED(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &m))) continue;
    // 640x480 at 60 and at 75 Hz in one format: the first makes a new record, the second finds it
    // and only adds its rate.
    const int found = FindDisplayMode(static_cast<std::int32_t>(m.Width), static_cast<std::int32_t>(m.Height),
                                      static_cast<std::int32_t>(m.Format));
    // The last record and the last rate stay zero: they end the table and the list.
    if (found > 0) {
      DisplayModeRecord& r = g_DisplayModeTable[found];
      if (r.rateCount < 99) r.rates[r.rateCount++] = static_cast<std::int32_t>(m.RefreshRate);
    } else if (next < kDisplayModeCount - 1) {
      // New records stop at index 98; modes beyond that are dropped, while rates for known records
      // are still added.
      g_DisplayModeTable[next++] = {static_cast<std::int32_t>(m.Width),
                                    static_cast<std::int32_t>(m.Height),
                                    static_cast<std::int32_t>(m.Format),
                                    1,
                                    {static_cast<std::int32_t>(m.RefreshRate)}};
    }
  }
  d3d->Release();
}
