#pragma once
// STAND-IN for the parts of the micro plug-in, the camera state and the light nodes that the drawing
// context calls before those land: the camera-state uploads and the micro fog (their own names, so
// callers stay as they are), and what the packet kick forgets. Each is replaced by its real code:
// the camera state and micro plug-in with the model plug-ins, the light forget with the light nodes.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HiDmaPacket;

// Upload the matrix (FLUSH, then UNPACK of four rows to its VU1 address) in a per-frame packet.
void HiPCamera_SetWorldScreen(const Matrix4& m);
void HiPCamera_SetWorldView(const Matrix4& m);
void HiPCamera_SetWorldClip(const Matrix4& m);
void HiPCamera_SetClipScreen(const Matrix4& m);
const Matrix4& HiPCamera_GetWorldView();

// Sends the fog row when near, far or the switch differ from the last sent.
void HiPMicro_SetFog(float nearZ, float farZ, int on, HiDmaPacket* packet = nullptr);

// After each kick: the micro program and light set last sent are forgotten.
void HiDmaKickForgetStandIn();
