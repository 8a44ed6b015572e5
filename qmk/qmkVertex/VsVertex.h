#pragma once
// The vertex records of the graphics layer and the console vector-unit array elements they are
// made from.
#include <d3d8.h>

#include <cstdint>

// Model and vertex-unit vertex, drawn through a vertex shader.
struct VSVERTEX {
  float x, y, z;
  float nx, ny, nz;
  D3DCOLOR diffuse;
  float u, v;
};
static_assert(sizeof(VSVERTEX) == 36);
constexpr DWORD D3DFVF_VSVERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(D3DFVF_VSVERTEX == 0x152);

// Pre-transformed vertex of the 2D queue and of the screen quad.
struct VSVERTEX2D {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
static_assert(sizeof(VSVERTEX2D) == 28);
constexpr DWORD D3DFVF_VSVERTEX2D = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(D3DFVF_VSVERTEX2D == 0x144);

// Room of the 2D queue, of the vertex-unit scratch array and of one vertex buffer.
constexpr int kMaxVertices = 1820;

// Vector-unit array elements, 16 bytes each. A position's fourth word holds the flags.
struct VuPosition {
  float x, y, z;
  std::uint32_t w;
};
// Normals (nx, ny, nz, -), colours (r, g, b 0..255, a 0..128), coordinates (u, v, q, alpha).
struct VuVector {
  float x, y, z, w;
};
static_assert(sizeof(VuPosition) == 16 && sizeof(VuVector) == 16);

// Flags word: the vertex completes no primitive (no drawing kick) / winding of what starts here.
constexpr std::uint32_t kVuAdc = 0x8000;
constexpr std::uint32_t kVuWindingCw = 0x80000000u;
