#include <cstring>

#include "win32/system.h"

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (!info) return FALSE;
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 2600;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  return TRUE;
}

namespace {
int g_hookToken;
}

HHOOK SetWindowsHookExA(int, HOOKPROC proc, HINSTANCE, DWORD) {
  return proc ? reinterpret_cast<HHOOK>(&g_hookToken) : nullptr;
}

BOOL UnhookWindowsHookEx(HHOOK hook) { return hook ? TRUE : FALSE; }

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL SystemParametersInfoA(UINT, UINT, LPVOID, UINT) { return TRUE; }

HRESULT CoInitialize(LPVOID) { return S_OK; }
void CoUninitialize() {}
