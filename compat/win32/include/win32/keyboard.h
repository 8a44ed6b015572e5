#pragma once
// Keyboard state from the SDL key events of the window layer: SDL scancodes mapped to virtual-key
// codes; the high bit of a state byte means down, the low bit toggles with each press.
#include "win32/wintypes.h"

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F12 0x7B
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

BOOL GetKeyboardState(BYTE* keyState);   // 256 bytes
SHORT GetAsyncKeyState(int virtualKey);  // 0x8000 while down

#define KEYEVENTF_KEYUP 0x0002
// A synthesized key press or release goes to the handler that the dialog layer registered (our
// dialogs move their focus on Tab); without one it does nothing.
void keybd_event(BYTE virtualKey, BYTE scan, DWORD flags, ULONG_PTR extraInfo);

namespace win32 {
// The virtual-key code of an SDL scancode; 0 for a key without one.
BYTE VirtualKeyFromScancode(int scancode);
// Key change as the window layer records it (also for tests without SDL events).
void SetKeyDownForTest(BYTE virtualKey, bool down);
using KeyEventHandler = void (*)(BYTE virtualKey, DWORD flags);
void SetKeyEventHandler(KeyEventHandler handler);
}  // namespace win32
