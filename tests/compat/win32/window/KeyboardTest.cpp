/*
 * Checks the keyboard from SDL input to what a Win32 program sees. The first tests go straight to
 * the scancode mapping and to the key table, which SetKeyDownForTest changes and GetKeyboardState
 * and GetAsyncKeyState read. The last one pushes SDL events, pumps the message queue and compares
 * what KeyProc recorded in g_keys. The key table outlives a single test, so each test releases the
 * keys it presses.
 */
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Key {
  UINT message;
  WPARAM vk;
};
std::vector<Key> g_keys;

// The range also spans WM_CHAR, which would upset the expected count of six; the pump below does
// not call TranslateMessage.
LRESULT CALLBACK KeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) g_keys.push_back(Key{message, wParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(Keyboard, ScancodesMapToVirtualKeys) {
  struct Case {
    int scancode;
    BYTE vk;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, 'A'},
      {SDL_SCANCODE_Z, 'Z'},
      {SDL_SCANCODE_1, '1'},
      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDL_SCANCODE_TAB, VK_TAB},
      {SDL_SCANCODE_RETURN, VK_RETURN},
      {SDL_SCANCODE_F1, VK_F1},
      {SDL_SCANCODE_F12, VK_F12},
      {SDL_SCANCODE_UP, VK_UP},
      {SDL_SCANCODE_KP_5, 0x65},
      {SDL_SCANCODE_LALT, VK_LMENU},
      {SDL_SCANCODE_RCTRL, VK_RCONTROL},
      {SDL_SCANCODE_LGUI, VK_LWIN},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(win32::VirtualKeyFromScancode(c.scancode), c.vk) << c.scancode;
}

// The toggle bit flips on the press and survives the release, so Q ends at exactly 0x01. This
// relies on the bit being clear when the test starts.
TEST(Keyboard, StateHasHighBitWhileDownAndToggleBit) {
  BYTE state[256];
  win32::SetKeyDownForTest('Q', true);
  GetKeyboardState(state);
  EXPECT_EQ(state['Q'] & 0x80, 0x80);
  EXPECT_EQ(state['Q'] & 0x01, 0x01);
  // The result is a signed 16-bit value that widens to a negative int while the key is down; the
  // mask leaves just 0x8000.
  EXPECT_EQ(GetAsyncKeyState('Q') & 0x8000, 0x8000);
  win32::SetKeyDownForTest('Q', false);
  GetKeyboardState(state);
  EXPECT_EQ(state['Q'], 0x01);
  EXPECT_EQ(GetAsyncKeyState('Q'), 0);
  // Either side of Control holds the generic key down.
  win32::SetKeyDownForTest(VK_RCONTROL, true);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0x8000);
  win32::SetKeyDownForTest(VK_RCONTROL, false);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

// A tap that begins and ends between two snapshots is down in the next one only; a key let go after a
// snapshot saw it down is up at once.
TEST(Keyboard, ATapBetweenSnapshotsIsSeenDownOnce) {
  BYTE state[256];
  // Taken first, so that a tap left by an earlier test cannot show up in the snapshots below.
  GetKeyboardState(state);
  win32::SetKeyDownForTest(VK_DOWN, true);
  win32::SetKeyDownForTest(VK_DOWN, false);
  // The tap of the right Shift has to show under the generic VK_SHIFT as well.
  win32::SetKeyDownForTest(VK_RSHIFT, true);
  win32::SetKeyDownForTest(VK_RSHIFT, false);
  GetKeyboardState(state);
  EXPECT_EQ(state[VK_DOWN] & 0x80, 0x80);
  EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);
  GetKeyboardState(state);
  EXPECT_EQ(state[VK_DOWN] & 0x80, 0);
  EXPECT_EQ(state[VK_SHIFT] & 0x80, 0);

  win32::SetKeyDownForTest(VK_UP, true);
  GetKeyboardState(state);
  EXPECT_EQ(state[VK_UP] & 0x80, 0x80);
  win32::SetKeyDownForTest(VK_UP, false);
  GetKeyboardState(state);
  EXPECT_EQ(state[VK_UP] & 0x80, 0);

  // Pressed again before the snapshot, the key stays down past it.
  win32::SetKeyDownForTest('W', true);
  win32::SetKeyDownForTest('W', false);
  win32::SetKeyDownForTest('W', true);
  GetKeyboardState(state);
  // The first snapshot could show W down merely because of the tap; the second proves that it is
  // really held.
  GetKeyboardState(state);
  EXPECT_EQ(state['W'] & 0x80, 0x80);
  win32::SetKeyDownForTest('W', false);
  GetKeyboardState(state);
  EXPECT_EQ(state['W'] & 0x80, 0);
}

// SDL key events of the window become key messages; with Alt held they are system keys.
TEST(Keyboard, SdlKeyEventsBecomeKeyMessages) {
  WNDCLASSEXA wc{};
  wc.lpfnWndProc = KeyProc;
  wc.lpszClassName = "KeyClass";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND w = CreateWindowExA(0, "KeyClass", "k", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // Checked only after a window was created, because creating one is what starts the video driver.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  auto push = [](Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  };
  // Space is pressed without Alt and gives plain key messages. Tab falls between Alt's press and
  // release and gives system ones, as does the press of Alt itself.
  push(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  push(SDL_KEYUP, SDL_SCANCODE_SPACE);
  push(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  push(SDL_KEYDOWN, SDL_SCANCODE_TAB);
  push(SDL_KEYUP, SDL_SCANCODE_TAB);
  push(SDL_KEYUP, SDL_SCANCODE_LALT);
  MSG msg;
  DWORD start = GetTickCount();
  while (g_keys.size() < 6 && GetTickCount() - start < 5000) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Stops the test here on a time-out, before the indexing below could run past the end.
  ASSERT_EQ(g_keys.size(), 6u);
  EXPECT_EQ(g_keys[0].message, UINT{WM_KEYDOWN});
  EXPECT_EQ(g_keys[0].vk, WPARAM{VK_SPACE});
  EXPECT_EQ(g_keys[1].message, UINT{WM_KEYUP});
  EXPECT_EQ(g_keys[2].message, UINT{WM_SYSKEYDOWN});
  EXPECT_EQ(g_keys[2].vk, WPARAM{VK_LMENU});
  EXPECT_EQ(g_keys[3].message, UINT{WM_SYSKEYDOWN});
  EXPECT_EQ(g_keys[3].vk, WPARAM{VK_TAB});
  // The sixth message, for Alt's release, is counted but its kind is not checked.
  EXPECT_EQ(g_keys[4].message, UINT{WM_SYSKEYUP});
  DestroyWindow(w);
  UnregisterClassA("KeyClass", nullptr);
}

}  // namespace
