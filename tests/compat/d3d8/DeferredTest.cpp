// Queued, tiled drawing against drawing in order: every place where the caller can see pixels
// (locks, CopyRects, render-target switches) shows the same picture, and changes to textures,
// palettes and depth between draws reach exactly the draws after them.
#include <d3d8threads.h>

#include <limits>
#include <random>

#include "DeviceFixture.h"

namespace {

class DeferredTest : public DeviceFixture {
 protected:
  using Picture = std::vector<std::uint32_t>;

  // Reads a lockable surface as 32-bit words.
  static Picture Read(IDirect3DSurface8* s) {
    D3DSURFACE_DESC d;
    s->GetDesc(&d);
    D3DLOCKED_RECT lr;
    Picture out;
    if (s->LockRect(&lr, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
    for (UINT y = 0; y < d.Height; ++y)
      for (UINT x = 0; x < d.Width; ++x)
        out.push_back(static_cast<const std::uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x]);
    s->UnlockRect();
    return out;
  }

  void Textured(IDirect3DTexture8* t) {
    device->SetTexture(0, t);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  }

  void SmallTriangles(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> p(-4.0f, 100.0f), d(-9.0f, 9.0f);
    for (int i = 0; i < count; ++i) {
      const float x = p(rng), y = p(rng);
      const DWORD c = 0x80000000u | (rng() & 0xFFFFFF);
      ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1,
                     {{x + d(rng), y + d(rng), 0.5f, 1, c, 0.1f, 0.2f},
                      {x + d(rng), y + d(rng), 0.5f, 1, c, 0.9f, 0.3f},
                      {x + d(rng), y + d(rng), 0.5f, 1, c, 0.4f, 0.8f}}),
                D3D_OK);
    }
  }

  // A frame that looks at its pixels in every way a caller can, and changes what queued draws
  // use in between. Returns every picture it saw.
  std::vector<Picture> Scene() {
    std::vector<Picture> seen;
    std::mt19937 rng(11);
    std::vector<std::uint32_t> texels(16 * 16);
    for (std::size_t i = 0; i < texels.size(); ++i)
      texels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x010305);
    IDirect3DTexture8* tex = MakeTexture(16, 16, D3DFMT_A8R8G8B8, texels);
    Plain2D();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    ClearTo(0x00102030);
    Textured(tex);
    SmallTriangles(rng, 40);
    Rect(5, 5, 90, 70, 0xC0808080, 0.5f, 0, 0, 3, 2);
    seen.push_back(Pixels());  // a lock of the back buffer

    // New texels reach only the draws after the change.
    Rect(0, 0, 50, 40, 0xFFFFFFFF);
    D3DLOCKED_RECT lr;
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int i = 0; i < 16 * 16; ++i) static_cast<std::uint32_t*>(lr.pBits)[i] ^= 0x00FFFFFFu;
    tex->UnlockRect(0);
    Rect(40, 30, 96, 80, 0xFFFFFFFF);

    // A converted texture (its draws sample a copy of its texels) rewritten between two draws,
    // and a texture that no queued draw reads locked and written while draws are queued.
    std::vector<std::uint32_t> words(8 * 8);
    for (std::size_t i = 0; i < words.size(); ++i)
      words[i] = 0x8000u | static_cast<std::uint32_t>(i * 0x0421);
    IDirect3DTexture8* converted = MakeTexture(8, 8, D3DFMT_A1R5G5B5, words);
    IDirect3DTexture8* unread =
        MakeTexture(8, 8, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>(64, 0xFF0000FF));
    Textured(converted);
    Rect(0, 20, 60, 60, 0xFFFFFFFF);
    EXPECT_EQ(converted->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch)[x] ^= 0x7C1F;
    converted->UnlockRect(0);
    EXPECT_EQ(unread->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch)[x] =
            0xFF00FF00u;
    unread->UnlockRect(0);
    Rect(30, 40, 90, 90, 0xFFFFFFFF);
    Textured(unread);
    Rect(70, 70, 96, 96, 0xFFFFFFFF);
    Textured(tex);
    converted->Release();
    unread->Release();

    // A render-target texture drawn into, then sampled on the back buffer.
    IDirect3DTexture8* target = nullptr;
    EXPECT_EQ(
        device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
        D3D_OK);
    IDirect3DSurface8 *level = nullptr, *back = nullptr, *depth = nullptr;
    target->GetSurfaceLevel(0, &level);
    device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->GetDepthStencilSurface(&depth);
    EXPECT_EQ(device->SetRenderTarget(level, nullptr), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0);
    SmallTriangles(rng, 30);
    EXPECT_EQ(device->SetRenderTarget(back, depth), D3D_OK);
    Textured(target);
    Rect(10, 10, 74, 74, 0xFFFFFFFF);
    Textured(tex);

    // Palette changes between two draws of a paletted texture.
    std::vector<std::uint32_t> indices(8 * 8);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i % 4);
    IDirect3DTexture8* paletted = MakeTexture(8, 8, D3DFMT_P8, indices);
    PALETTEENTRY pal[256] = {};
    for (int i = 0; i < 4; ++i)
      pal[i] = {static_cast<BYTE>(60 * i), 200, static_cast<BYTE>(255 - 60 * i), 255};
    device->SetPaletteEntries(3, pal);
    device->SetCurrentTexturePalette(3);
    Textured(paletted);
    Rect(0, 50, 40, 80, 0xFFFFFFFF);
    for (auto& e : pal) e.peGreen = 20;
    device->SetPaletteEntries(3, pal);
    Rect(30, 60, 80, 80, 0xFFFFFFFF);
    // A texture released while draws that sample it are queued.
    Textured(tex);
    tex->Release();
    tex = nullptr;
    paletted->Release();
    Rect(60, 0, 96, 30, 0xFFFFFFFF);
    SmallTriangles(rng, 20);

    // A clear of one rectangle between draws, then a read-back by CopyRects.
    const D3DRECT hole = {20, 20, 60, 50};
    device->Clear(1, &hole, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    SmallTriangles(rng, 20);
    IDirect3DSurface8* copy = nullptr;
    EXPECT_EQ(device->CreateImageSurface(width, height, D3DFMT_X8R8G8B8, &copy), D3D_OK);
    EXPECT_EQ(device->CopyRects(back, nullptr, 0, copy, nullptr), D3D_OK);
    seen.push_back(Read(copy));
    copy->Release();

    // Depth: a near quad, a depth clear, a far quad that now passes.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    Rect(10, 10, 60, 60, 0xFFFF0000, 0.2f);
    Rect(30, 30, 80, 80, 0xFF0000FF, 0.6f);
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Rect(0, 0, 40, 40, 0xFF00FFFF, 0.9f);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    seen.push_back(Pixels());

    device->SetTexture(0, nullptr);
    target->Release();
    level->Release();
    back->Release();
    depth->Release();
    return seen;
  }
};

