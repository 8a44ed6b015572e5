// STAND-IN: see GameSystemStandIn.h.
#include "GameSystem/StandIn/GameSystemStandIn.h"

#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "GameSystem/GameEntry.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/VBlankService.h"
#include "qmk/qmkBase/DebugPrint.h"

// Runs a bare frame loop. Start-up registers three interrupt handlers and creates a second thread;
// each frame then waits in VWait and issues a drawing transfer, until the quit flag is set. The
// handlers and the loop meet in two flags, one raised by the vertical blank and one by the end of
// the drawing, and VWait needs both to let a frame through.
CGameSystem* g_pGameSystem = nullptr;
std::uint32_t g_uGsStatus = 0;

namespace {

GameStandInCounters g_Counters;
std::uint8_t g_bVBlank = 0;
std::uint8_t g_bDrawFinished = 1;  // no drawing is pending before the first frame
std::int32_t g_nServiceOffBlanks = 0;

int ReturnZeroHandler(int) { return 0; }

// The frame's drawing transfer: asks the pacing whether to draw, and finishes on channel 1.
void DrawTransfer() {
  // Cleared before the event is raised, so that a finish reported during that call is not wiped
  // out afterwards.
  g_bDrawFinished = 0;
  if (FrameSkipDecide()) ++g_Counters.drawnFrames;
  ConsoleIntcRaiseEvent(1);
}

}  // namespace

GameStandInCounters& GetGameStandInCounters() { return g_Counters; }

CGameSystem::CGameSystem() : m_bQuit(0), m_bVWaiting(0), m_nFrame(0) {}

int CGameSystem::Init() {
  g_JobThread.Start();
  InitInterrupts();
  return 1;
}

int CGameSystem::Run() {
  while (!m_bQuit) {
    ++m_nFrame;
    ++g_Counters.gameFrames;
    VWait();
    DrawTransfer();
  }
  return 1;
}

int CGameSystem::Term() { return 1; }

void CGameSystem::InitInterrupts() {
  ConsoleIntcAddHandler(2, VBlankStartHandler);
  ConsoleIntcAddHandler(0, DrawFinishedHandler);
  ConsoleIntcAddHandler(3, ReturnZeroHandler);
  ConsoleIntcEnable(2);
  ConsoleIntcEnable(0);
  ConsoleIntcEnable(3);
  ConsoleThreadParam param{};
  param.entry = VoiceThreadProc;
  ConsoleThreadStart(ConsoleThreadCreate(&param), nullptr);
}

void CGameSystem::VWait() {
  m_bVWaiting = 1;
  for (int blanks = 0;;) {
    g_JobThread.RunOnce();
    if (g_bVBlank && g_bDrawFinished) break;
    // The count goes up each time RunOnce returns without both flags set; the 180th such return
    // gives up and the frame goes on.
    if (++blanks >= 180) {
      DebugPrintf("CGameSystem::VWait() 3sec time out.\n");
      break;
    }
  }
  m_bVWaiting = 0;
  // Only the blank is used up here. The drawing flag stays set until the next transfer clears it.
  g_bVBlank = 0;
}

int VBlankStartHandler(int) {
  ++g_Counters.vblanks;
  g_bVBlank = 1;
  if (IsVBlankServiceEnabled()) {
    g_nServiceOffBlanks = 0;
    // Wakes the game thread only while it sits in VWait. The null test covers blanks that come
    // while no game object exists.
    if (g_pGameSystem && g_pGameSystem->m_bVWaiting) g_JobThread.WakeOwner();
  } else {
    ++g_Counters.serviceOffCount;
    // Counts blanks in a row with the service off, since an enabled blank resets it. The 120th
    // switches the service back on, so the next blank can wake the waiting game thread again.
    if (++g_nServiceOffBlanks >= 120) {
      DebugPrintf("VBlankStartHandler() AppEnd[%d] 2sec time out.\n",
                  g_pGameSystem ? g_pGameSystem->m_bVWaiting : 0);
      g_nServiceOffBlanks = 0;
      SetVBlankServiceEnabled(1);
    }
  }
  return 0;
}

int DrawFinishedHandler(int cause) {
  if (cause == 0) {
    g_bDrawFinished = 1;
    g_uGsStatus |= 2;
  }
  return 0;
}

void VoiceThreadProc(void*) {
  for (;;) {
    ++g_Counters.voiceSteps;
    // Without this yield the endless loop would keep the baton.
    ConsoleThreadYield(0);
  }
}

void SetDrawFinishedFlag(std::uint8_t flag) { g_bDrawFinished = flag; }

namespace game {

int main() {
  InitMemory();
  g_pGameSystem = new CGameSystem;
  g_pGameSystem->Init();
  g_pGameSystem->Run();
  g_pGameSystem->Term();
  delete g_pGameSystem;
  // VBlankStartHandler tests this pointer before it reads the object, so it must not keep the
  // deleted address.
  g_pGameSystem = nullptr;
  return 0;
}

}  // namespace game
