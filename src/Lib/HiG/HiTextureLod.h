#pragma once
// Texture level of detail: the K field of a textured geometry's TEX1 from the ratio of its
// triangles' screen area to their texel area, for a view of fov degrees on a width x height frame.
#include <cstdint>

#include "qmk/console/VuMath.h"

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
