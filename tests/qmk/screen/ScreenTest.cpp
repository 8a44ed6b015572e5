// The game's window on a virtual X server: the program's own start-up path (settings, window,
// graphics class) draws through the device, presents, and the X11 image of the window shows the
// pixels drawn: 1:1 windowed at 640 x 480 and at a larger scaled screen, scaled with black borders
// full screen on a wider desktop, through the gamma ramp of 1.4, and with the desktop's ramp while
// the window is inactive.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>

#include "ScratchHome.h"
#include "VirtualDisplay.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"

extern char** environ;

namespace {

constexpr int kDesktopWidth = 1280, kDesktopHeight = 720;

// One virtual X server for the whole test program, started before SDL's video.
VirtualDisplay* g_display = nullptr;

class DisplayEnvironment : public testing::Environment {
 public:
  void SetUp() override { g_display = new VirtualDisplay(kDesktopWidth, kDesktopHeight); }
  void TearDown() override {
    delete g_display;
    g_display = nullptr;
  }
};
const auto* g_environment = testing::AddGlobalTestEnvironment(new DisplayEnvironment);

int g_instance;

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_display && g_display->ok()) << (g_display ? g_display->error() : "");
  }
  void TearDown() override {
    if (IsWindow(g_hWnd)) DestroyWindow(g_hWnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    UnregisterClassA(g_szAppTitle, reinterpret_cast<HINSTANCE>(&g_instance));
    CGraphic::Term();
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_bScreenScaled = 0;
    g_bActive = 0;
  }
  // As WinMain starts: the settings the tool wrote, the window, the graphics class.
  void Start(DWORD windowed, DWORD width, DWORD height) {
    ASSERT_TRUE(ScratchHome::WriteSetting("windowed", windowed));
    ASSERT_TRUE(ScratchHome::WriteSetting("scrwidth", width));
    ASSERT_TRUE(ScratchHome::WriteSetting("scrheight", height));
    CGraphic::ReadOption();
    ASSERT_TRUE(CreateMainWindow(reinterpret_cast<HINSTANCE>(&g_instance), SW_SHOWNORMAL));
    ASSERT_TRUE(CGraphic::Init(g_hWnd));
  }
  static void Fill(D3DCOLOR color, LONG x0 = 0, LONG y0 = 0, LONG x1 = 4096, LONG y1 = 4096) {
    D3DRECT r{x0, y0, x1, y1};
    ASSERT_EQ(CGraphic::m_pD3DD->Clear(1, &r, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }
  static void Present() { ASSERT_EQ(CGraphic::m_pD3DD->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK); }
  // Captures the window until the image passes the check (the X server draws asynchronously).
  VirtualDisplay::Image CaptureUntil(const std::function<bool(const VirtualDisplay::Image&)>& check) {
    VirtualDisplay::Image image;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
      if (g_display->CaptureTopWindow(&image) && check(image)) break;
      Sleep(20);
    }
    return image;
  }
  // A colour as the device's current gamma ramp shows it.
  static std::uint32_t ThroughRamp(std::uint32_t rgb) {
    D3DGAMMARAMP ramp;
    CGraphic::m_pD3DD->GetGammaRamp(&ramp);
    return static_cast<std::uint32_t>(ramp.red[rgb >> 16 & 255] >> 8) << 16 |
           static_cast<std::uint32_t>(ramp.green[rgb >> 8 & 255] >> 8) << 8 | ramp.blue[rgb & 255] >> 8;
  }
  ScratchHome home;
};

TEST_F(ScreenTest, WindowedAt640x480ShowsTheFrameOneToOne) {
  Start(1, 640, 480);
  Fill(0xFF2060A0);
  Fill(0xFFC08040, 100, 50, 300, 150);
  Present();
  const std::uint32_t outside = ThroughRamp(0x2060A0), inside = ThroughRamp(0xC08040);
  auto image = CaptureUntil([&](const auto& i) { return i.width == 640 && i.At(100, 50) == inside; });
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(image.At(0, 0), outside);
  EXPECT_EQ(image.At(99, 50), outside);
  EXPECT_EQ(image.At(100, 50), inside);
  EXPECT_EQ(image.At(299, 149), inside);
  EXPECT_EQ(image.At(300, 149), outside);
  EXPECT_EQ(image.At(639, 479), outside);
}

// 800 x 600: the device takes the window's client size, and the game's 640 x 224 field is placed
// by the scaled viewport with black bars above and below.
TEST_F(ScreenTest, WindowedAtALargerSizeShowsTheScaledScreen) {
  Start(1, 800, 600);
  ASSERT_EQ(CGraphic::m_bScreenScaled, 1);
  CGraphic::m_nViewportCount = 0;
  CGraphic::m_bBorderComputed = false;
  Fill(0xFFFFFFFF);
  ASSERT_TRUE(CGraphic::SetScissor(0, 639, 0, 223));  // the whole field; clears the borders
  ASSERT_EQ(CGraphic::m_pD3DD->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3070B0, 1.0f, 0), D3D_OK);
  Present();
  const std::uint32_t picture = ThroughRamp(0x3070B0);
  auto image = CaptureUntil([&](const auto& i) { return i.width == 800 && i.At(400, 300) == picture; });
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 600);
  for (int x : {0, 400, 799}) {
    EXPECT_EQ(image.At(x, 0), 0u);
    EXPECT_EQ(image.At(x, 19), 0u);
    EXPECT_EQ(image.At(x, 20), picture);
    EXPECT_EQ(image.At(x, 579), picture);
    EXPECT_EQ(image.At(x, 580), 0u);
    EXPECT_EQ(image.At(x, 599), 0u);
  }
}

