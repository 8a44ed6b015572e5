#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ScratchHome.h"
#include "Watchdog.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/FileWorker.h"
#include "qmk/qmkApp.h"
#include "qmk/qmkDebug.h"
#include "qmk/standin/PlatformStandIn.h"
#include "qmk/standin/game/GameSystemStandIn.h"

namespace {

using namespace qmk::standin;

// The file worker stops first of these (its own tests show it); the stand-ins record the rest (the
// real sound class records nothing).
const std::vector<std::string> kShutdownOrder = {"CMovie::Close", "CInput::Term", "CGraphic::Term"};

int g_instance;
HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(&g_instance); }

struct Box {
  std::string text;
  UINT type = 0;
  int count = 0;
};

// Runs WinMain to its end and returns the one message box it showed.
Box RunCapturingTheMessageBox() {
  Box box;
  win32::SetMessageBoxHookForTest([&](HWND, const char* text, const char*, UINT type) {
    box.text = text;
    box.type = type;
    ++box.count;
    return IDOK;
  });
  EXPECT_EQ(WinMain(Instance(), nullptr, const_cast<char*>(""), SW_SHOW), 0);
  win32::SetMessageBoxHookForTest({});
  EXPECT_FALSE(IsWindow(g_hWnd));
  EXPECT_EQ(g_hFileWorkerThread, nullptr);
  // The quit message of the destroyed window is left for nobody: drain it for the next round.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  return box;
}

// Each class that fails to start shows its message with the DirectX details and ends the start-up;
// whatever had started is stopped by the window's destruction, in the shutdown order.
TEST(WinMainStartup, FailedClassShowsItsMessageAndStopsEverything) {
  ScratchHome home;
  struct Case {
    PlatformClass failing;
    int message;  // index in g_szInitFailedClass
    std::vector<std::string> initCalls;
  };
  const Case cases[] = {
      {kGraphic, 0, {"CGraphic::Init"}},
      {kInput, 2, {"CGraphic::Init", "CInput::Init"}},
      {kMovie, 3, {"CGraphic::Init", "CInput::Init", "CMovie::Init"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CallLog().clear();
    SetInitFailure(c.failing, true);
    const Box box = RunCapturingTheMessageBox();
    SetInitFailure(c.failing, false);

    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.type, UINT{MB_ICONERROR});
    EXPECT_EQ(box.text, std::string(g_szInitFailedClass[c.message]) +
                            "\n\ncode = E_FAIL(0x80004005)\nfunc = stand-in class set to fail\n"
                            "desc = An undetermined error occurred.\n");
    // Showing the window activates it before any class has started (the movie's resume is harmless).
    std::vector<std::string> expected = {"CGraphic::ReadOption", "CInput::ReadOption", "CMovie::Resume"};
    expected.insert(expected.end(), c.initCalls.begin(), c.initCalls.end());
    expected.insert(expected.end(), kShutdownOrder.begin(), kShutdownOrder.end());
    EXPECT_EQ(CallLog(), expected);
  }
}

// Without a sound driver the sound class fails at its device with DSERR_NODRIVER: its message, the
// DXLOG block in the log, and the classes started before it stopped again.
TEST(WinMainStartup, NoSoundDriverShowsTheSoundClassMessage) {
  ScratchHome home;
  AppLogRestartForTest();
  CallLog().clear();
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = driver ? driver : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const Box box = RunCapturingTheMessageBox();
  if (driver)
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.type, UINT{MB_ICONERROR});
  EXPECT_EQ(box.text, std::string(g_szInitFailedClass[1]) +
                          "\n\ncode = DSERR_NODRIVER(0x88780078)\nfunc = DirectSoundCreate8(NULL, &m_pDS, NULL)\n"
                          "desc = No sound driver is available.\n");
  std::vector<std::string> expected = {"CGraphic::ReadOption", "CInput::ReadOption", "CMovie::Resume",
                                       "CGraphic::Init"};
  expected.insert(expected.end(), kShutdownOrder.begin(), kShutdownOrder.end());
  EXPECT_EQ(CallLog(), expected);
  const std::string log = home.Read(home.LogPath());
  EXPECT_NE(log.find("code = DSERR_NODRIVER(0x88780078)\nfunc = DirectSoundCreate8(NULL, &m_pDS, NULL)\n"),
            std::string::npos)
      << log;
}

struct CountingJob : CJob {
  std::atomic<int> execs{0};
  void Exec() override { ++execs; }
};

// The whole shell headless: window, game thread, background job thread and voice thread in baton
// order, one turn each per frame pass, until a close from another thread.
TEST(WinMainRun, FramesRunInBatonOrderUntilCloseThenShutsDownInOrder) {
  ScratchHome home;
  AppLogRestartForTest();
  CallLog().clear();
  CountingJob job;
  g_JobThread.SetJob(&job);
  GameStandInCounters& counters = GetGameStandInCounters();
  {
    Deadline deadline(kWatchdogMs);  // WinMain runs on this thread, as SDL wants
    std::atomic<bool> closed{false};
    std::thread closer([&] {
      DWORD start = GetTickCount();
      while (counters.gameFrames < 30 && GetTickCount() - start < 5000) Sleep(1);
      PostCloseMessage();
      closed = true;
    });
    EXPECT_EQ(WinMain(Instance(), nullptr, const_cast<char*>("-o"), SW_SHOW), 0);
    closer.join();
    EXPECT_TRUE(closed);
  }
  g_JobThread.SetJob(nullptr);
  const int frames = counters.gameFrames;
  EXPECT_GE(frames, 30);
  // One job step and one voice step per baton round; the game thread is one round ahead at most.
  EXPECT_EQ(job.execs.load(), counters.voiceSteps.load());
  EXPECT_LE(frames - counters.voiceSteps, 1);
  EXPECT_GE(counters.vblanks, frames - 1);
  EXPECT_GE(counters.drawnFrames, 1);
  EXPECT_FALSE(IsHeapPresent());
  EXPECT_EQ(g_hFileWorkerThread, nullptr);  // started with the window, stopped with it
  const std::vector<std::string>& log = CallLog();
  ASSERT_GE(log.size(), kShutdownOrder.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - kShutdownOrder.size(), log.end()), kShutdownOrder);
  EXPECT_EQ(home.Read(home.LogPath()), "CGraphic::Init: stand-in graphics class, nothing is drawn\n");
  EXPECT_EQ(GetLogMode(), 0);  // closed again at the end
}

}  // namespace
