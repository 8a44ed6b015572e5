#pragma once
// The entry for programmable vertex processing. A shader back end (the vs.1.1 interpreter) turns
// vertex-stream data into processed vertices in clip space; the device clips, divides by w, maps
// them through the viewport and rasterizes them like pre-transformed vertices.
#include <cstdint>

#include "d3d8.h"

namespace d3d8shader {

// One vertex as a shader leaves it: position in clip space (oPos), colours 0..1 (oD0, oD1),
// texture coordinates of stage 0 (oT0) and the fog factor (oFog, 1 = no fog).
struct ProcessedVertex {
  float pos[4];
  float diffuse[4];   // r, g, b, a
  float specular[4];  // r, g, b, a
  float tex[2];
  float fog;
};

// A vertex stream as bound by SetStreamSource.
struct Stream {
  const std::uint8_t* data;
  UINT size;
  UINT stride;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Builds a program from a declaration and (optionally) a compiled function; null on failure.
  virtual void* Create(const DWORD* declaration, const DWORD* function, HRESULT* result) = 0;
  virtual void Destroy(void* program) = 0;
  // Runs `count` vertices starting at `first` of the streams with the 96 constant registers.
  virtual bool Run(void* program, const float (*constants)[4], const Stream* streams, UINT streamCount,
                   UINT first, UINT count, ProcessedVertex* out) = 0;
};

// Installs the back end used by every device (null: CreateVertexShader answers D3DERR_INVALIDCALL).
void SetBackend(Backend* backend);
Backend* GetBackend();

// Draws processed vertices with the device's current state: the clipper and rasterizer of
// pre-transformed vertices, after clipping against 0 <= z <= w and the guard band.
HRESULT DrawProcessed(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, UINT primitiveCount,
                      const ProcessedVertex* vertices);

}  // namespace d3d8shader
