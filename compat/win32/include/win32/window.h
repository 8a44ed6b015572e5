#pragma once
// Window classes, windows and their messages, on SDL2. A window lives on the thread that created
// it: its messages go into that thread's queue, and while the thread looks at its queue the events
// of SDL arrive as window messages (focus -> WM_ACTIVATE, close button and SIGINT/SIGTERM ->
// WM_CLOSE, keys -> WM_KEYDOWN/WM_SYSKEYDOWN/WM_KEYUP/WM_SYSKEYUP). Without a display the window
// has no SDL window and everything else works the same.
#include "win32/messages.h"
#include "win32/wintypes.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCOMMAND 0x0112
#define WM_POWERBROADCAST 0x0218

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150
#define SC_MONITORPOWER 0xF170

#define PBT_APMQUERYSUSPEND 0x0000
#define PBT_APMQUERYSUSPENDFAILED 0x0002
#define PBT_APMRESUMESUSPEND 0x0007

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_VISIBLE 0x10000000u
#define WS_CAPTION 0x00C00000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define CW_USEDEFAULT ((int)0x80000000)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWDEFAULT 10

#define GW_HWNDNEXT 2

#define HORZRES 8
#define VERTRES 10

#define BLACK_BRUSH 4
#define IDC_ARROW ((LPCSTR)(ULONG_PTR)32512)
#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

typedef void* HGDIOBJ;

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
static_assert(sizeof(WNDCLASSEXA) == 80);  // 48 on the 32-bit original; cbSize is not checked

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// 0 with ERROR_CLASS_ALREADY_EXISTS when the name is taken.
WORD RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Sends WM_CREATE before it returns. Sizes are client sizes (the SDL window has no frame of ours).
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY, then the window is gone.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// Showing the first visible window activates it (WM_ACTIVATE with WA_ACTIVE).
BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT to a visible window.
BOOL UpdateWindow(HWND window);
// Our windows have no frame: the rectangle is the client rectangle.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
// The client area's real size (the window manager may have changed it), at (0, 0).
BOOL GetClientRect(HWND window, RECT* rect);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Safe from any thread: the message goes into the queue of the window's thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// On the window's thread the window procedure runs at once; from another thread the message is
// posted and 0 returned.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd; thread messages are not dispatched.
LRESULT DispatchMessageA(const MSG* msg);

HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetDesktopWindow();
// Only this program's windows exist here, in creation order.
HWND GetWindow(HWND window, UINT command);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL IsIconic(HWND window);
int GetWindowTextA(HWND window, LPSTR text, int size);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// HORZRES and VERTRES of the screen (the desktop display mode; 640 x 480 without a display).
int GetDeviceCaps(HDC dc, int index);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);

// The input method is never used: text input stays off.
BOOL ImmDisableIME(DWORD threadId);

namespace win32 {
// SIGINT and SIGTERM close the first window (WM_CLOSE); installed with the first window.
void InstallCloseSignals();
}  // namespace win32
