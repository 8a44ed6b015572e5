// Pixels that cannot show (overwritten later in their tile by an opaque layer, a blended layer at
// alpha 255 or a clear) are left out or only their depth written: the picture and the depth stay
// those of drawing every pixel in order, and fewer pixels are drawn.
#include <d3d8threads.h>

#include <vector>

#include "DeviceFixture.h"

namespace {

using d3d8seam::PixelPath;

class HiddenPixelsTest : public DeviceFixture {
 protected:
  void States(bool depth, DWORD zFunc, bool zWrite, bool blend) {
    device->SetRenderState(D3DRS_ZENABLE, depth);
    device->SetRenderState(D3DRS_ZFUNC, zFunc);
    device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
  }
  void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, const DWORD c[3], float z) {
    Draw(D3DPT_TRIANGLELIST, 1, {{x0, y0, z, 1, c[0]}, {x1, y1, z, 1, c[1]}, {x2, y2, z, 1, c[2]}});
  }

  // Layers of every kind under two covering layers and a clear, then a probe that shows through
  // where the depth the hidden layers wrote lies behind it. The covers' edges cross the tiles.
  std::vector<std::uint32_t> Frame() {
    Plain2D();
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0);
    States(true, D3DCMP_LESSEQUAL, true, false);
    Rect(0, 0, 150, 100, 0xFFFF0000u, 0.6f);  // opaque, writes depth
    States(true, D3DCMP_LESSEQUAL, false, true);
    Rect(10, 5, 140, 95, 0x8000FF00u, 0.5f);  // blended, no depth write
    States(true, D3DCMP_LESSEQUAL, true, true);
    Rect(20, 10, 130, 90, 0x000000FFu, 0.3f);  // alpha 0: depth only
    Rect(5, 60, 145, 98, 0xFF00FFFFu, 0.35f);  // alpha 255, behind the depth of the one before
    // Texel alphas through an alpha test: kept whole, hidden or not.
    std::vector<std::uint32_t> texels(8 * 8);
    for (std::uint32_t i = 0; i < texels.size(); ++i) texels[i] = (i * 37 & 0xFF) << 24 | 0x00C08040u;
    IDirect3DTexture8* tex = MakeTexture(8, 8, D3DFMT_A8R8G8B8, texels);
    device->SetTexture(0, tex);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    Rect(30, 20, 120, 80, 0xFFFFFFFFu, 0.25f, 0, 0, 3, 2);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetTexture(0, nullptr);
    Plain2D();
    // The covers: blended at alpha 255 where every depth passes, opaque without depth, a clear.
    States(true, D3DCMP_ALWAYS, false, true);
    const DWORD yellow[3] = {0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u};
    Triangle(15.3f, 2.2f, 147.9f, 40.6f, 60.1f, 97.4f, yellow, 0.9f);
    States(false, D3DCMP_LESSEQUAL, false, false);
    const DWORD gouraud[3] = {0x20FF0000u, 0xC000FF00u, 0x700000FFu};
    Triangle(-4.7f, 70.3f, 80.2f, 99.9f, 2.6f, 130.1f, gouraud, 0.9f);
    const D3DRECT rect = {70, 50, 120, 90};
    device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0);
    // The probe: drawn where the stored depth lies behind it.
    States(true, D3DCMP_LESS, false, false);
    Rect(0, 40, 150, 70, 0xFFFFFFFFu, 0.32f);
    const auto out = Pixels();
    tex->Release();
    return out;
  }
};

TEST_F(HiddenPixelsTest, HiddenPixelsLeftOutGiveThePictureOfDrawingEveryPixel) {
  Create(150, 100, D3DFMT_X8R8G8B8);
  d3d8seam::DrawInOrder(device, true);
  d3d8seam::DrawEverything(device, true);
  d3d8seam::SetPixelPath(device, PixelPath::kStaged);
  const auto reference = Frame();
  const unsigned long long everyPixel = d3d8seam::DrawnPixels(device);
  for (PixelPath path : {PixelPath::kStaged, PixelPath::kAuto})
    for (int threads : {1, 4}) {
      Create(150, 100, D3DFMT_X8R8G8B8);
      d3d8threads::SetRasterThreads(device, threads);
      d3d8seam::WorkerForEveryTile(device, true);
      d3d8seam::SetPixelPath(device, path);
      EXPECT_EQ(Frame(), reference) << "path " << static_cast<int>(path) << ", " << threads << " threads";
      EXPECT_LT(d3d8seam::DrawnPixels(device), everyPixel) << "nothing was left out";
    }
}

}  // namespace
