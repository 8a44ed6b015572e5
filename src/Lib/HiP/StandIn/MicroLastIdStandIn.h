#pragma once
// STAND-IN for the two pieces of the micro plug-in and the HiP camera state that the vertex-array
// plug-ins use before those land with the model plug-ins: the last uploaded micro id and the clip
// parameter row. Same names as the real ones, so callers stay as they are.
#include <cstdint>

// The micro id whose program was uploaded last (-1 before any).
std::int32_t HiPMicro_GetLastId();
void HiPMicro_SetLastId(std::int32_t id);

// One row to VU1 address 30: ((far - near) / 2) / x scale, ((far - near) / 2) / y scale,
// (near + far) / 2, (far - near) / 2.
void HiPCamera_SetClipParams(float xScale, float yScale, float nearZ, float farZ);
