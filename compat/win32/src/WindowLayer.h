#pragma once
// What the window, keyboard and message-box sources share: SDL video start-up and the key table.
#include <cstdint>

#include "win32/wintypes.h"

struct SDL_Window;

namespace win32::detail {

// Starts SDL video once (false when there is no display and no dummy driver).
bool VideoReady();
// True when boxes can be shown on a real display (not the dummy or offscreen driver).
bool HasRealDisplay();
// The SDL window of one of our windows (null without one).
SDL_Window* SdlWindowOf(HWND window);
// Records a key change from SDL; the generic Shift/Control/Alt follow their sides.
void RecordKey(BYTE virtualKey, bool down);
bool IsKeyDown(BYTE virtualKey);

}  // namespace win32::detail
