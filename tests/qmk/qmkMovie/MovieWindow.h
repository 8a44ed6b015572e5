#pragma once
// The window thread of the movie tests: the main window with the graphics class, to which the movie
// calls post their requests; this thread pumps its messages. A clip of known colours sits in the
// data folder.
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "LogTail.h"
#include "ScratchHome.h"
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
  // Handles the window's messages until the condition holds; false after ten seconds.
  template <class F>
  static bool PumpUntil(F condition) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
      if (condition()) return true;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(1);
    }
    return condition();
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
  // Waits for the end of the movie while the game thread's busy poll says it plays.
  static bool PlayToTheEnd() {
    return PumpUntil([] { return !MovieIsBusy(); });
  }
  bool LogHas(const std::string& text) {
    taken += log.TakeText();
    return taken.find(text) != std::string::npos;
  }

  ScratchHome home;
  LogTail log{home.LogPath()};
  std::string taken;
};
