#pragma once
// STAND-IN for the game system (the game's main, CGameSystem and its interrupt handlers, the voice
// thread), built only as far as the shell, the baton and the vertical-blank round need: no scenes,
// no data, no drawing. The game system's own sources replace this folder (library
// pelmo_gamesystem_standin) as a whole.
#include <atomic>
#include <cstdint>

class CGameSystem {
 public:
  CGameSystem();
  int Init();
  int Run();
  int Term();
  // Passes the baton until the vertical blank has come and the frame's drawing has finished; gives
  // up after 180 vertical blanks.
  void VWait();
  void InitInterrupts();

  std::int32_t m_bQuit;      // never set by the game
  std::int32_t m_bVWaiting;  // the game thread waits in VWait
  std::int32_t m_nFrame;
};

extern CGameSystem* g_pGameSystem;

int VBlankStartHandler(int cause);
int DrawFinishedHandler(int cause);
void VoiceThreadProc(void* argument);
void SetDrawFinishedFlag(std::uint8_t flag);

// What the stand-in counts, for tests (read by a watching thread while the game runs).
struct GameStandInCounters {
  std::atomic<std::int32_t> vblanks{0};     // vertical blanks seen by the handler
  std::atomic<std::int32_t> gameFrames{0};  // frames run by CGameSystem::Run
  std::atomic<std::int32_t> voiceSteps{0};
  std::atomic<std::int32_t> drawnFrames{0};  // frames FrameSkipDecide let draw
  std::atomic<std::int32_t> serviceOffCount{0};
};
GameStandInCounters& GetGameStandInCounters();
// The emulated GS status register (bit 1: drawing finished).
extern std::uint32_t g_uGsStatus;
