/*
 * Checks window classes, window life, message delivery and the ways a window gets closed. The
 * WindowTest fixture registers a class whose procedure records each message in g_seen before
 * default handling, so tests can ask what arrived and in which order. Sent messages are there as
 * soon as the call returns, while posted messages, signals and SDL events need the queue pumped
 * first. Tests that push SDL events find the SDL window by its title and are skipped without a
 * video driver.
 */
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
};
std::vector<Seen> g_seen;

// Recording comes before the default handling, so a message that causes others stands ahead of
// them in g_seen. The order checks of the close test depend on this.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(Seen{hwnd, message, wParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "TestClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  // Windows go before their class, since a class with open windows cannot be unregistered. Those a
  // test has already destroyed are passed over.
  void TearDown() override {
    for (HWND w : created_)
      if (IsWindow(w)) DestroyWindow(w);
    UnregisterClassA("TestClass", nullptr);
  }
  HWND Create(const char* title = "title") {
    // The class was registered as "TestClass"; the lower-case name here makes each use of the
    // fixture also check that lookup ignores case.
    HWND w = CreateWindowExA(0, "testclass", title, WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
    created_.push_back(w);
    return w;
  }
  bool SawMessage(UINT message, WPARAM wParam) const {
    for (const Seen& s : g_seen)
      if (s.message == message && s.wParam == wParam) return true;
    return false;
  }
  // Pumps the queue (up to a time-out) until the message has been dispatched.
  bool DispatchUntil(UINT message, unsigned timeoutMs = 5000) {
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < timeoutMs) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        // Compared after dispatching, so the window procedure has already run when this returns
        // true. Only messages taken from the queue count, not those sent while handling them.
        if (msg.message == message) return true;
      }
      Sleep(1);
    }
    return false;
  }
  std::vector<HWND> created_;
};

TEST_F(WindowTest, ClassNamesAreUniqueWithoutRegardToCase) {
  WNDCLASSEXA wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "TESTCLASS";
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  // Read right after the failed call, before another call can replace the error.
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CLASS_ALREADY_EXISTS});
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(WindowTest, LifecycleSendsCreateActivatePaintAndDestroy) {
  HWND w = Create();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SawMessage(WM_CREATE, 0));
  // The style lacks WS_VISIBLE, so the window stays hidden until ShowWindow.
  EXPECT_FALSE(IsWindowVisible(w));
  ShowWindow(w, SW_SHOWDEFAULT);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(SawMessage(WM_ACTIVATE, WA_ACTIVE));
  EXPECT_EQ(GetActiveWindow(), w);
  // Sends WM_PAINT straight to the procedure; nothing in this test pumps the queue.
  UpdateWindow(w);
  EXPECT_TRUE(SawMessage(WM_PAINT, 0));
  char text[8];
  // The returned length leaves out the terminator: 5 for "title".
  EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
  EXPECT_STREQ(text, "title");
  EXPECT_TRUE(DestroyWindow(w));
  EXPECT_TRUE(SawMessage(WM_DESTROY, 0));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowTest, DefaultCloseDestroysTheWindow) {
  HWND w = Create();
  // SendMessageA returns after the procedure has finished, so the window is already gone on the
  // next line.
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(SawMessage(WM_DESTROY, 0));
}

TEST_F(WindowTest, PostFromAnotherThreadArrivesOnTheWindowThread) {
  HWND w = Create();
  std::thread poster([w] { PostMessageA(w, WM_USER + 5, 42, 0); });
  // Posting does not wait for the receiver, so joining before the pump cannot hang, and the
  // message is already queued when pumping starts.
  poster.join();
  ASSERT_TRUE(DispatchUntil(WM_USER + 5));
  EXPECT_TRUE(SawMessage(WM_USER + 5, 42));
}

TEST_F(WindowTest, TerminationSignalBecomesClose) {
  HWND w = Create();
  // An unhandled SIGTERM would end the test process. The close has to come through the queue,
  // which is why the test pumps for it.
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_TRUE(DispatchUntil(WM_CLOSE));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, NextWindowInOrderAndTheDesktop) {
  HWND a = Create("a");
  HWND b = Create("b");
  // Windows follow each other in order of creation; b is the last, so nothing comes after it.
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_NE(GetDesktopWindow(), nullptr);
  SetForegroundWindow(GetDesktopWindow());
  EXPECT_EQ(GetForegroundWindow(), GetDesktopWindow());
}

