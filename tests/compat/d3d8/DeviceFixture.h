#pragma once
// A small device for pixel tests: a lockable back buffer, a depth buffer, and helpers that draw
// pre-transformed vertices and read pixels back.
#include <d3d8.h>
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct TLVertex {  // XYZRHW | DIFFUSE | TEX1
  float x, y, z, rhw;
  DWORD diffuse;
  float u = 0, v = 0;
};
constexpr DWORD kTLFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override { Create(32, 32, D3DFMT_X8R8G8B8); }
  void TearDown() override;
  void Create(UINT width, UINT height, D3DFORMAT format, bool depth = true);

  // Reads the back buffer (or any lockable surface) as A8R8G8B8 / X8R8G8B8 words.
  std::uint32_t Pixel(int x, int y);
  std::vector<std::uint32_t> Pixels();
  void ClearTo(D3DCOLOR c) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, 1.0f, 0), D3D_OK);
  }
  // Everything off that the defaults switch on for a 2D draw: no culling, no depth.
  void Plain2D();
  HRESULT Draw(D3DPRIMITIVETYPE type, UINT count, const std::vector<TLVertex>& v) {
    return device->DrawPrimitiveUP(type, count, v.data(), sizeof(TLVertex));
  }
  // A screen rectangle as a two-triangle strip, edges on pixel boundaries (x0 - 0.5 ...).
  HRESULT Rect(float x0, float y0, float x1, float y1, DWORD color, float z = 0.5f, float u0 = 0,
               float v0 = 0, float u1 = 1, float v1 = 1);
  IDirect3DTexture8* MakeTexture(UINT w, UINT h, D3DFORMAT f, const std::vector<std::uint32_t>& texels,
                                 UINT levels = 1);

  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  UINT width = 0, height = 0;
  HWND window = reinterpret_cast<HWND>(0x1234);
};
