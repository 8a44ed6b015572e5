#pragma once
// What the window, keyboard, screen and message-box sources share: SDL video start-up, the key
// table, the keyboard hooks and the pictures of the windows.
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
// Its X11 window, which a box of another toolkit stays above (0 without one or off X11).
unsigned long X11WindowOf(HWND window);
// Records a key change from SDL; the generic Shift/Control/Alt follow their sides.
void RecordKey(BYTE virtualKey, bool down);
bool IsKeyDown(BYTE virtualKey);

// The low-level keyboard hooks (KeyboardHook.cpp): true when one of them swallows the key.
bool KeyboardHooksSwallow(BYTE virtualKey, DWORD scancode, bool down, bool altDown);
// Keyboard grab of the full-screen (popup) windows, so that the desktop's task-switch keys reach
// the program while a hook is installed.
void GrabKeyboardInFullScreen(bool grab);

// The picture of each window (Screen.cpp), on the window's thread.
void CreateScreen(HWND window, SDL_Window* sdl);
void DestroyScreen(HWND window);
void ExposeScreen(HWND window);
void ShowPendingScreens();  // of the calling thread's windows

}  // namespace win32::detail
