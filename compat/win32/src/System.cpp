/*
 * Reports a fixed system version, 5.1 build 2600 on the NT platform, and lets the parameter and
 * COM calls succeed without effect.
 */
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

BOOL SystemParametersInfoA(UINT, UINT, LPVOID, UINT) { return TRUE; }

HRESULT CoInitialize(LPVOID) { return S_OK; }
void CoUninitialize() {}
