#pragma once
// STAND-IN for the application log and the DirectX check until the shell's diagnostics land:
// the same names and shape (g_hrDxResult, g_szDxFunc, AppLog, DXCHECK). Lines are kept in memory
// for tests (and go to stderr when PELMO_DEBUG is set). Delete with the real one in place.
#include <windows.h>

#include <string>
#include <vector>

#define DX_FUNC_TEXT_SIZE 128

extern HRESULT g_hrDxResult;
extern char g_szDxFunc[DX_FUNC_TEXT_SIZE];
extern HRESULT g_hrDxFatal;
extern char g_szDxFatalFunc[DX_FUNC_TEXT_SIZE];

int AppLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* FormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stores the result; on failure writes the DXLOG block and keeps the call text. True on success.
bool DxCheck(HRESULT hr, const char* file, int line, const char* func);
// As DxCheck into the fatal record; a failure also asks the window to close.
bool DxCheckFatal(HRESULT hr, const char* file, int line, const char* func);

#define DXCHECK(call) DxCheck((call), __FILE__, __LINE__, #call)
#define DXCHECK_FATAL(call) DxCheckFatal((call), __FILE__, __LINE__, #call)

// STAND-IN for the shell's close request: counts the requests.
void PostCloseMessage();

namespace dxlog_standin {
std::vector<std::string> TakeLines();
int CloseRequests();
void Reset();
}  // namespace dxlog_standin