TEST_F(WindowTest, ScreenSizeAndClientRectangle) {
  HDC screen = GetDC(nullptr);
  EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
  EXPECT_GT(GetDeviceCaps(screen, VERTRES), 0);
  ReleaseDC(nullptr, screen);
  RECT r{10, 20, 650, 500};
  EXPECT_TRUE(AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE));
  // The size comes back unchanged, 650 - 10 by 500 - 20: no room is added for a frame.
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
}

// The SDL window behind a window of the given title (the substitute keeps the handle to itself).
Uint32 SdlIdOf(const char* title) {
  // SDL numbers its windows from 1, so 0 is free to mean not found. The first match wins, so a
  // title must be unique among the open windows.
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::strcmp(SDL_GetWindowTitle(w), title) == 0)
      return id;
  return 0;
}

void PushKey(Uint32 type, SDL_Scancode sc, Uint32 window) {
  SDL_Event e{};
  e.type = e.key.type = type;
  e.key.windowID = window;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  SDL_PushEvent(&e);
}

// Alt+F4 and the window manager's close request take one road: the system key or the request becomes
// the close command, the close command asks the window with WM_CLOSE, and the default closes it.
// F4 alone, or a window procedure that keeps the close command, leaves the window open.
TEST_F(WindowTest, AltF4AndTheCloseRequestBecomeTheCloseCommandThenClose) {
  Create("first");  // the first window starts the video driver
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  enum Way { kAltF4, kF4Alone, kCloseRequest };
  const struct {
    Way way;
    bool closes;
  } cases[] = {{kAltF4, true}, {kF4Alone, false}, {kCloseRequest, true}};
  for (const auto& c : cases) {
    // Drops the messages of the previous case and of the first window, so that the road below
    // belongs to this case alone.
    g_seen.clear();
    HWND w = Create("closing");
    const Uint32 id = SdlIdOf("closing");
    ASSERT_NE(id, 0u);
    if (c.way == kCloseRequest) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = id;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&e);
    } else {
      if (c.way == kAltF4) PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, id);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_F4, id);
      PushKey(SDL_KEYUP, SDL_SCANCODE_F4, id);
      if (c.way == kAltF4) PushKey(SDL_KEYUP, SDL_SCANCODE_LALT, id);
    }
    const DWORD start = GetTickCount();
    MSG msg;
    // A closing window ends the wait early; F4 alone always takes the full 500 ms, since the test
    // has to see that nothing happens.
    while (IsWindow(w) && GetTickCount() - start < 500)
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(!IsWindow(w), c.closes) << c.way;
    std::vector<UINT> road;
    // Of the system keys only F4 is kept, as Alt's own press is one too and would lengthen the
    // road.
    for (const Seen& s : g_seen)
      if ((s.message == WM_SYSKEYDOWN && s.wParam == VK_F4) || s.message == WM_SYSCOMMAND ||
          s.message == WM_CLOSE || s.message == WM_DESTROY)
        road.push_back(s.message);
    // Stays empty for F4 alone: a plain key press must cause none of these messages.
    std::vector<UINT> want;
    if (c.way == kAltF4) want = {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY};
    if (c.way == kCloseRequest) want = {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(road, want) << c.way;
    if (c.closes) EXPECT_TRUE(SawMessage(WM_SYSCOMMAND, SC_CLOSE)) << c.way;
    // The window F4 left open has to go, or the next case would find it under the same title.
    if (IsWindow(w)) DestroyWindow(w);
  }
}

LRESULT CALLBACK KeepOpenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low four bits of the command are reserved for the system and are masked off before
  // comparing. Returning here keeps the command from the default handling, so no WM_CLOSE follows.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) return 1;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(WindowClose, AWindowThatKeepsTheCloseCommandStaysOpen) {
  WNDCLASSEXA wc{};
  wc.lpfnWndProc = KeepOpenProc;
  wc.lpszClassName = "KeepOpen";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND w = CreateWindowExA(0, "KeepOpen", "k", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
  // Bit 29 says that Alt is held and the low bits give a repeat count of 1. Sent directly, the key
  // needs no SDL event and so no video driver check.
  SendMessageA(w, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  EXPECT_TRUE(IsWindow(w));
  DestroyWindow(w);
  UnregisterClassA("KeepOpen", nullptr);
}

TEST(TaskSwitchCalls, HookIsAcceptedAndHarmless) {
  OSVERSIONINFOA v{};
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwPlatformId, DWORD{VER_PLATFORM_WIN32_NT});
  // This hook would swallow every key, but it is removed again before any message is pumped.
  HOOKPROC proc = [](int, WPARAM, LPARAM) -> LRESULT { return 1; };
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, proc, nullptr, 0);
  EXPECT_NE(hook, nullptr);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1, nullptr, 0));
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

}  // namespace
