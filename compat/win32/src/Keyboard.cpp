/*
 * Keeps one process-wide table of key states, indexed by virtual key, and answers the Win32
 * keyboard queries from it. Changes enter through RecordKey, which also remembers each press until
 * the next GetKeyboardState call; VirtualKeyFromScancode supplies the translation from SDL
 * scancodes. GetAsyncKeyState and IsKeyDown report the real state, while GetKeyboardState adds the
 * remembered taps and then forgets them. keybd_event does not touch the table: it passes the key
 * to the installed handler.
 */
#include <SDL.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstring>
#include <mutex>

#include "WindowLayer.h"
#include "win32/keyboard.h"

namespace {

// Bit 7 down, bit 0 toggled by each press. Read by any thread.
struct KeyTable {
  std::mutex lock;
  std::array<BYTE, 256> state{};
  // Keys pressed since the last snapshot: one let go again before it still reads down in it, so a tap
  // shorter than a slow frame reaches the game once. The table itself stays the keys' real state.
  std::bitset<256> pressedSinceSnapshot;
};

// Allocated once and never deleted, so threads still running during static destruction can use the
// table and its lock.
KeyTable& Keys() {
  static auto* keys = new KeyTable;
  return *keys;
}

void Set(std::array<BYTE, 256>& s, BYTE vk, bool down) {
  if (down) {
    // Only a change from up to down flips the toggle bit, so auto-repeat leaves it alone. From
    // 0x00, a press gives 0x81, a repeat keeps 0x81, release gives 0x01, and the next press gives
    // 0x80.
    if (!(s[vk] & 0x80)) s[vk] ^= 0x01;
    s[vk] |= 0x80;
  } else {
    s[vk] &= static_cast<BYTE>(~0x80);
  }
}

// Sets the key and the side-less key of a Shift, Control or Alt pair.
void SetWithGeneric(std::array<BYTE, 256>& s, BYTE vk, bool down) {
  // The side key must be updated first, because pair reads both sides to decide the generic key.
  // Letting go of left Shift while right Shift is held therefore keeps VK_SHIFT down.
  Set(s, vk, down);
  auto pair = [&](BYTE left, BYTE right, BYTE generic) {
    if (vk == left || vk == right) Set(s, generic, (s[left] | s[right]) & 0x80);
  };
  pair(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
  pair(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
  pair(VK_LMENU, VK_RMENU, VK_MENU);
}

}  // namespace

namespace win32 {

// Returns 0 for a scancode without a mapping. The ranges rely on SDL numbering those keys
// consecutively; SDL places 0 after 9, on the main row and the keypad alike, so both zeros are
// handled in the switch.
BYTE VirtualKeyFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<BYTE>('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<BYTE>('1' + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<BYTE>(VK_F1 + (sc - SDL_SCANCODE_F1));
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return static_cast<BYTE>(VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1));
  switch (sc) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_RETURN:
      return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return VK_BACK;
    case SDL_SCANCODE_TAB:
      return VK_TAB;
    case SDL_SCANCODE_SPACE:
      return VK_SPACE;
    case SDL_SCANCODE_MINUS:
      return 0xBD;
    case SDL_SCANCODE_EQUALS:
      return 0xBB;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0xDB;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0xDD;
    case SDL_SCANCODE_BACKSLASH:
      return 0xDC;
    case SDL_SCANCODE_SEMICOLON:
      return 0xBA;
    case SDL_SCANCODE_APOSTROPHE:
      return 0xDE;
    case SDL_SCANCODE_GRAVE:
      return 0xC0;
    case SDL_SCANCODE_COMMA:
      return 0xBC;
    case SDL_SCANCODE_PERIOD:
      return 0xBE;
    case SDL_SCANCODE_SLASH:
      return 0xBF;
    case SDL_SCANCODE_PAUSE:
      return VK_PAUSE;
    case SDL_SCANCODE_INSERT:
      return VK_INSERT;
    case SDL_SCANCODE_HOME:
      return VK_HOME;
    case SDL_SCANCODE_PAGEUP:
      return VK_PRIOR;
    case SDL_SCANCODE_DELETE:
      return VK_DELETE;
    case SDL_SCANCODE_END:
      return VK_END;
    case SDL_SCANCODE_PAGEDOWN:
      return VK_NEXT;
    case SDL_SCANCODE_RIGHT:
      return VK_RIGHT;
    case SDL_SCANCODE_LEFT:
      return VK_LEFT;
    case SDL_SCANCODE_DOWN:
      return VK_DOWN;
    case SDL_SCANCODE_UP:
      return VK_UP;
    case SDL_SCANCODE_KP_DIVIDE:
      return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
      return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
      return VK_ADD;
    case SDL_SCANCODE_KP_ENTER:
      return VK_RETURN;
    case SDL_SCANCODE_KP_0:
      return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD:
      return VK_DECIMAL;
    case SDL_SCANCODE_LCTRL:
      return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL:
      return VK_RCONTROL;
    case SDL_SCANCODE_LSHIFT:
      return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
      return VK_RSHIFT;
    case SDL_SCANCODE_LALT:
      return VK_LMENU;
    case SDL_SCANCODE_RALT:
      return VK_RMENU;
    case SDL_SCANCODE_LGUI:
      return VK_LWIN;
    case SDL_SCANCODE_RGUI:
      return VK_RWIN;
    default:
      return 0;
  }
}

void SetKeyDownForTest(BYTE virtualKey, bool down) { detail::RecordKey(virtualKey, down); }

}  // namespace win32

