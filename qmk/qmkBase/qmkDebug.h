#pragma once
// Diagnostics of the game program: the debug print and the application log "/log.txt" in the
// per-user folder (DebugPrint.h), the log mode, the error message box, system message texts, and the
// DirectX failure record that every checked DirectX call of the platform layer fills.
#include <windows.h>

#include <cstdint>

#include "qmk/qmkBase/DebugPrint.h"

// The next line is the first of a run again (empties the file), as in a new process; for tests.
void AppLogRestartForTest();
// Log mode from the command line: 0, 1, or 2 (also creates the empty trace file "host0:trace.txt").
void SetLogMode(int mode);
int GetLogMode();
// Log mode of a command line: O or o anywhere gives 1, else L or l gives 2, else 0.
int LogModeFromCommandLine(const char* commandLine);

// Message box owned by the active window, captioned with its text (or the title when it has none).
// The text is cut at 512 bytes, the caption at 128.
// True once an error message (MB_ICONERROR) was shown: the process then ends with a failure status.
bool FatalMessageShown();
int ErrorMessageBox(UINT flags, const char* format, ...) __attribute__((format(printf, 2, 3)));
// System message of an error code (static 512-byte buffer, window thread or baton holder only).
const char* FormatSystemMessage(DWORD code);
const char* FormatLastError();
// Formatted into a static 512-byte buffer (cut, never overflowed) and returned.
const char* FormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));
DWORD GetTickCountMs();

// The title: window class name, caption, and the caption of a box without an active window.
extern const char* const g_szAppTitle;

// DirectX failure record.
constexpr std::size_t DX_FUNC_TEXT_SIZE = 128;
extern HRESULT g_hrDxResult;
extern char g_szDxFunc[DX_FUNC_TEXT_SIZE];
extern HRESULT g_hrDxFatal;
extern char g_szDxFatalFunc[DX_FUNC_TEXT_SIZE];

// Stores a DirectX result; on failure writes the DXLOG block and keeps the call text. True when the
// call succeeded.
bool DxCheck(HRESULT hr, const char* file, int line, const char* func);
// As DxCheck into the fatal record; a failure also asks the window to close.
bool DxCheckFatal(HRESULT hr, const char* file, int line, const char* func);
// The DXLOG block of a failure, as written to the log.
int DxLogFailure(HRESULT hr, const char* file, int line, const char* func);

#define DXCHECK(call) DxCheck((call), __FILE__, __LINE__, #call)
#define DXCHECK_FATAL(call) DxCheckFatal((call), __FILE__, __LINE__, #call)
// For a call whose logged text is not its source text as written (a formatter line break would add
// a blank, or the source reaches the value another way).
#define DXCHECK_TEXT(call, text) DxCheck((call), __FILE__, __LINE__, text)
