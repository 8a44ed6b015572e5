#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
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

// The file worker stops first of these (its own tests show it); the stand-ins record the rest, and
// the graphics class ends last (its device is gone afterwards).
const std::vector<std::string> kShutdownOrder = {"CMovie::Close", "CInput::Term", "CSound::Term"};

int g_instance;
HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(&g_instance); }

struct Box {
  std::string text;
  UINT type = 0;
  int count = 0;
};

// Message boxes are counted into `box` (the last one kept) instead of shown.
void CaptureMessageBoxes(Box& box) {
  win32::SetMessageBoxHookForTest([&box](HWND, const char* text, const char*, UINT type) {
    box.text = text;
    box.type = type;
    ++box.count;
    return IDOK;
  });
}

// Each class that fails to start shows its message with the DirectX details and ends the start-up;
// whatever had started is stopped by the window's destruction, in the shutdown order.
TEST(WinMainStartup, FailedClassShowsItsMessageAndStopsEverything) {
  ScratchHome home;
  const char* initCalls[] = {"CGraphic::Init", "CSound::Init", "CInput::Init", "CMovie::Init"};
  for (int failing = kGraphic; failing < kClassCount; ++failing) {
    SCOPED_TRACE(failing);
    Box box;
    CaptureMessageBoxes(box);
    CallLog().clear();
    d3d8seam::ResetAdapter();
    if (failing == kGraphic)
      d3d8seam::FailCall("CreateDevice", D3DERR_NOTAVAILABLE, 0, 100);
    else
      SetInitFailure(static_cast<PlatformClass>(failing), true);
    EXPECT_EQ(WinMain(Instance(), nullptr, const_cast<char*>(""), SW_SHOW), 0);
    SetInitFailure(static_cast<PlatformClass>(failing), false);
    d3d8seam::ResetAdapter();
    win32::SetMessageBoxHookForTest({});

    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.type, UINT{MB_ICONERROR});
    if (failing == kGraphic) {
      EXPECT_EQ(box.text.rfind(std::string(g_szInitFailedClass[0]) + "\n\ncode = D3DERR_NOTAVAILABLE(0x", 0), 0u)
          << box.text;
      EXPECT_NE(box.text.find("func = "), std::string::npos);
      EXPECT_NE(std::string(g_szDxFunc).find("CreateDevice"), std::string::npos) << g_szDxFunc;
    } else {
      EXPECT_EQ(box.text, std::string(g_szInitFailedClass[failing]) +
                              "\n\ncode = E_FAIL(0x80004005)\nfunc = stand-in class set to fail\n"
                              "desc = An undetermined error occurred.\n");
    }
    // Showing the window activates it before any class has started (the movie's resume is harmless).
    std::vector<std::string> expected = {"CInput::ReadOption", "CMovie::Resume"};
    for (int i = kSound; i <= failing; ++i) expected.push_back(initCalls[i]);
    expected.insert(expected.end(), kShutdownOrder.begin(), kShutdownOrder.end());
    EXPECT_EQ(CallLog(), expected);
    EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
    EXPECT_FALSE(IsWindow(g_hWnd));
    EXPECT_EQ(g_hFileWorkerThread, nullptr);
    // The quit message of the destroyed window is left for nobody: drain it for the next round.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

// A shader file missing from the data folder fails the graphics class's start like any DirectX
// failure, and the start-up stops.
TEST(WinMainStartup, MissingShaderFileFailsWithTheGraphicsMessage) {
  ScratchHome home;
  std::filesystem::remove(home.root() + "/work/datat/vsh/base_shadow.vsh");
  Box box;
  CaptureMessageBoxes(box);
  CallLog().clear();
  d3d8seam::ResetAdapter();
  EXPECT_EQ(WinMain(Instance(), nullptr, const_cast<char*>(""), SW_SHOW), 0);
  win32::SetMessageBoxHookForTest({});
  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.text.rfind(std::string(g_szInitFailedClass[0]) + "\n\ncode = ", 0), 0u) << box.text;
  EXPECT_NE(box.text.find("func = ::D3DXAssembleShaderFromFile(vsh_tbl[i], 0, NULL, &pCode, NULL)\n"),
            std::string::npos)
      << box.text;
  EXPECT_NE(home.Read(home.LogPath()).find("CVertex::CreateShaders: 'vsh/base_shadow.vsh'\n"), std::string::npos);
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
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
      // A loaded machine (sanitizers, parallel builds) may need most of the watchdog's time.
      while (counters.gameFrames < 30 && GetTickCount() - start < kWatchdogMs - 2000) Sleep(1);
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
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
  EXPECT_NE(home.Read(home.LogPath()).find("CGraphic::Init: BackBufferSize = {640, 480}\n"), std::string::npos);
  EXPECT_EQ(GetLogMode(), 0);  // closed again at the end
}

}  // namespace
