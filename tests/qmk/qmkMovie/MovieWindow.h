#pragma once
// The window thread of the movie tests: the main window with the graphics class, to which the movie
// calls post their requests; this thread pumps its messages. A clip of known colours sits in the
// data folder. The movie runs on the test's clock, which moves only when a test moves it.
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "LogTail.h"
#include "ScratchHome.h"
#include "Watchdog.h"
#include "fixtures/MovieClip.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkMovie/Movie.h"
#include "qmk/qmkMovie/MovieCalls.h"
#include "qmk/qmkMovie/TextureRenderer.h"

inline const std::vector<fixtures::ClipFrame> kClipFrames = {
    {{255, 0, 0}, {0, 0, 255}},     {{0, 255, 0}, {255, 255, 255}},   {{0, 0, 255}, {0, 0, 0}},
    {{255, 255, 0}, {0, 255, 255}}, {{255, 0, 255}, {128, 128, 128}}, {{0, 0, 0}, {255, 0, 0}},
    {{255, 255, 255}, {0, 255, 0}}, {{128, 128, 128}, {255, 255, 0}},
};
// The clip, relative to the working folder as the game names its movies.
inline constexpr char kClipName[] = "PSS/OPENING.PSS";
// Its frames last 1/25 s each: 0.32 s in all.
inline constexpr DWORD kFrameMs = 40;
inline constexpr DWORD kClipMs = 320;

class MovieWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    AppLogRestartForTest();
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_Option.bWindowed = 1;
    ASSERT_TRUE(CreateMainWindow(Instance(), SW_SHOW));
    ASSERT_TRUE(CGraphic::Init(g_hWnd));
    ASSERT_TRUE(CMovie::Init(g_hWnd));
    fixtures::MovieClipParams params;
    params.frames = kClipFrames;
    params.columnWidth = 8;
    std::filesystem::create_directories(home.root() + "/work/PSS");
    ASSERT_TRUE(fixtures::WriteMovieClip(home.root() + "/work/" + kClipName, params));
    log.Take();
  }
  void TearDown() override {
    if (IsWindow(g_hWnd)) DestroyWindow(g_hWnd);  // its shutdown closes the movie, then the graphics
    Drain();
    UnregisterClassA(g_szAppTitle, Instance());
    CGraphic::m_Option = CGraphic::kDefaultOption;
    d3d8seam::ResetAdapter();
    g_bActive = 0;
    g_bSuspended = 0;
  }
  static HINSTANCE Instance() {
    static int instance;
    return reinterpret_cast<HINSTANCE>(&instance);
  }
  // Handles the window's messages until the condition holds; false after ten seconds of real time
  // (the test's clock stands still meanwhile).
  template <class F>
  static bool PumpUntil(F condition) {
    return WaitUntil(
        [&] {
          if (condition()) return true;
          MSG msg;
          while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
          return false;
        },
        10000);
  }
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // The game thread's open: posts the request and waits for the window to have tried.
  static GsTexDesc* OpenMovie(const char* name) {
    int done = 0;
    MovieOpen(name, &done);
    EXPECT_TRUE(PumpUntil([&] { return std::atomic_ref<int>(done).load() == 1; }));
    return MovieIsOpen();
  }
  static void CloseMovie() {
    MovieClose();
    EXPECT_TRUE(PumpUntil([] { return g_pGB == nullptr; }));
  }
  static std::uint32_t FreeSlots() { return CGraphic::m_Texture.TexPool().GetFreeCount(); }
  // Runs the open movie and waits for its first frame, then moves the clock 5 ms into that frame: a
  // step of a whole frame then lands inside the next one, never on its boundary.
  bool PlayFirstFrame() {
    if (!MoviePlay(16383) || !PumpUntil([] { return MovieWaitEvent() == 1; })) return false;
    clock.AdvanceMs(5);
    return true;
  }
  // Moves the clock on by one frame and waits for the frame that falls due to reach the texture.
  bool NextFrame() {
    clock.AdvanceMs(kFrameMs);
    return PumpUntil([] { return MovieWaitEvent() == 1; });
  }
  // Moves the clock past the end of the clip (by a frame more than its length) and waits until the
  // game thread's busy poll says the movie no longer plays.
  bool PlayToTheEnd() {
    clock.AdvanceMs(kClipMs + kFrameMs);
    return PumpUntil([] { return !MovieIsBusy(); });
  }
  bool LogHas(const std::string& text) {
    taken += log.TakeText();
    return taken.find(text) != std::string::npos;
  }

  win32::TestClock clock;
  ScratchHome home;
  LogTail log{home.LogPath()};
  std::string taken;
};
