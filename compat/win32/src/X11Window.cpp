// The X11 window under one of our SDL windows, apart from the window layer: SDL's system header
// brings X11's own names (Window among them).
#include <SDL.h>
#include <SDL_syswm.h>

#include "WindowLayer.h"

namespace win32::detail {

unsigned long X11WindowOf(HWND window) {
  SDL_Window* sdl = SdlWindowOf(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace win32::detail
