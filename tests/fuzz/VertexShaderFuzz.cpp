// Fuzz target: vertex-shader source text assembled.
#include <d3dx8shader.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LPD3DXBUFFER code = nullptr, errors = nullptr;
  D3DXAssembleShader(data, UINT(size), 0, nullptr, &code, &errors);
  // The buffers start out null, so each is released only if the assembler filled it in.
  if (code) code->Release();
  if (errors) errors->Release();
  return 0;
}
