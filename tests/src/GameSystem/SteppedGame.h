#pragma once
// Runs a body on a real emulated game thread while the test thread plays the window thread: the
// constructor lets the game thread run up to its first wait, and each VBlank() raises the
// vertical-blank interrupt, which hands the baton round once (one game frame, one job step, one
// voice step).
#include <functional>

#include "GameSystem/FrameHandshake.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/Thread/Baton.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/VBlankService.h"

// The game heap, set up once per test program: objects that outlive one run (the voice stream's
// buffers) must not find a fresh heap under them.
inline void EnsureGameHeap() {
  static const bool done = [] {
    InitMemory();
    return true;
  }();
  (void)done;
}

// What a run of the game system leaves for the next one to start from nothing: its tasks, the scene's
// nodes, the job and the mounted archives are let go. The caller ends the current scene first.
inline void ReleaseGameSystemRun() {
  g_TaskList.Clear();
  CScene::GetInstance()->Clear();
  g_JobThread.SetJob(nullptr);
  for (auto& arc : g_FileDevice.m_pArc) {
    delete arc;
    arc = nullptr;
  }
  g_FileDevice.m_pCurPack = nullptr;
}

class SteppedGame {
 public:
  explicit SteppedGame(std::function<void()> body) : body_(std::move(body)) {
    ConsoleIntcReset();
    ResetFrameHandshake();
    ResetFramePacingForTest();
    InstallFramePacingHooks();
    SetVBlankServiceEnabled(1);
    BatonInit();
    BatonThread* game = BatonThreadCreate(&SteppedGame::Entry);
    BatonThreadStart(game, this);
    BatonPass(0);
  }
  ~SteppedGame() {
    BatonShutdown();
    ConsoleIntcReset();
  }
  void VBlank(int n = 1) {
    for (int i = 0; i < n; ++i) ConsoleIntcRaise(2);
  }

 private:
  static void Entry(void* self) { static_cast<SteppedGame*>(self)->body_(); }
  std::function<void()> body_;
};
