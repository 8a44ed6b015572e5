#pragma once
// The few system calls of the task-switch blocking and COM start-up. A low-level keyboard hook sees
// every key of the program's windows before they do and can swallow it; while one is installed the
// full-screen windows grab the keyboard, so the desktop's task-switch keys come to the program (and
// to the hook) instead. COM needs no start-up here.
#include "win32/wintypes.h"

#define WH_KEYBOARD_LL 13
#define HC_ACTION 0
#define LLKHF_ALTDOWN 0x00000020
#define LLKHF_UP 0x00000080

#define SPI_SETSCREENSAVERRUNNING 0x0061

#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

struct KBDLLHOOKSTRUCT {
  DWORD vkCode;
  DWORD scanCode;
  DWORD flags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};

// Reports an NT platform (5.1).
BOOL GetVersionExA(OSVERSIONINFOA* info);
// Only WH_KEYBOARD_LL is known: the hook is called on the window's thread with HC_ACTION, the key
// message (WM_KEYDOWN, WM_SYSKEYDOWN, ...) and a KBDLLHOOKSTRUCT; a non-zero result swallows the key.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Every installed hook sees each key whatever the others answer: this passes the key on (0).
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
