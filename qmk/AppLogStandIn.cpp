/*
 * Formats log lines for the debug output and keeps the last DirectX result. DxCheck sends a
 * failure through AppLog, then records the call text; a success updates only the result, so the
 * text of the last failure stays.
 */
#include "qmk/AppLogStandIn.h"

#include <dxerr8.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

HRESULT g_hrDxResult = 0;
char g_szDxFunc[128];

int AppLog(const char* format, ...) {
  static std::mutex lock;
  char line[1152];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Formatting needs no lock because line is local; only the output is serialised.
  std::lock_guard<std::mutex> guard(lock);
  OutputDebugStringA(line);
  return n < 0 ? 0 : n;
}

bool DxCheck(HRESULT hr, const char* file, int line, const char* func) {
  g_hrDxResult = hr;
  if (SUCCEEDED(hr)) return true;
  AppLog("//////////////////////////////////// DXLOG ////////////////////////////////////\n"
         "file = %s(%d)\ncode = %s(0x%08X)\nfunc = %s\ndesc = %s\n"
         "///////////////////////////////////////////////////////////////////////////////\n",
         file, line, DXGetErrorString8A(hr), unsigned(hr), func, DXGetErrorDescription8A(hr));
  std::snprintf(g_szDxFunc, sizeof g_szDxFunc, "%s", func);
  return false;
}
