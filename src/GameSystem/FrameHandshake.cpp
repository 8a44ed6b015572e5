// The frame handshake: CGameSystem::VWait on the game thread, the interrupt handlers on the window
// thread, and the voice thread's start.
#include "GameSystem/FrameHandshake.h"

#include <algorithm>
#include <iterator>

#include "GameSystem/GameSystem.h"
#include "GameSystem/VoiceThread.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/VBlankService.h"
#include "qmk/qmkBase/qmkDebug.h"

std::uint8_t g_bInVWait = 1;
std::uint8_t g_bDrawFinished = 1;
std::uint8_t g_bVBlank = 1;
std::int32_t g_nVBlankCount = 0;
std::uint32_t g_nVBlanksSinceVWait = 0;
std::int32_t g_nFrameStep = 1;
std::int32_t g_nServiceOffCount = 0;
std::uint8_t g_bFlipAlways = 0;
std::uint8_t g_bBusy = 0;
std::uint8_t g_bSkipDraw = 0;

namespace {

constexpr int kIntcDrawFinished = 0;
constexpr int kIntcVBlankStart = 2;
constexpr int kIntcVBlankEnd = 3;
constexpr std::int32_t kServiceOffLimit = 120;
constexpr int kDrawWaitLimit = 180;
constexpr std::uint32_t kVoiceStackSize = 64 * 1024;

int g_nVBlankStartId = 0;
int g_nDrawFinishedId = 0;
int g_nVBlankEndId = 0;
unsigned char g_VoiceStack[kVoiceStackSize];

// Passes the baton until a vertical blank has come. The vertical-blank handler hands the baton back
// only while g_bInVWait is set, so the caller keeps it set while waiting here.
void WaitForVBlank() {
  while (!g_bVBlank) g_JobThread.RunOnce();
}

}  // namespace

void ResetFrameHandshake() {
  g_bInVWait = 1;
  g_bDrawFinished = 1;
  g_bVBlank = 1;
  g_nVBlankCount = 0;
  g_nVBlanksSinceVWait = 0;
  g_nFrameStep = 1;
  g_nServiceOffCount = 0;
  g_bFlipAlways = 0;
  g_bBusy = 0;
  g_bSkipDraw = 0;
}

void CGameSystem::VWait() {
  g_bInVWait = 1;
  // The job thread and the voice thread take their steps; the vertical-blank handler hands the
  // baton back.
  g_JobThread.RunOnce();
  WaitForVBlank();
  if (!g_bDrawFinished && !g_bSkipDraw) {
    int blanks = 0;
    do {
      if (g_bSkipDraw) break;
      g_bVBlank = 0;
      // Each counted vertical blank is a real one: the wait passes the baton round, so the window
      // thread can raise it (a wait that kept the baton would never see one).
      WaitForVBlank();
      if (++blanks > kDrawWaitLimit) {
        DebugPrintf("CGameSystem::VWait() 3sec time out.\n");
        g_bDrawFinished = 1;
        blanks = 0;
      }
    } while (!g_bDrawFinished);
  }
  sceHiPDMAWait();
  g_nFrameStep = g_nVBlanksSinceVWait < 2 ? static_cast<std::int32_t>(g_nVBlanksSinceVWait) : 2;
  g_nVBlanksSinceVWait = 0;
  g_bInVWait = 0;
  g_bDrawFinished = 0;
  g_bVBlank = 0;
}

bool VBlankHoldsPicture() {
  const bool late = g_nVBlanksSinceVWait >= 2 && !(g_bInVWait && g_bDrawFinished);
  return !g_bFlipAlways && late && !g_bBusy;
}

int VBlankStartHandler(int) {
  ++g_nVBlankCount;
  ++g_nVBlanksSinceVWait;
  g_bVBlank = 1;
  if (IsVBlankServiceEnabled()) {
    // One game frame, one job step and one voice step run inside this call.
    if (g_bInVWait) g_JobThread.WakeOwner();
    g_nServiceOffCount = 0;
  } else if (++g_nServiceOffCount > kServiceOffLimit) {
    DebugPrintf("VBlankStartHandler() AppEnd[%d] 2sec time out.\n", g_bInVWait);
    SetVBlankServiceEnabled(1);
  }
  if (VBlankHoldsPicture()) {
    g_HiG.OnVBlankKeep();
  } else {
    g_HiG.OnVBlank();
  }
  return 0;
}

int DrawFinishedHandler(int cause) {
  if (cause == 0) {
    g_bDrawFinished = 1;
    ConsoleGsPrivRegisters().CSR |= GS_CSR_FINISH;
  }
  return 0;
}

int MovieVBlankHandler(int) {
  ++g_nVBlankCount;
  g_bVBlank = 1;
  ConsoleThreadWakeup(0);
  return 0;
}

int VBlankEndHandler(int) { return 0; }

void SelectVBlankHandlers(std::uint8_t movieMode) {
  ConsoleIntcDisable(kIntcVBlankStart);
  ConsoleIntcRemoveHandler(kIntcVBlankStart, g_nVBlankStartId);
  if (movieMode) {
    g_nVBlankStartId = ConsoleIntcAddHandler(kIntcVBlankStart, MovieVBlankHandler);
    ConsoleIntcEnable(kIntcVBlankStart);
    ConsoleIntcDisable(kIntcVBlankEnd);
    ConsoleIntcRemoveHandler(kIntcVBlankEnd, g_nVBlankEndId);
  } else {
    g_nVBlankStartId = ConsoleIntcAddHandler(kIntcVBlankStart, VBlankStartHandler);
    ConsoleIntcEnable(kIntcVBlankStart);
    g_nVBlankEndId = ConsoleIntcAddHandler(kIntcVBlankEnd, VBlankEndHandler);
    ConsoleIntcEnable(kIntcVBlankEnd);
    VoiceStreamInit();
  }
}

void SetDrawFinishedFlag(std::uint8_t flag) { g_bDrawFinished = flag; }

void CGameSystem::InitInterrupts() {
  // The shadow preparation tells the frame handshake that drawing has finished.
  CPlugShadowObj::SetDrawFinishedHandler(SetDrawFinishedFlag);
  g_nVBlankStartId = ConsoleIntcAddHandler(kIntcVBlankStart, VBlankStartHandler);
  ConsoleIntcEnable(kIntcVBlankStart);
  g_nDrawFinishedId = ConsoleIntcAddHandler(kIntcDrawFinished, DrawFinishedHandler);
  ConsoleIntcEnable(kIntcDrawFinished);
  // Created third, the voice thread is the newest: game thread, job thread, voice thread.
  std::fill(std::begin(g_VoiceStack), std::end(g_VoiceStack), 0xCD);
  ConsoleThreadParam param{};
  param.entry = VoiceThreadProc;
  param.stack = g_VoiceStack;
  param.stackSize = static_cast<std::int32_t>(kVoiceStackSize);
  param.initPriority = 2;
  ConsoleThreadStart(ConsoleThreadCreate(&param), nullptr);
  g_nVBlankEndId = ConsoleIntcAddHandler(kIntcVBlankEnd, VBlankEndHandler);
  ConsoleIntcEnable(kIntcVBlankEnd);
}
