/*
 * Reports errors to the user and records failed DirectX calls. Both check functions write the same
 * log block and keep the text of the failed call, but in separate records: the ordinary one
 * follows the latest result, while the fatal one holds on to a failure and asks the window to
 * close. The text helpers return static buffers, so a result lasts only until the next call of the
 * same helper.
 */
#include "qmk/qmkBase/qmkDebug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <dxerr8.h>

const char* const g_szAppTitle = "ポルメラ 岬のロングショット！ 体験版";

HRESULT g_hrDxResult = S_OK;
char g_szDxFunc[DX_FUNC_TEXT_SIZE];
HRESULT g_hrDxFatal = S_OK;
char g_szDxFatalFunc[DX_FUNC_TEXT_SIZE];

void PostCloseMessage();  // the application shell

namespace {
std::atomic<bool> g_fatalShown{false};
}  // namespace

bool FatalMessageShown() { return g_fatalShown.load(); }

int ErrorMessageBox(UINT flags, const char* format, ...) {
  // The icon is one value within the bits 0xF0, so it is compared after masking: MB_OKCANCEL |
  // MB_ICONERROR is 0x11 and masks to 0x10. The flag is set before the box opens because
  // MessageBoxA returns only after the user answers.
  if ((flags & 0xF0) == MB_ICONERROR) g_fatalShown.store(true);
  static char text[512];
  static char caption[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  HWND owner = GetActiveWindow();
  // Emptied first, so that no window, or one without text, leads to the title below.
  caption[0] = '\0';
  if (owner) GetWindowTextA(owner, caption, sizeof caption);
  if (caption[0] == '\0') std::snprintf(caption, sizeof caption, "%s", g_szAppTitle);
  return MessageBoxA(owner, text, caption, flags);
}

const char* FormatSystemMessage(DWORD code) {
  static char text[512];
  // An unknown code leaves the buffer unwritten; clearing it returns an empty text instead of the
  // previous message.
  text[0] = '\0';
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
  return text;
}

const char* FormatLastError() { return FormatSystemMessage(GetLastError()); }

const char* FormatStatic(const char* format, ...) {
  // Two calls in one expression return the same pointer, and both then show the later text.
  static char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

DWORD GetTickCountMs() { return GetTickCount(); }

int DxLogFailure(HRESULT hr, const char* file, int line, const char* func) {
  return AppLog(
      "//////////////////////////////////// DXLOG ////////////////////////////////////\n"
      "file = %s(%d)\ncode = %s(0x%08X)\nfunc = %s\ndesc = %s\n"
      "///////////////////////////////////////////////////////////////////////////////\n",
      file, line, DXGetErrorString8A(hr), static_cast<unsigned>(hr), func, DXGetErrorDescription8A(hr));
}

namespace {
void KeepCallText(char* record, const char* func) {
  // Passed through "%s" because source text may itself hold percent signs; at most 127 characters
  // are kept.
  std::snprintf(record, DX_FUNC_TEXT_SIZE, "%s", func ? func : "");
}
}  // namespace

bool DxCheck(HRESULT hr, const char* file, int line, const char* func) {
  // Successes are stored too, so this is the latest result, while g_szDxFunc keeps naming the last
  // call that failed.
  g_hrDxResult = hr;
  if (SUCCEEDED(hr)) return true;
  DxLogFailure(hr, file, line, func);
  KeepCallText(g_szDxFunc, func);
  return false;
}

bool DxCheckFatal(HRESULT hr, const char* file, int line, const char* func) {
  if (SUCCEEDED(hr)) {
    // A success after a fatal failure (frames still run until the window closes) must not hide it.
    if (SUCCEEDED(g_hrDxFatal)) g_hrDxFatal = hr;
    return true;
  }
  g_hrDxFatal = hr;
  DxLogFailure(hr, file, line, func);
  KeepCallText(g_szDxFatalFunc, func);
  PostCloseMessage();
  return false;
}
