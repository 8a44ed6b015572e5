#pragma once
// Per-thread message queues. Thread messages have no window (hwnd null); the window layer posts
// messages with a window into the queue of the window's thread through the same queue.
#include "win32/wintypes.h"

#define WM_NULL 0x0000
#define WM_QUIT 0x0012
#define WM_USER 0x0400

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

// FALSE with ERROR_INVALID_THREAD_ID when the thread has no queue (it has ended or never used one).
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Blocks until a message within the filter arrives (hwnd null: any; (HWND)-1: thread messages only;
// range 0, 0: every message; WM_QUIT passes every filter). Returns 0 for WM_QUIT, else 1.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Marks the queue so that WM_QUIT is retrieved once no other message is left.
void PostQuitMessage(int exitCode);
// Blocks until the calling thread's queue holds a message.
BOOL WaitMessage();

// Waits until one of the handles is signalled (result WAIT_OBJECT_0 + its index; an auto-reset event
// is reset) or the calling thread's queue holds a message (WAIT_OBJECT_0 + count). Only the wait for
// any one object is supported (waitAll FALSE); every wake mask counts any message.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

namespace win32 {
// The window layer installs a pump for its thread: it is called on that thread before a message
// function looks at the queue, and every few milliseconds while one of them blocks, so that events
// of the system's window library arrive as messages.
void SetThreadMessagePump(void (*pump)());
}  // namespace win32
