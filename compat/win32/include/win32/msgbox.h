#pragma once
// Message boxes: an SDL message box when a display exists, otherwise the text on standard error
// (UTF-8). A test installs a hook that receives every box instead.
#include <functional>

#include "win32/wintypes.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_DEFBUTTON2 0x00000100u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONSTOP MB_ICONHAND

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Text and caption are code page 932.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Plays nothing; a test's hook sees the type.
BOOL MessageBeep(UINT type);

namespace win32 {
using MessageBoxHook = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
// Every MessageBoxA goes to the hook while one is set; an empty function removes it.
void SetMessageBoxHookForTest(MessageBoxHook hook);
using MessageBeepHook = std::function<void(UINT type)>;
void SetMessageBeepHookForTest(MessageBeepHook hook);
}  // namespace win32
