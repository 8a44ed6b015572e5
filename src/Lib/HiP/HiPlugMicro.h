#pragma once
// The micro plug-in: which vector-unit micro program draws a model, loaded before the model's
// geometry, and the program's parameter rows in VU1 data memory (fog, lights, view direction).
// A micro program here is a program number carried by an MPG code, from which the platform chooses
// its vertex shader. Also the texture level of detail of a shape's geometries.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HiGPlugBlock;
struct HiDmaPacket;

// The owner's argument record of a micro plug.
struct HiPMicroArgs {
  std::int32_t id;  // micro program id 0-18 (18 draws as 0)
  float fogNear;
  float fogFar;
};
static_assert(sizeof(HiPMicroArgs) == 12);

// Micro data (item 0x00010101/1): the plug-in fills and uploads row 13 to VU1 row 29 each frame.
constexpr std::uint32_t HIP_MICRO_DATA_ROW = 13;
constexpr std::uint32_t HIP_MICRO_DATA_MIN_ROWS = HIP_MICRO_DATA_ROW + 1;

int sceHiPlugMicro(HiGPlugBlock* plug, int code);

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

// Texture level of detail of every textured geometry of a shape plug, for a view of fov degrees on
// a frame of width x height.
void HiPMicro_UpdateTextureLod(HiGPlugBlock* shapePlug, float fov, float width, float height);

// One textured geometry as the level of detail reads it: strips of vertices (x, y, z and a flag
// word whose bit 0x8000 starts a new strip), texture coordinates (s, t) with a stride in floats, the
// geometry's matrix, the texture size and the TEX1 register whose K field the result goes into.
struct HiPLodGeometry {
  const Matrix4* matrix;
  const float* positions;  // four words per vertex: x, y, z, flag word
  const float* st;
  int stStride;
  int count;
  float texWidth;
  float texHeight;
  std::uint64_t* tex1;
};
void HiPMicro_UpdateTextureLodOf(const HiPLodGeometry* geometries, int count, float fov, float width,
                                 float height);
// While on, K is `value` instead of the computed one.
void HiPMicro_SetLodOverride(bool on, float value);

// Back to the start state: no fog sent, last id 0, no override.
void HiPMicro_ResetForTest();
