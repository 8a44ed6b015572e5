// Presentation: a windowed device takes its window's client size, and Present shows the back
// buffer in the window (1:1, or scaled with black borders in a larger window) through the gamma
// ramp. Under SDL's dummy driver the window's picture is read back from its software renderer.
#include <SDL.h>
#include <d3d8.h>
#include <d3d8seam.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <win32/present.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "PresentTest";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
  }
  void TearDown() override {
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (window) DestroyWindow(window);
    UnregisterClassA("PresentTest", nullptr);
    d3d8seam::ResetAdapter();
  }
  // A window with a client area of w x h; popup windows are the full-screen kind.
  void MakeWindow(int w, int h, DWORD style = WS_OVERLAPPEDWINDOW) {
    window =
        CreateWindowExA(0, "PresentTest", "present", style, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
  }
  // Windowed: the back buffer takes the client size; full screen: width x height.
  void MakeDevice(bool windowed, UINT width = 0, UINT height = 0) {
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = windowed;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x24, &pp, &device), D3D_OK);
  }
  void Fill(DWORD color, LONG x0 = 0, LONG y0 = 0, LONG x1 = 4096, LONG y1 = 4096) {
    D3DRECT r{x0, y0, x1, y1};
    ASSERT_EQ(device->Clear(1, &r, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }
  // The window's picture; empty when it shows none.
  std::vector<std::uint32_t> Shown() {
    std::vector<std::uint32_t> px;
    if (!win32::ReadShownPicture(window, &px, &shownWidth, &shownHeight)) px.clear();
    return px;
  }
  std::uint32_t At(const std::vector<std::uint32_t>& px, int x, int y) const {
    return px[static_cast<std::size_t>(y) * shownWidth + x] & 0xFFFFFFu;
  }
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  HWND window = nullptr;
  int shownWidth = 0, shownHeight = 0;
};

TEST_F(PresentTest, WindowedDeviceTakesTheClientSizeOfItsWindow) {
  MakeWindow(320, 200);
  MakeDevice(true);
  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  D3DSURFACE_DESC d;
  bb->GetDesc(&d);
  bb->Release();
  EXPECT_EQ(d.Width, 320u);
  EXPECT_EQ(d.Height, 200u);
}

TEST_F(PresentTest, WindowedDeviceWithoutAWindowFallsBackTo640x480) {
  D3DPRESENT_PARAMETERS pp{};
  pp.Windowed = TRUE;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x24, &pp, &device), D3D_OK);
  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  D3DSURFACE_DESC d;
  bb->GetDesc(&d);
  bb->Release();
  EXPECT_EQ(d.Width, 640u);
  EXPECT_EQ(d.Height, 480u);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);  // nowhere to show: fine
}

TEST_F(PresentTest, WindowedFrameIsShownOneToOne) {
  MakeWindow(64, 48);
  MakeDevice(true);
  Fill(0xFF408000);
  Fill(0xFF0000FF, 10, 5, 20, 15);
  EXPECT_TRUE(Shown().empty());  // nothing presented yet
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::vector<std::uint32_t> px = Shown();
  ASSERT_EQ(shownWidth, 64);
  ASSERT_EQ(shownHeight, 48);
  EXPECT_EQ(At(px, 0, 0), 0x408000u);
  EXPECT_EQ(At(px, 9, 5), 0x408000u);
  EXPECT_EQ(At(px, 10, 5), 0x0000FFu);
  EXPECT_EQ(At(px, 19, 14), 0x0000FFu);
  EXPECT_EQ(At(px, 20, 14), 0x408000u);
  EXPECT_EQ(At(px, 63, 47), 0x408000u);
}

TEST_F(PresentTest, FullScreenFrameIsScaledToFitWithBlackBorders) {
  MakeWindow(200, 100, WS_POPUP);
  MakeDevice(false, 40, 40);
  Fill(0xFFFF0000);
  Fill(0xFF00FF00, 20, 0, 40, 40);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::vector<std::uint32_t> px = Shown();
  ASSERT_EQ(shownWidth, 200);
  ASSERT_EQ(shownHeight, 100);
  // 40 x 40 fits as 100 x 100 from x = 50; sampled away from the filtered edges.
  for (int y : {2, 50, 97}) {
    EXPECT_EQ(At(px, 0, y), 0u);
    EXPECT_EQ(At(px, 48, y), 0u);
    EXPECT_EQ(At(px, 54, y), 0xFF0000u);
    EXPECT_EQ(At(px, 95, y), 0xFF0000u);
    EXPECT_EQ(At(px, 105, y), 0x00FF00u);
    EXPECT_EQ(At(px, 145, y), 0x00FF00u);
    EXPECT_EQ(At(px, 151, y), 0u);
    EXPECT_EQ(At(px, 199, y), 0u);
  }
}

