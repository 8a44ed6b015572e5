// STAND-IN: see DxLogStandIn.h.
#include "qmk/DxLogStandIn.h"

#include <dxerr8.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

HRESULT g_hrDxResult = 0;
char g_szDxFunc[DX_FUNC_TEXT_SIZE] = "";
HRESULT g_hrDxFatal = 0;
char g_szDxFatalFunc[DX_FUNC_TEXT_SIZE] = "";

namespace {
// Guards the kept lines and the close count. It is not recursive, so nothing that holds it may
// call AppLog or PostCloseMessage.
std::mutex g_lock;
std::vector<std::string> g_lines;
int g_closeRequests = 0;

void CopyText(char* out, const char* text) {
  // strncpy writes no terminator when the text fills the 127 characters it may copy, hence the
  // explicit one in the last byte.
  std::strncpy(out, text, DX_FUNC_TEXT_SIZE - 1);
  out[DX_FUNC_TEXT_SIZE - 1] = '\0';
}

void LogBlock(HRESULT hr, const char* file, int line, const char* func) {
  AppLog("//////////////////////////////////// DXLOG ////////////////////////////////////\n"
         "file = %s(%d)\ncode = %s(0x%08X)\nfunc = %s\ndesc = %s\n"
         "///////////////////////////////////////////////////////////////////////////////\n",
         file, line, DXGetErrorString8A(hr), static_cast<unsigned>(hr), func, DXGetErrorDescription8A(hr));
}
}  // namespace

int AppLog(const char* format, ...) {
  char line[1152];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  g_lines.emplace_back(line);
  if (std::getenv("PELMO_DEBUG")) std::fputs(line, stderr);
  // The length kept, not the length asked for: a text of 2000 characters is cut to 1151 and
  // returns 1151.
  return static_cast<int>(std::strlen(line));
}

// The result points into one static buffer of at most 511 characters, which the next call
// overwrites; use or copy it before calling again.
const char* FormatStatic(const char* format, ...) {
  static char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

bool DxCheck(HRESULT hr, const char* file, int line, const char* func) {
  g_hrDxResult = hr;
  // Failure codes have the top bit set and are negative, so success codes other than 0, such as
  // S_FALSE (1), pass too.
  if (hr >= 0) return true;
  LogBlock(hr, file, line, func);
  CopyText(g_szDxFunc, func);
  return false;
}

bool DxCheckFatal(HRESULT hr, const char* file, int line, const char* func) {
  g_hrDxFatal = hr;
  if (hr >= 0) return true;
  LogBlock(hr, file, line, func);
  CopyText(g_szDxFatalFunc, func);
  // Takes g_lock itself, which works because AppLog has released it by the time LogBlock returns.
  PostCloseMessage();
  return false;
}

void PostCloseMessage() {
  std::lock_guard<std::mutex> hold(g_lock);
  ++g_closeRequests;
}

namespace dxlog_standin {
std::vector<std::string> TakeLines() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> out;
  // Swapping empties the store under the lock, so each line is handed out once.
  out.swap(g_lines);
  return out;
}
int CloseRequests() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_closeRequests;
}
void Reset() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_lines.clear();
  g_closeRequests = 0;
  // Both records are cleared with the lines, so a failure before the reset cannot show up after
  // it.
  g_hrDxResult = g_hrDxFatal = 0;
  g_szDxFunc[0] = g_szDxFatalFunc[0] = '\0';
}
}  // namespace dxlog_standin
