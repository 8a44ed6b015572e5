#pragma once
// Message boxes: the buttons of the box type, shown by the program's toolkit when it registered a
// presenter (the dialog classes, over their top dialog), else as a GTK dialog when a display exists,
// otherwise the text on standard error (UTF-8). A test installs a hook that receives every box instead.
#include <functional>
#include <vector>

#include "win32/wintypes.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONMASK 0x000000F0u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONSTOP MB_ICONHAND

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Text and caption are code page 932. Gives the id of the button pressed.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Plays nothing; a test's hook sees the type.
BOOL MessageBeep(UINT type);

namespace win32 {

// The buttons of a box type, left to right, with the one Enter presses and the answer of Esc or of
// closing the box (a Yes/No or Abort/Retry/Ignore box has no Cancel: closing it answers No, Abort).
struct MessageBoxButtons {
  std::vector<int> ids;
  int defaultId;
  int closeId;
};
MessageBoxButtons ButtonsOf(UINT type);
// The label of a button id in code page 932, with its '&' mnemonic.
const char* ButtonLabel(int id);

// A toolkit's box: text and caption in UTF-8; gives the button pressed, or 0 when it cannot show
// boxes (the next way is tried).
using MessageBoxPresenter = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
// The box as a GTK 3 dialog with the icon of its type, modal over parent (a GtkWindow), else kept
// above the X11 window x11Owner when one is given, centred on the screen; text and caption in UTF-8.
// 0 when GTK cannot open the display.
int ShowToolkitMessageBox(void* parent, unsigned long x11Owner, const char* text, const char* caption,
                          UINT type);

// True when windows and boxes can be shown on a real display (not SDL's dummy or offscreen driver).
bool HasDisplay();

using MessageBoxHook = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
// Every MessageBoxA goes to the hook while one is set; an empty function removes it.
void SetMessageBoxHookForTest(MessageBoxHook hook);
using MessageBeepHook = std::function<void(UINT type)>;
void SetMessageBeepHookForTest(MessageBeepHook hook);
}  // namespace win32
