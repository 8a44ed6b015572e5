#pragma once
// The GS register interpreter: keeps a shadow of the GS drawing registers, turns the drawing-state
// registers into device states, queues vertex writes as pre-transformed vertices and draws them,
// finishes image transfers and brackets each drawing transfer with its scene.
#include <cstdint>
#include <functional>

#include "qmk/console/GsPacketLayout.h"

// Forms of a register write.
constexpr int GS_FORM_REGISTER = 0;  // one 64-bit value (two words, low first)
constexpr int GS_FORM_PACKED = 1;    // one PACKED quadword
constexpr int GS_FORM_TAG = 2;       // the GIF tag itself: its PRIM field

// Applies one register write; `tag` is the GIF tag being walked (its tag position is in GIF CNT).
void GsWriteRegister(const GifTag* tag, int reg, const void* data, int form);
// Queues one vertex from an XYZ2/XYZF2 value; draws the queue when `last` is set.
void GsKickVertex(std::uint64_t xyz, bool last);
// Finishes the pending host-to-local image transfer.
void GsImageTransfer();
void GsBeginTransfer(int channel);
void GsEndTransfer(int channel);

// The last value written to each register number that the interpreter accepts.
std::uint64_t GsShadow(int reg);
void GsSetShadow(int reg, std::uint64_t value);

// Drawing mode of the current transfer: 0 skip, 1 draw and present at the end, 2 draw.
int GsGetDrawingMode();
void GsSetDrawingMode(int mode);

// Runs `draw` with the alpha-test passes of the current TEST_1 (the depth-only and the alpha-fail
// emulation): once, twice or not at all.
void GsDrawAlphaPasses(const std::function<void()>& draw);
// ALPHAREF of a console alpha reference (0..128).
std::uint32_t GsAlphaRef(std::uint32_t aref);

// The shadow, the drawing mode and the queue back to their start (a new run, as in tests).
void GsResetForTest();
