// What reaches the game of the desktop's task-switch keys: while the window is active its keyboard
// hook swallows Alt+Tab, Alt+Esc, Ctrl+Esc and the Windows keys before the key table sees them, and
// a full-screen window grabs the keyboard so that the desktop does not take them first.
#include <SDL.h>
#include <gtest/gtest.h>

#include "ScratchHome.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

int g_instance;

class TaskSwitchTest : public testing::Test {
 protected:
  void Start(bool windowed) {
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_Option.bWindowed = windowed ? 1 : 0;
    ASSERT_TRUE(CreateMainWindow(reinterpret_cast<HINSTANCE>(&g_instance), SW_SHOW));
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  }
  void TearDown() override {
    if (IsWindow(g_hWnd)) DestroyWindow(g_hWnd);
    Pump();
    UnregisterClassA(g_szAppTitle, reinterpret_cast<HINSTANCE>(&g_instance));
    CGraphic::m_Option = CGraphic::kDefaultOption;
    g_bActive = 0;
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  static void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
  // Presses `key` while `modifier` (or nothing) is held; true when the press reached the key table
  // (each press flips the low bit of the key's state byte).
  static bool Reaches(SDL_Scancode modifier, SDL_Scancode key, BYTE vk) {
    BYTE before[256], after[256];
    Pump();
    GetKeyboardState(before);
    if (modifier != SDL_SCANCODE_UNKNOWN) Key(modifier, true);
    Key(key, true);
    Key(key, false);
    if (modifier != SDL_SCANCODE_UNKNOWN) Key(modifier, false);
    Pump();
    GetKeyboardState(after);
    return ((before[vk] ^ after[vk]) & 1) != 0;
  }
  static bool AnyWindowGrabsTheKeyboard() {
    for (Uint32 id = 1; id < 4096; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id))
        if (SDL_GetWindowFlags(w) & SDL_WINDOW_KEYBOARD_GRABBED) return true;
    return false;
  }
  ScratchHome home;
};

TEST_F(TaskSwitchTest, FullScreenGameGetsNoTaskSwitchKeysButEveryOtherKey) {
  Start(false);
  ASSERT_EQ(g_bActive, 1);
  EXPECT_TRUE(AnyWindowGrabsTheKeyboard());
  EXPECT_FALSE(Reaches(SDL_SCANCODE_LALT, SDL_SCANCODE_TAB, VK_TAB));
  EXPECT_FALSE(Reaches(SDL_SCANCODE_RALT, SDL_SCANCODE_ESCAPE, VK_ESCAPE));
  EXPECT_FALSE(Reaches(SDL_SCANCODE_LCTRL, SDL_SCANCODE_ESCAPE, VK_ESCAPE));
  EXPECT_FALSE(Reaches(SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_LGUI, VK_LWIN));
  EXPECT_FALSE(Reaches(SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_RGUI, VK_RWIN));
  // The game's own keys, also with the same modifiers.
  EXPECT_TRUE(Reaches(SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_TAB, VK_TAB));
  EXPECT_TRUE(Reaches(SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_ESCAPE, VK_ESCAPE));
  EXPECT_TRUE(Reaches(SDL_SCANCODE_LALT, SDL_SCANCODE_A, 'A'));
  EXPECT_TRUE(Reaches(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RETURN, VK_RETURN));
  // Inactive, the hook is gone and the keyboard is the desktop's again.
  SendMessageA(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(AnyWindowGrabsTheKeyboard());
  EXPECT_TRUE(Reaches(SDL_SCANCODE_LALT, SDL_SCANCODE_TAB, VK_TAB));
}

TEST_F(TaskSwitchTest, WindowedGameLeavesTheKeyboardToTheDesktop) {
  Start(true);
  ASSERT_EQ(g_bActive, 1);
  EXPECT_NE(g_hKeyboardHook, nullptr);
  EXPECT_FALSE(AnyWindowGrabsTheKeyboard());
  EXPECT_TRUE(Reaches(SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_SPACE, VK_SPACE));
}

}  // namespace
