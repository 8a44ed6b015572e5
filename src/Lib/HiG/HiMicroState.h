#pragma once
// The drawing context's side of the vector-unit micro programs: the parameter rows every program
// reads from VU1 data memory (fog, ambient, light colours and directions, view direction), sent by
// the scene's nodes and the shadow passes, and the id of the program packet called last, which the
// micro plug-in, the shadow objects and the packet kick share.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HiDmaPacket;

// Parameter uploads: a FLUSH and an UNPACK of rows, in a per-frame packet or into the given one.
// The fog row goes to VU1 row 28 only when near, far or the switch differ from the last sent.
void HiPMicro_SetFog(float nearZ, float farZ, int on, HiDmaPacket* packet = nullptr);
// The next HiPMicro_SetFog sends its row whatever it holds.
void HiPMicro_ForgetFog();
void HiPMicro_SetAmbient(const Vector4& colour);                                         // row 43
void HiPMicro_SetLightColours(const Vector4& c0, const Vector4& c1, const Vector4& c2);  // rows 40-42
void HiPMicro_SetLightDirections(const Vector4& d0, const Vector4& d1,
                                 const Vector4& d2);  // rows 32-34, transposed
void HiPMicro_SetViewDirection(const Vector4& v);     // row 31 = (-x, -y, -z, w)

// The micro id whose program packet was called last (the shadow objects keep their own ids here);
// the packet kick resets it to 0, so the next frame calls its program again.
std::int32_t HiPMicro_GetLastId();
void HiPMicro_SetLastId(std::int32_t id);
void HiPMicro_ForgetAtKick();
