// The window layer's picture placement and its low-level keyboard hooks: a swallowed key reaches
// neither the key table nor the window, and the full-screen windows grab the keyboard while a
// hook is installed.
#include <SDL.h>
#include <windows.h>
#include <win32/present.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct FitCase {
  int w, h, outW, outH;
  RECT expected;
};

TEST(FitFrame, KeepsTheAspectAndCentres) {
  const FitCase cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},      // same size: 1:1
      {640, 480, 1280, 720, {160, 0, 1120, 720}},  // wide desktop: bars left and right
      {640, 480, 800, 1000, {0, 200, 800, 800}},   // tall output: bars above and below
      {800, 600, 1024, 768, {0, 0, 1024, 768}},    // same aspect: fills
      {640, 480, 1366, 768, {171, 0, 1195, 768}},  // odd margin: the extra pixel goes right
      {640, 480, 0, 0, {0, 0, 0, 0}},              // no output
  };
  for (const FitCase& c : cases) {
    RECT r = win32::FitFrame(c.w, c.h, c.outW, c.outH);
    EXPECT_EQ(r.left, c.expected.left) << c.w << "x" << c.h << " in " << c.outW << "x" << c.outH;
    EXPECT_EQ(r.top, c.expected.top) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.right, c.expected.right) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.outW << "x" << c.outH;
  }
}

// A frame of noise (sharp edges everywhere, so a misplaced sample shows) with a white column and
// row at its far edges.
std::vector<std::uint32_t> NoiseFrame(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  std::uint32_t seed = 12345;
  for (auto& p : px) {
    seed = seed * 1103515245u + 12345u;
    p = seed >> 8 & 0xFFFFFFu;
  }
  for (int y = 0; y < h; ++y) px[static_cast<std::size_t>(y) * w + w - 1] = 0xFFFFFFu;
  for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(h - 1) * w + x] = 0xFFFFFFu;
  return px;
}

struct RowSource {
  const std::vector<std::uint32_t>* px;
  int width;
  std::vector<int> asked;
};

void NoiseRow(int y, std::uint32_t* out, void* context) {
  auto& src = *static_cast<RowSource*>(context);
  src.asked.push_back(y);
  std::copy_n(src.px->data() + static_cast<std::size_t>(y) * src.width, src.width, out);
}

// The scaled frame is the picture SDL's bilinear stretch of the same frame shows, within the
// filter's rounding, and every source row is converted at most once, in order.
TEST(ScaleFrame, MatchesTheDisplaysBilinearStretch) {
  struct Case {
    int w, h, outW, outH;
  };
  const Case cases[] = {
      {640, 480, 1024, 768},   // the usual full screen
      {40, 40, 100, 100},      // a large factor
      {320, 240, 1366, 1025},  // odd sizes
      {640, 480, 400, 300},    // smaller than the frame
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> frame = NoiseFrame(c.w, c.h);
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), c.w, c.h, 32, c.w * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, c.outW, c.outH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(want, nullptr);
    ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, want, nullptr), 0) << SDL_GetError();
    // Written with a padded pitch; the padding stays untouched.
    const int pitch = c.outW + 3;
    std::vector<std::uint32_t> got(static_cast<std::size_t>(pitch) * c.outH, 0xABCDEF01u);
    RowSource rows{&frame, c.w, {}};
    win32::ScaleFrame(win32::FrameTarget{got.data(), pitch * 4, false, c.outW, c.outH}, c.w, c.h, NoiseRow,
                      &rows);
    int worst = 0;
    long long sum = 0;
    for (int y = 0; y < c.outH; ++y) {
      const auto* line =
          reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(want->pixels) + y * want->pitch);
      for (int x = 0; x < c.outW; ++x) {
        const std::uint32_t a = got[static_cast<std::size_t>(y) * pitch + x], b = line[x];
        for (int shift : {0, 8, 16}) {
          const int diff = std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255));
          worst = std::max(worst, diff);
          sum += diff;
        }
      }
      for (int x = c.outW; x < pitch; ++x)
        ASSERT_EQ(got[static_cast<std::size_t>(y) * pitch + x], 0xABCDEF01u);
    }
    // The display's weights have 7 bits, ours 8: up to about 2 apart per axis on the noise's
    // steepest edges; a misplaced sample would be tens apart on average.
    EXPECT_LE(worst, 6) << c.w << "x" << c.h << " to " << c.outW << "x" << c.outH;
    EXPECT_LT(static_cast<double>(sum) / (3.0 * c.outW * c.outH), 1.0) << c.w << "x" << c.h;
    EXPECT_TRUE(std::is_sorted(rows.asked.begin(), rows.asked.end()));
    EXPECT_EQ(std::adjacent_find(rows.asked.begin(), rows.asked.end()), rows.asked.end())
        << "a row asked twice";
    SDL_FreeSurface(src);
    SDL_FreeSurface(want);
  }
}