// Full screen 640 x 480 on a 1280 x 720 desktop: the frame fills the height (960 x 720) in the
// middle, with black borders left and right.
TEST_F(ScreenTest, FullScreenOnAWiderDesktopShowsTheFrameScaledWithBlackBorders) {
  Start(0, 640, 480);
  Fill(0xFFE02020);
  Fill(0xFF20E020, 320, 0, 640, 480);
  Present();
  const std::uint32_t left = ThroughRamp(0xE02020), right = ThroughRamp(0x20E020);
  auto image = CaptureUntil([&](const auto& i) { return i.width == kDesktopWidth && i.At(640, 360) != 0; });
  ASSERT_EQ(image.width, kDesktopWidth);
  ASSERT_EQ(image.height, kDesktopHeight);
  for (int y : {2, 360, 717}) {
    EXPECT_EQ(image.At(0, y), 0u);
    EXPECT_EQ(image.At(157, y), 0u);
    EXPECT_EQ(image.At(164, y), left);
    EXPECT_EQ(image.At(636, y), left);
    EXPECT_EQ(image.At(644, y), right);
    EXPECT_EQ(image.At(1116, y), right);
    EXPECT_EQ(image.At(1123, y), 0u);
    EXPECT_EQ(image.At(1279, y), 0u);
  }
}

// The graphics class starts with a gamma of 1.4: grey 64 shows as 95 and 128 as 156 (the ramp's
// entries 24414 and 40055). An inactive window gives the desktop its linear ramp back, at once.
TEST_F(ScreenTest, GammaRampOf1_4ShowsAndDeactivationRestoresTheDesktopRamp) {
  Start(1, 640, 480);
  Fill(0xFF404040);
  Fill(0xFF808080, 0, 240, 640, 480);
  Present();
  auto game = CaptureUntil([](const auto& i) { return i.width == 640 && i.At(10, 10) == 0x5F5F5Fu; });
  EXPECT_EQ(game.At(10, 10), 0x5F5F5Fu);
  EXPECT_EQ(game.At(10, 400), 0x9C9C9Cu);
  MainWndProc(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
  auto desktop = CaptureUntil([](const auto& i) { return i.At(10, 10) == 0x404040u; });
  EXPECT_EQ(desktop.At(10, 10), 0x404040u);
  EXPECT_EQ(desktop.At(10, 400), 0x808080u);
  MainWndProc(g_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
  auto back = CaptureUntil([](const auto& i) { return i.At(10, 10) == 0x5F5F5Fu; });
  EXPECT_EQ(back.At(10, 10), 0x5F5F5Fu);
  EXPECT_EQ(back.At(10, 400), 0x9C9C9Cu);
}

// The program itself on the display: full screen by default, its window covers the desktop and is
// black until the game's first frame; SIGTERM still ends it cleanly.
TEST(Program, FullScreenWindowCoversTheDesktopInBlack) {
  ASSERT_TRUE(g_display && g_display->ok());
  ScratchHome home;  // the program inherits its folders and settings
  std::string path = PELMO21T_PATH;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  VirtualDisplay::Image image;
  const DWORD start = GetTickCount();
  // A sanitizer build on a loaded machine takes many seconds to open its first window.
  while (GetTickCount() - start < 60000 &&
         !(g_display->CaptureTopWindow(&image) && image.width == kDesktopWidth))
    Sleep(50);
  kill(pid, SIGTERM);
  int status = -1;
  for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) != pid; ++i) Sleep(10);
  if (!WIFEXITED(status)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_EQ(image.width, kDesktopWidth);
  ASSERT_EQ(image.height, kDesktopHeight);
  for (int x : {0, 640, 1279})
    for (int y : {0, 360, 719}) EXPECT_EQ(image.At(x, y), 0u) << x << ", " << y;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
