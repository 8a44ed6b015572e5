/*
 * Builds a windowed Direct3D 8 device for each test and gives it simple drawing and read-back
 * helpers. Create leaves the device ready for pre-transformed vertices, Plain2D makes it show
 * plain vertex colours, Rect and MakeTexture supply shapes and texels, and Pixels locks the back
 * buffer to return the result. The helpers share the device and its size, so a successful Create
 * has to come first.
 */
#include "DeviceFixture.h"

#include <cstring>

// Can be called again within a test: the old device goes first and the adapter is reset. A failed
// ASSERT leaves only this function, so the calling test carries on.
void DeviceFixture::Create(UINT w, UINT h, D3DFORMAT format, bool depth) {
  TearDown();
  d3d8seam::ResetAdapter();
  d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = w;
  pp.BackBufferHeight = h;
  pp.BackBufferFormat = format;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = depth;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  // Without this flag the back buffer cannot be locked, and Pixels would return nothing.
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x44, &pp, &device), D3D_OK);
  width = w;
  height = h;
  // The vertex format belongs to the device, so each new one needs it before Draw can pass
  // TLVertex data.
  ASSERT_EQ(device->SetVertexShader(kTLFvf), D3D_OK);
}

// Runs both from Create and at the end of the test; clearing the pointers keeps the second run
// from releasing them twice.
void DeviceFixture::TearDown() {
  if (device) device->Release();
  if (d3d) d3d->Release();
  device = nullptr;
  d3d = nullptr;
}

void DeviceFixture::Plain2D() {
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Selecting the second argument ignores any bound texture until a test sets another operation.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

std::vector<std::uint32_t> DeviceFixture::Pixels() {
  std::vector<std::uint32_t> out;
  IDirect3DSurface8* bb = nullptr;
  EXPECT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  if (!bb) return out;
  D3DSURFACE_DESC d;
  bb->GetDesc(&d);
  D3DLOCKED_RECT lr;
  if (bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    for (UINT y = 0; y < d.Height; ++y) {
      // Rows are stepped by the pitch, which may be larger than the width times the pixel size.
      const auto* row = static_cast<const std::uint8_t*>(lr.pBits) + y * lr.Pitch;
      for (UINT x = 0; x < d.Width; ++x) {
        std::uint32_t v = 0;
        if (d.Format == D3DFMT_R5G6B5) {
          std::uint16_t h;
          std::memcpy(&h, row + x * 2, 2);
          // 16-bit pixels are returned as raw 5-6-5 words, not widened to 8 bits per channel.
          v = h;
        } else {
          std::memcpy(&v, row + x * 4, 4);
        }
        out.push_back(v);
      }
    }
    bb->UnlockRect();
  }
  bb->Release();
  return out;
}

std::uint32_t DeviceFixture::Pixel(int x, int y) {
  auto p = Pixels();
  // The mask drops the top byte, so no real pixel can equal 0xDEADBEEF, which marks a failed read.
  // Each call copies the whole back buffer.
  return p.empty() ? 0xDEADBEEF : (p[static_cast<std::size_t>(y) * width + x] & 0x00FFFFFF);
}

HRESULT DeviceFixture::Rect(float x0, float y0, float x1, float y1, DWORD color, float z, float u0, float v0,
                            float u1, float v1) {
  // Pixel centres lie on whole coordinates, so x from 5 to 90 becomes 4.5 to 89.5 and covers
  // pixels 5 to 89.
  std::vector<TLVertex> v = {{x0 - 0.5f, y0 - 0.5f, z, 1, color, u0, v0},
                             {x1 - 0.5f, y0 - 0.5f, z, 1, color, u1, v0},
                             {x0 - 0.5f, y1 - 0.5f, z, 1, color, u0, v1},
                             {x1 - 0.5f, y1 - 0.5f, z, 1, color, u1, v1}};
  return Draw(D3DPT_TRIANGLESTRIP, 2, v);
}

// Takes one word per texel, row by row, at least w * h of them, whatever the format. Only level 0
// is filled, and the caller releases the texture.
IDirect3DTexture8* DeviceFixture::MakeTexture(UINT w, UINT h, D3DFORMAT f,
                                              const std::vector<std::uint32_t>& texels, UINT levels) {
  IDirect3DTexture8* t = nullptr;
  EXPECT_EQ(device->CreateTexture(w, h, levels, 0, f, D3DPOOL_MANAGED, &t), D3D_OK);
  if (!t) return nullptr;
  D3DLOCKED_RECT lr;
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch;
    for (UINT x = 0; x < w; ++x) {
      std::uint32_t c = texels[y * w + x];
      if (f == D3DFMT_P8)
        row[x] = static_cast<std::uint8_t>(c);
      else if (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8)
        std::memcpy(row + x * 4, &c, 4);
      else {
        // Other formats are taken as 16 bits per texel, and the low half of the word is stored
        // unconverted.
        std::uint16_t h16 = static_cast<std::uint16_t>(c);
        std::memcpy(row + x * 2, &h16, 2);
      }
    }
  }
  t->UnlockRect(0);
  return t;
}
