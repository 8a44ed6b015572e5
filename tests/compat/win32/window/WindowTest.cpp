#include <windows.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
};
std::vector<Seen> g_seen;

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
  void TearDown() override {
    for (HWND w : created_)
      if (IsWindow(w)) DestroyWindow(w);
    UnregisterClassA("TestClass", nullptr);
  }
  HWND Create(const char* title = "title") {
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
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CLASS_ALREADY_EXISTS});
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(WindowTest, LifecycleSendsCreateActivatePaintAndDestroy) {
  HWND w = Create();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SawMessage(WM_CREATE, 0));
  EXPECT_FALSE(IsWindowVisible(w));
  ShowWindow(w, SW_SHOWDEFAULT);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(SawMessage(WM_ACTIVATE, WA_ACTIVE));
  EXPECT_EQ(GetActiveWindow(), w);
  UpdateWindow(w);
  EXPECT_TRUE(SawMessage(WM_PAINT, 0));
  char text[8];
  EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
  EXPECT_STREQ(text, "title");
  EXPECT_TRUE(DestroyWindow(w));
  EXPECT_TRUE(SawMessage(WM_DESTROY, 0));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowTest, DefaultCloseDestroysTheWindow) {
  HWND w = Create();
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(SawMessage(WM_DESTROY, 0));
}

TEST_F(WindowTest, PostFromAnotherThreadArrivesOnTheWindowThread) {
  HWND w = Create();
  std::thread poster([w] { PostMessageA(w, WM_USER + 5, 42, 0); });
  poster.join();
  ASSERT_TRUE(DispatchUntil(WM_USER + 5));
  EXPECT_TRUE(SawMessage(WM_USER + 5, 42));
}

TEST_F(WindowTest, TerminationSignalBecomesClose) {
  HWND w = Create();
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_TRUE(DispatchUntil(WM_CLOSE));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, NextWindowInOrderAndTheDesktop) {
  HWND a = Create("a");
  HWND b = Create("b");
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
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
}

TEST(TaskSwitchCalls, HookIsAcceptedAndHarmless) {
  OSVERSIONINFOA v{};
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwPlatformId, DWORD{VER_PLATFORM_WIN32_NT});
  HOOKPROC proc = [](int, WPARAM, LPARAM) -> LRESULT { return 1; };
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, proc, nullptr, 0);
  EXPECT_NE(hook, nullptr);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1, nullptr, 0));
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

}  // namespace
