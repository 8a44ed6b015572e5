#pragma once
// The GS state cache: the last value sent of each drawing register the engine changes (TEST, ALPHA,
// ZBUF, XYOFFSET, SCISSOR, FRAME), setters that send a register packet only when it is needed, and
// one-shot senders (PABE, FOGCOL, FINISH). A register packet goes into the given open packet, or,
// without one, into the current per-frame half as a packet of its own.
#include <cstdint>

struct HiDmaPacket;

// Blend mode ids of GsState_SetBlend; -1 before the first.
enum : int {
  GS_BLEND_ALPHA = 0,        // (Cs - Cd) x As + Cd
  GS_BLEND_SOURCE = 1,       // Cs
  GS_BLEND_ADD = 2,          // Cs + Cd
  GS_BLEND_SUBTRACT = 3,     // Cd - Cs
  GS_BLEND_ADD_ALPHA = 4,    // Cs x As + Cd
  GS_BLEND_DEST_ALPHA = 5,   // Cd x As + Cs
  GS_BLEND_SUB_DALPHA = 21,  // Cs - Cd x Ad
};

// Sends one A+D register write: FLUSH and DIRECT of the GIF tag and the value.
void GsState_SendRegister(int reg, std::uint64_t value, HiDmaPacket* packet = nullptr);

// TEST; the depth-enable argument is ignored (the bit is always set).
void GsState_SetTest(int alphaEnable, int method, int reference, int fail, int destAlphaEnable,
                     int destAlphaMode, int depthEnable, int depthMethod, HiDmaPacket* packet = nullptr);
std::uint64_t GsState_GetTest();
bool GsState_IsAlphaTest();
void GsState_SetAlphaTest(bool on, HiDmaPacket* packet = nullptr);
int GsState_GetZTest();
// Nothing when the cached method equals a method >= 0; -1 always sends.
void GsState_SetZTest(int method, HiDmaPacket* packet = nullptr);

void GsState_SetBlend(int id, HiDmaPacket* packet = nullptr);
int GsState_GetBlend();
// The ALPHA register value of a blend id (0 for an id outside the table).
std::uint64_t GsState_BlendValue(int id);

void GsState_SetZWrite(bool on, HiDmaPacket* packet = nullptr);
bool GsState_IsZWrite();
void GsState_SetZBuf(int page, int format, int mask, HiDmaPacket* packet = nullptr);
std::uint64_t GsState_GetZBuf();

void GsState_SetXYOffset(int x, int y, HiDmaPacket* packet = nullptr);
std::uint64_t GsState_GetXYOffset();
void GsState_SetScissor(int x0, int x1, int y0, int y1, HiDmaPacket* packet = nullptr);
std::uint64_t GsState_GetScissor();
void GsState_SetFrame(int page, int width, int psm, std::uint32_t mask, HiDmaPacket* packet = nullptr);
std::uint64_t GsState_GetFrame();

void GsState_SetPABE(bool on, HiDmaPacket* packet = nullptr);
void GsState_SetFogColor(int r, int g, int b, HiDmaPacket* packet = nullptr);
void GsState_Finish(HiDmaPacket* packet = nullptr);

// Forgets every cached value (a new run in the same process, as in tests).
void GsState_ResetForTest();