// A full-screen window that changes size takes the next frame scaled to its new size.
TEST_F(PresentTest, ScaledFrameFollowsTheWindowsNewSize) {
  MakeWindow(200, 100, WS_POPUP);
  MakeDevice(false, 40, 40);
  Fill(0xFFFF0000);
  Fill(0xFF00FF00, 20, 0, 40, 40);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  SDL_Window* shown = nullptr;  // the desktop changing size under the window
  for (Uint32 id = 1; id < 4096 && !shown; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::strcmp(SDL_GetWindowTitle(w), "present") == 0)
      shown = w;
  ASSERT_NE(shown, nullptr);
  SDL_SetWindowSize(shown, 100, 300);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::vector<std::uint32_t> px = Shown();
  ASSERT_EQ(shownWidth, 100);
  ASSERT_EQ(shownHeight, 300);
  // 40 x 40 fits as 100 x 100 from y = 100.
  for (int x : {2, 45, 55, 97}) {
    EXPECT_EQ(At(px, x, 50), 0u) << x;
    EXPECT_EQ(At(px, x, 102), x < 50 ? 0xFF0000u : 0x00FF00u) << x;
    EXPECT_EQ(At(px, x, 197), x < 50 ? 0xFF0000u : 0x00FF00u) << x;
    EXPECT_EQ(At(px, x, 250), 0u) << x;
  }
}

TEST_F(PresentTest, GammaRampIsAppliedToWhatIsShownAndItsChangeShowsAtOnce) {
  MakeWindow(32, 32);
  MakeDevice(true);
  Fill(0xFF408000);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(At(Shown(), 3, 3), 0x408000u);
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = static_cast<WORD>(65535 - i * 257);  // inverted red
    ramp.green[i] = static_cast<WORD>(i * 257);
    ramp.blue[i] = 0x8000;  // blue pinned to half
  }
  // Without another Present: the screen changes with the ramp, as a display does.
  device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
  EXPECT_EQ(At(Shown(), 3, 3), 0xBF8080u);
  // The back buffer itself is untouched.
  D3DLOCKED_RECT lr;
  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  ASSERT_EQ(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<std::uint32_t*>(lr.pBits) & 0xFFFFFFu, 0x408000u);
  bb->UnlockRect();
  bb->Release();
  Fill(0xFF00FF40);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(At(Shown(), 3, 3), 0xFFFF80u);
}

// Every value of every channel through a ramp of three unlike tables, over rows whose width is
// not a multiple of the sixteen pixels the wide look-up takes at once.
TEST_F(PresentTest, GammaRampMapsEveryValueOfEachChannelThroughItsOwnTable) {
  constexpr int kW = 43, kH = 24;
  MakeWindow(kW, kH);
  MakeDevice(true);
  auto channels = [](int p) {
    return std::array<int, 3>{(p * 13 + 5) & 255, (p * 7 + 1) & 255, p & 255};  // red, green, blue
  };
  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(bb->LockRect(&lr, nullptr, 0), D3D_OK);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const auto c = channels(y * kW + x);
      const std::uint32_t word = 0x5A000000u | static_cast<std::uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
      std::memcpy(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &word, 4);
    }
  bb->UnlockRect();
  bb->Release();
  auto red = [](int i) { return (i * 3 + 11) & 255; };
  auto green = [](int i) { return 255 - i; };
  auto blue = [](int i) { return (i * i + 17) & 255; };
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {  // the display takes each entry's high byte
    ramp.red[i] = static_cast<WORD>(red(i) << 8 | 0x7F);
    ramp.green[i] = static_cast<WORD>(green(i) << 8);
    ramp.blue[i] = static_cast<WORD>(blue(i) << 8 | 0xFF);
  }
  device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const auto shown = Shown();
  ASSERT_EQ(shownWidth, kW);
  ASSERT_EQ(shownHeight, kH);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const auto c = channels(y * kW + x);
      const auto want = static_cast<std::uint32_t>(red(c[0]) << 16 | green(c[1]) << 8 | blue(c[2]));
      if (At(shown, x, y) != want && wrong++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") " << std::hex << At(shown, x, y) << " against " << want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PresentTest, SixteenBitBackBufferIsShownAsEightBitsPerChannel) {
  MakeWindow(16, 16, WS_POPUP);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 16;
  pp.BackBufferHeight = 16;
  pp.BackBufferFormat = D3DFMT_R5G6B5;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x24, &pp, &device), D3D_OK);
  Fill(0xFFFFFFFF);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(At(Shown(), 8, 8), 0xFFFFFFu);
}

// A frame presented from another thread (the game's, while the window's thread waits) is shown
// when the window's thread next looks at its queue.
TEST_F(PresentTest, FrameFromAnotherThreadIsShownAtTheWindowThreadsNextPump) {
  MakeWindow(32, 32);
  MakeDevice(true);
  Fill(0xFF123456);
  HRESULT hr = E_FAIL;
  std::thread([&] { hr = device->Present(nullptr, nullptr, nullptr, nullptr); }).join();
  EXPECT_EQ(hr, D3D_OK);
  EXPECT_NE(At(Shown(), 5, 5), 0x123456u);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(At(Shown(), 5, 5), 0x123456u);
}

// After a reset to another size the window takes frames of the new size.
TEST_F(PresentTest, ResetToAnotherSizeShowsTheNewSize) {
  MakeWindow(100, 100, WS_POPUP);
  MakeDevice(false, 50, 50);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 100;
  pp.BackBufferHeight = 50;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  ASSERT_EQ(device->Reset(&pp), D3D_OK);
  Fill(0xFF00FFFF);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::vector<std::uint32_t> px = Shown();
  EXPECT_EQ(At(px, 50, 10), 0u);  // 100 x 50 letterboxed from y = 25
  EXPECT_EQ(At(px, 50, 50), 0x00FFFFu);
  EXPECT_EQ(At(px, 50, 90), 0u);
}

}  // namespace
