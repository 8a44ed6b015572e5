#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "WindowLayer.h"
#include "win32/codepage.h"
#include "win32/msgbox.h"

namespace {

struct HookSlot {
  std::mutex lock;
  win32::MessageBoxHook hook;
};

HookSlot& Slot() {
  static auto* slot = new HookSlot;
  return *slot;
}

}  // namespace

namespace win32 {
void SetMessageBoxHookForTest(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(Slot().lock);
  Slot().hook = std::move(hook);
}
}  // namespace win32

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "Error";
  {
    std::lock_guard<std::mutex> lock(Slot().lock);
    if (Slot().hook) return Slot().hook(owner, t, c, type);
  }
  std::string utf8Text = win32::Cp932ToUtf8(t);
  std::string utf8Caption = win32::Cp932ToUtf8(c);
  if (win32::detail::HasRealDisplay()) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (type & 0xF0) {
      case MB_ICONHAND:
        flags = SDL_MESSAGEBOX_ERROR;
        break;
      case MB_ICONEXCLAMATION:
        flags = SDL_MESSAGEBOX_WARNING;
        break;
    }
    if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(),
                                 win32::detail::SdlWindowOf(owner)) == 0)
      return IDOK;
  }
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  return IDOK;
}