namespace win32::detail {

void RecordKey(BYTE vk, bool down) {
  KeyTable& k = Keys();
  std::lock_guard<std::mutex> lock(k.lock);
  // A release does not clear this bit; only GetKeyboardState does, which is how a short tap
  // survives until the snapshot.
  if (down) k.pressedSinceSnapshot.set(vk);
  SetWithGeneric(k.state, vk, down);
}

bool IsKeyDown(BYTE vk) {
  KeyTable& k = Keys();
  std::lock_guard<std::mutex> lock(k.lock);
  return (k.state[vk] & 0x80) != 0;
}

}  // namespace win32::detail

// Fills 256 bytes, which the caller must provide. For a key tapped from 0x00 the table holds 0x01,
// this call returns 0x81, and the next returns 0x01.
BOOL GetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  KeyTable& k = Keys();
  std::lock_guard<std::mutex> lock(k.lock);
  std::memcpy(keyState, k.state.data(), k.state.size());
  if (k.pressedSinceSnapshot.none()) return TRUE;
  // The taps are replayed on a copy so that a tapped left Shift also shows VK_SHIFT as down,
  // without altering the real table.
  std::array<BYTE, 256> tapped = k.state;
  for (int vk = 0; vk < 256; ++vk)
    if (k.pressedSinceSnapshot.test(vk)) SetWithGeneric(tapped, static_cast<BYTE>(vk), true);
  // Only the down bit is merged: the replay may have flipped toggle bits in the copy a second
  // time, and those must not reach the caller.
  for (int vk = 0; vk < 256; ++vk) keyState[vk] |= static_cast<BYTE>(tapped[vk] & 0x80);
  k.pressedSinceSnapshot.reset();
  return TRUE;
}

SHORT GetAsyncKeyState(int virtualKey) {
  // The range check comes before the cast to BYTE, which would otherwise wrap 256 to key 0.
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return win32::detail::IsKeyDown(static_cast<BYTE>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

namespace {
std::atomic<win32::KeyEventHandler> g_keyEventHandler{nullptr};
}  // namespace

void win32::SetKeyEventHandler(KeyEventHandler handler) { g_keyEventHandler = handler; }

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR) {
  // The handler is loaded once, so a concurrent SetKeyEventHandler(nullptr) cannot make it null
  // between the test and the call.
  if (win32::KeyEventHandler handler = g_keyEventHandler.load()) handler(virtualKey, flags);
}
