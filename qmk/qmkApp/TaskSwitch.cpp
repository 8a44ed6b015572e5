/*
 * Blocks and restores the task-switching keys by one of two ways, chosen by Windows platform. NT
 * systems get a low-level keyboard hook, whose handle in g_hKeyboardHook also tells whether
 * blocking is on. Windows calls such a hook on the thread that installed it, so that thread must
 * keep pumping messages.
 */
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Keeps Alt+Tab, Alt+Esc, Ctrl+Esc and the Windows keys from switching away from the game.
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool alt = (key->flags & LLKHF_ALTDOWN) != 0;
    // The hook data carries a flag for Alt but none for Ctrl, so Ctrl is asked for separately; the
    // top bit means held down.
    const bool control = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    if ((key->vkCode == VK_TAB && alt) || (key->vkCode == VK_ESCAPE && alt) ||
        (key->vkCode == VK_ESCAPE && control) || key->vkCode == VK_LWIN || key->vkCode == VK_RWIN)
      return 1;
  }
  return CallNextHookEx(g_hKeyboardHook, code, wParam, lParam);
}

}  // namespace

void DisableTaskSwitch(int bDisable) {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (bDisable) {
      // Repeated calls with 1 keep the one hook already installed.
      if (!g_hKeyboardHook) {
        g_hKeyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHookProc, g_hInstance, 0);
        if (!g_hKeyboardHook)
          AppLog("DisableTaskSwitch: bDisable = %d, hHook = %08X, desc = %s\n", bDisable, 0u,
                 FormatLastError());
      }
    } else if (g_hKeyboardHook) {
      UnhookWindowsHookEx(g_hKeyboardHook);
      g_hKeyboardHook = nullptr;
    }
  } else if (!SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, bDisable, nullptr, 0)) {
    AppLog("DisableTaskSwitch: bDisable = %d, desc = %s", bDisable, FormatLastError());
  }
}
