#pragma once
// The frame handshake between the game thread and the vertical-blank interrupt: the flags both
// sides read, the interrupt handlers, and the switch of the handlers around movie playback.
#include <cstdint>

extern std::uint8_t g_bInVWait;       // the game thread waits in CGameSystem::VWait
extern std::uint8_t g_bDrawFinished;  // the drawing of the last frame has finished
extern std::uint8_t g_bVBlank;        // a vertical blank came since VWait last cleared it
extern std::int32_t g_nVBlankCount;   // vertical blanks since CGameSystem::Init
extern std::uint32_t g_nVBlanksSinceVWait;
// Frames the current game frame stands for: min(vertical blanks since the last VWait, 2).
extern std::int32_t g_nFrameStep;
// The frame step the game's objects advance by: at least 1, also before the first wait.
inline int CurrentFrameStep() { return g_nFrameStep < 1 ? 1 : g_nFrameStep; }
extern std::int32_t g_nServiceOffCount;  // vertical blanks seen while the service was off
extern std::uint8_t g_bFlipAlways;       // the vertical blank always shows the newest picture
extern std::uint8_t g_bBusy;             // a long blocking load: never hold the previous picture
extern std::uint8_t g_bSkipDraw;         // send no drawing; the frame counts as finished

// The frame-handshake flags back to their start values (a new run in the same process, as in tests).
void ResetFrameHandshake();

// The vertical blank keeps the picture shown: the game thread is late (two or more blanks since its
// last wait) and not waiting with its drawing finished, unless g_bFlipAlways or g_bBusy is set.
bool VBlankHoldsPicture();
int VBlankStartHandler(int cause);
int DrawFinishedHandler(int cause);
int MovieVBlankHandler(int cause);
int VBlankEndHandler(int cause);
// Movie mode: the movie's handler wakes the emulated threads on every vertical blank.
void SelectVBlankHandlers(std::uint8_t movieMode);
void SetDrawFinishedFlag(std::uint8_t flag);

// Bit 1 of the emulated GS control and status register: the drawing-finished event.
constexpr std::uint64_t GS_CSR_FINISH = 2;
