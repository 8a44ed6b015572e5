/*
 * Sends messages straight to the main window and checks the return values and the globals that its
 * handler leaves behind. The fixture makes a fresh window for each test in windowed mode, and only
 * the activation test also starts CGraphic, because it reads the gamma ramp from the device. The
 * window handle, the active and suspended flags and the graphics options are process-wide, so
 * TearDown has to put them back or one test would leak into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScratchHome.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkMovie/Movie.h"
#include "qmk/qmkMovie/MovieCalls.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Input/Input.h"

namespace {

int g_instance;

class WindowProcTest : public testing::Test {
 protected:
  void SetUp() override {
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_Option.bWindowed = 1;
    ASSERT_TRUE(CreateMainWindow(reinterpret_cast<HINSTANCE>(&g_instance), SW_SHOW));
  }
  void TearDown() override {
    if (IsWindow(g_hWnd)) DestroyWindow(g_hWnd);
    MSG msg;
    // The queue belongs to the thread and outlives the window, so a leftover WM_QUIT would
    // otherwise reach the next test.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Comes after the destroy because a class cannot be unregistered while a window of it exists.
    UnregisterClassA(g_szAppTitle, reinterpret_cast<HINSTANCE>(&g_instance));
    CGraphic::Term();
    CGraphic::m_Option = CGraphic::kDefaultOption;
    g_bActive = 0;
    g_bSuspended = 0;
  }
  ScratchHome home;
};

TEST_F(WindowProcTest, ShownWindowIsActiveWithTheKeyboardHook) {
  EXPECT_EQ(g_bActive, 1);
  EXPECT_NE(g_hKeyboardHook, nullptr);
  char caption[128];
  GetWindowTextA(g_hWnd, caption, sizeof caption);
  EXPECT_STREQ(caption, g_szAppTitle);
}

// The display gamma's ramp entry for a middle grey, read from the device.
WORD MiddleGreyRamp() {
  D3DGAMMARAMP ramp{};
  CGraphic::m_pD3DD->GetGammaRamp(&ramp);
  // A linear ramp maps 0..255 onto 0..65535, a factor of 257, so its entry 128 is 128 * 257 =
  // 32896.
  return ramp.red[128];
}

TEST_F(WindowProcTest, ActivationPausesAndResumes) {
  ASSERT_TRUE(CGraphic::Init(g_hWnd));
  const WORD game = MiddleGreyRamp();  // the stored gamma of 1.4
  SendMessageA(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(g_bActive, 0);
  EXPECT_EQ(g_hKeyboardHook, nullptr);
  // Other programs get the desktop's linear ramp back; the game's gamma stays stored.
  EXPECT_EQ(MiddleGreyRamp(), 32896);
  EXPECT_EQ(CGraphic::m_fGamma, 1.4f);
  // A minimised window's activation leaves the flag as it is.
  SendMessageA(g_hWnd, WM_ACTIVATE, MAKELONG(WA_ACTIVE, 1), 0);
  EXPECT_EQ(g_bActive, 0);
  SendMessageA(g_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(g_bActive, 1);
  EXPECT_NE(g_hKeyboardHook, nullptr);
  EXPECT_EQ(MiddleGreyRamp(), game);
  // If the game's ramp were linear too, the ramp checks above could not tell the two states apart.
  EXPECT_NE(game, 32896);
}

TEST_F(WindowProcTest, SystemCommandsThatSwitchAwayAreSwallowed) {
  // Windows uses the low four bits of the command itself, so SC_KEYMENU | 0x5 must still match:
  // 0xF105 & 0xFFF0 = 0xF100.
  const WPARAM swallowed[] = {SC_KEYMENU,    SC_NEXTWINDOW, SC_PREVWINDOW,   SC_TASKLIST,
                              SC_SCREENSAVE, SC_HOTKEY,     SC_MONITORPOWER, SC_KEYMENU | 0x5};
  for (WPARAM w : swallowed) EXPECT_EQ(SendMessageA(g_hWnd, WM_SYSCOMMAND, w, 0), 1) << w;
  EXPECT_EQ(SendMessageA(g_hWnd, WM_SYSCOMMAND, SC_MOVE, 0), 0);
}

TEST_F(WindowProcTest, PowerMessagesSuspendAndResume) {
  EXPECT_EQ(SendMessageA(g_hWnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), TRUE);
  EXPECT_EQ(g_bSuspended, 1);
  EXPECT_EQ(SendMessageA(g_hWnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPENDFAILED, 0), TRUE);
  EXPECT_EQ(g_bSuspended, 0);
  // Suspended again so that the resume message has a set flag to clear.
  SendMessageA(g_hWnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0);
  SendMessageA(g_hWnd, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
  EXPECT_EQ(g_bSuspended, 0);
  EXPECT_EQ(SendMessageA(g_hWnd, WM_POWERBROADCAST, 0x1234, 0), TRUE);
}

TEST_F(WindowProcTest, MovieRequestsFromTheGameThread) {
  int done = 0;
  char name[] = "movie.mpg";  // not there
  EXPECT_EQ(SendMessageA(g_hWnd, WM_USER, reinterpret_cast<WPARAM>(name), reinterpret_cast<LPARAM>(&done)),
            0);
  EXPECT_EQ(done, 1);  // whatever the outcome
  EXPECT_EQ(MovieIsOpen(), nullptr);
  EXPECT_EQ(SendMessageA(g_hWnd, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(g_pGB, nullptr);
}

TEST_F(WindowProcTest, FullScreenCloseGivesTheForegroundToTheDesktopAndShutsDown) {
  // Switched only after the window was created, so just the message handling sees full screen.
  CGraphic::m_Option.bWindowed = 0;
  EXPECT_EQ(SendMessageA(g_hWnd, WM_SETCURSOR, 0, 0), 1);
  EXPECT_EQ(SendMessageA(g_hWnd, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(GetForegroundWindow(), GetDesktopWindow());
  EXPECT_FALSE(IsWindow(g_hWnd));
  EXPECT_EQ(CInput::m_pDI, nullptr);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT{WM_QUIT});
}

}  // namespace
