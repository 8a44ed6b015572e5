// Low-level keyboard hooks: called with each key of the program's windows before the key table and
// the window see it; while any is installed the full-screen windows grab the keyboard.
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "WindowLayer.h"
#include "win32/errors.h"
#include "win32/keyboard.h"
#include "win32/system.h"
#include "win32/window.h"

namespace {

struct Hook {
  HOOKPROC proc;
};

struct HookTable {
  std::mutex lock;
  std::vector<std::unique_ptr<Hook>> hooks;  // a hook's handle is its record
};

HookTable& Hooks() {
  static auto* table = new HookTable;
  return *table;
}

}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_KEYBOARD_LL || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HookTable& t = Hooks();
  HHOOK handle;
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.hooks.push_back(std::make_unique<Hook>(Hook{proc}));
    handle = reinterpret_cast<HHOOK>(t.hooks.back().get());
  }
  win32::detail::GrabKeyboardInFullScreen(true);
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  HookTable& t = Hooks();
  bool last;
  {
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = std::find_if(t.hooks.begin(), t.hooks.end(),
                           [&](const auto& h) { return reinterpret_cast<HHOOK>(h.get()) == hook; });
    if (it == t.hooks.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    t.hooks.erase(it);
    last = t.hooks.empty();
  }
  if (last) win32::detail::GrabKeyboardInFullScreen(false);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

namespace win32::detail {

bool KeyboardHooksSwallow(BYTE virtualKey, DWORD scancode, bool down, bool altDown) {
  std::vector<HOOKPROC> procs;
  {
    HookTable& t = Hooks();
    std::lock_guard<std::mutex> lock(t.lock);
    // The newest hook first, as the system calls them.
    for (auto it = t.hooks.rbegin(); it != t.hooks.rend(); ++it) procs.push_back((*it)->proc);
  }
  if (procs.empty()) return false;
  KBDLLHOOKSTRUCT key{};
  key.vkCode = virtualKey;
  key.scanCode = scancode;
  key.flags = (altDown ? LLKHF_ALTDOWN : 0u) | (down ? 0u : LLKHF_UP);
  const UINT message = altDown ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  bool swallowed = false;
  for (HOOKPROC proc : procs)
    if (proc(HC_ACTION, message, reinterpret_cast<LPARAM>(&key)) != 0) swallowed = true;
  return swallowed;
}

}  // namespace win32::detail