TEST_F(DeferredTest, QueuedDrawingShowsThePicturesOfDrawingInOrder) {
  Create(96, 80, D3DFMT_X8R8G8B8);
  d3d8seam::DrawInOrder(device, true);
  const auto inOrder = Scene();
  ASSERT_EQ(inOrder.size(), 3u);
  // The scene is not trivial: its pictures differ from each other.
  EXPECT_NE(inOrder[0], inOrder[1]);
  EXPECT_NE(inOrder[1], inOrder[2]);
  for (int threads : {1, 3, 8}) {
    Create(96, 80, D3DFMT_X8R8G8B8);
    d3d8threads::SetRasterThreads(device, threads);
    d3d8seam::WorkerForEveryTile(device, true);
    EXPECT_EQ(Scene(), inOrder) << threads << " threads";
  }
}

// Thousands of triangles per flush: their set-up is spread over the workers in runs, some are
// culled, degenerate or not finite, and the queue's slots are reused by the next frames.
TEST_F(DeferredTest, TrianglesSetUpOnTheWorkersGiveThePicturesOfDrawingInOrder) {
  auto frames = [&]() {
    std::vector<Picture> seen;
    std::vector<std::uint32_t> texels(32 * 32);
    for (std::size_t i = 0; i < texels.size(); ++i)
      texels[i] = 0x90000000u | static_cast<std::uint32_t>(i * 0x020406);
    IDirect3DTexture8* tex = MakeTexture(32, 32, D3DFMT_A8R8G8B8, texels);
    Plain2D();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Textured(tex);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> p(-8.0f, 208.0f), d(-7.0f, 7.0f);
    for (int frame = 0; frame < 3; ++frame) {
      ClearTo(0x00203040);
      const int count = frame == 1 ? 700 : 6000;  // the middle frame reuses only the first slots
      std::vector<TLVertex> v;
      for (int i = 0; i < count; ++i) {
        const float x = p(rng), y = p(rng);
        const DWORD c = (i % 3 ? 0xC0000000u : 0x60000000u) | (rng() & 0xFFFFFF);
        for (int k = 0; k < 3; ++k)
          v.push_back({x + d(rng), y + d(rng), 0.5f, 1, i % 5 ? c : c ^ (k * 0x3050u), d(rng), d(rng)});
        if (i % 97 == 0) v[v.size() - 2] = v[v.size() - 3];                             // degenerate
        if (i % 389 == 0) v[v.size() - 1].x = std::numeric_limits<float>::quiet_NaN();  // not finite
      }
      // Half in one draw, the rest one draw each.
      const UINT half = static_cast<UINT>(count / 2);
      EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, half, v.data(), sizeof(TLVertex)), D3D_OK);
      for (int i = count / 2; i < count; ++i)
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &v[static_cast<std::size_t>(i) * 3],
                                          sizeof(TLVertex)),
                  D3D_OK);
      seen.push_back(Pixels());
    }
    device->SetTexture(0, nullptr);
    tex->Release();
    return seen;
  };
  Create(200, 150, D3DFMT_X8R8G8B8);
  d3d8seam::DrawInOrder(device, true);
  const auto inOrder = frames();
  EXPECT_NE(inOrder[0], inOrder[1]);
  for (int threads : {1, 8}) {
    Create(200, 150, D3DFMT_X8R8G8B8);
    d3d8threads::SetRasterThreads(device, threads);
    d3d8seam::WorkerForEveryTile(device, true);
    EXPECT_EQ(frames(), inOrder) << threads << " threads";
  }
}

}  // namespace