// The wide vectors (where the processor has them) and the narrow ones give the same bits, row
// widths that are and are not multiples of the vectors among them.
TEST(ScaleFrame, WideAndNarrowVectorsGiveTheSameBits) {
  struct Case {
    int w, h, outW, outH;
  };
  const Case cases[] = {{640, 480, 1024, 768}, {37, 21, 203, 77}, {320, 240, 1366, 1025}, {64, 48, 17, 9}};
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> frame = NoiseFrame(c.w, c.h);
    std::vector<std::uint32_t> pictures[2];
    for (bool narrow : {false, true}) {
      win32::ScaleWithNarrowVectors(narrow);
      auto& got = pictures[narrow];
      got.assign(static_cast<std::size_t>(c.outW) * c.outH, 0);
      RowSource rows{&frame, c.w, {}};
      win32::ScaleFrame(win32::FrameTarget{got.data(), c.outW * 4, false, c.outW, c.outH}, c.w, c.h, NoiseRow,
                        &rows);
    }
    win32::ScaleWithNarrowVectors(false);
    const auto first = std::mismatch(pictures[0].begin(), pictures[0].end(), pictures[1].begin()).first;
    EXPECT_EQ(first, pictures[0].end()) << c.w << "x" << c.h << " to " << c.outW << "x" << c.outH
                                        << ": pixel " << (first - pictures[0].begin());
  }
}

std::vector<std::pair<UINT, WPARAM>> g_keys;
std::vector<DWORD> g_hooked;

LRESULT CALLBACK KeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) g_keys.emplace_back(message, wParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Swallows Tab while Alt is held, and nothing else.
LRESULT CALLBACK AltTabHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  g_hooked.push_back(key->vkCode);
  if (code == HC_ACTION && key->vkCode == VK_TAB && (key->flags & LLKHF_ALTDOWN)) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

SDL_Window* SdlWindowTitled(const char* title) {
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (std::strcmp(SDL_GetWindowTitle(w), title) == 0) return w;
  return nullptr;
}

class HookTest : public testing::Test {
 protected:
  void SetUp() override {
    g_keys.clear();
    g_hooked.clear();
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = KeyProc;
    wc.lpszClassName = "HookClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void TearDown() override {
    if (hook) UnhookWindowsHookEx(hook);
    for (HWND w : windows)
      if (IsWindow(w)) DestroyWindow(w);
    UnregisterClassA("HookClass", nullptr);
  }
  HWND Create(const char* title, DWORD style) {
    HWND w = CreateWindowExA(0, "HookClass", title, style, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(w);
    return w;
  }
  static void Push(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  bool Got(UINT message, WPARAM vk) const {
    for (auto& k : g_keys)
      if (k.first == message && k.second == vk) return true;
    return false;
  }
  HHOOK hook = nullptr;
  std::vector<HWND> windows;
};

TEST_F(HookTest, SwallowedKeyReachesNeitherTheKeyTableNorTheWindow) {
  ASSERT_NE(Create("hooked", WS_POPUP), nullptr);
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  hook = SetWindowsHookExA(WH_KEYBOARD_LL, AltTabHook, nullptr, 0);
  ASSERT_NE(hook, nullptr);
  Push(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  Push(SDL_KEYDOWN, SDL_SCANCODE_TAB);
  Pump();
  EXPECT_EQ(GetAsyncKeyState(VK_TAB), 0);
  EXPECT_NE(GetAsyncKeyState(VK_MENU), 0);
  EXPECT_TRUE(Got(WM_SYSKEYDOWN, VK_LMENU));
  EXPECT_FALSE(Got(WM_SYSKEYDOWN, VK_TAB));
  // The hook saw both keys; without Alt, Tab passes.
  EXPECT_EQ(g_hooked, (std::vector<DWORD>{VK_LMENU, VK_TAB}));
  Push(SDL_KEYUP, SDL_SCANCODE_TAB);
  Push(SDL_KEYUP, SDL_SCANCODE_LALT);
  Push(SDL_KEYDOWN, SDL_SCANCODE_TAB);
  Pump();
  EXPECT_TRUE(Got(WM_KEYDOWN, VK_TAB));
  EXPECT_NE(GetAsyncKeyState(VK_TAB), 0);
  Push(SDL_KEYUP, SDL_SCANCODE_TAB);
  Pump();
  // Unhooked, Alt+Tab reaches the window again.
  ASSERT_TRUE(UnhookWindowsHookEx(hook));
  hook = nullptr;
  EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(&g_keys)));
  g_keys.clear();
  Push(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  Push(SDL_KEYDOWN, SDL_SCANCODE_TAB);
  Push(SDL_KEYUP, SDL_SCANCODE_TAB);
  Push(SDL_KEYUP, SDL_SCANCODE_LALT);
  Pump();
  EXPECT_TRUE(Got(WM_SYSKEYDOWN, VK_TAB));
}

TEST_F(HookTest, FullScreenWindowsGrabTheKeyboardWhileAHookIsInstalled) {
  ASSERT_NE(Create("full screen", WS_POPUP), nullptr);
  ASSERT_NE(Create("windowed", WS_OVERLAPPEDWINDOW), nullptr);
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
  SDL_Window* full = SdlWindowTitled("full screen");
  SDL_Window* framed = SdlWindowTitled("windowed");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(framed, nullptr);
  auto grabbed = [](SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_KEYBOARD_GRABBED) != 0; };
  EXPECT_FALSE(grabbed(full));
  hook = SetWindowsHookExA(WH_KEYBOARD_LL, AltTabHook, nullptr, 0);
  EXPECT_TRUE(grabbed(full));
  EXPECT_FALSE(grabbed(framed));
  UnhookWindowsHookEx(hook);
  hook = nullptr;
  EXPECT_FALSE(grabbed(full));
}

TEST(Hooks, OnlyLowLevelKeyboardHooksAreKnown) {
  EXPECT_EQ(SetWindowsHookExA(2, AltTabHook, nullptr, 0), nullptr);
  EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD_LL, nullptr, nullptr, 0), nullptr);
}

}  // namespace
