// Fixed scenes at 640 x 480 on the software device: fill rate, set-up rate and a mixed frame,
// on one thread and over tiles on several. The CPU column is the whole process's, all threads summed.
#include <benchmark/benchmark.h>
#include <d3d8.h>
#include <d3d8threads.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Times scenes drawn through a Direct3D 8 device, with the number of raster threads as the
// benchmark argument. Scene owns the device, a texture and a baseline of render states. Each
// benchmark builds one before its timed loop, so set-up cost stays out of the result. Inside the
// loop it issues draws and then calls Finish, so the time covers the pixels and not just the
// queuing of calls. The rate counters divide the known amount of work by wall time, because the
// benchmarks are registered with UseRealTime.
struct TLVertex {
  float x, y, z, rhw;
  DWORD diffuse;
  float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Scene {
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  IDirect3DTexture8* texture = nullptr;

  explicit Scene(int threads) {
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Finish locks the back buffer, and Direct3D 8 allows that only on a swap chain created with
    // this flag.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &device);
    d3d8threads::SetRasterThreads(device, threads);
    device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT lr;
    texture->LockRect(0, &lr, nullptr, 0);
    // Alpha is x ^ y, red x, green y and blue the low byte of x + y, so texel (3, 5) is
    // 0x06030508. Each row holds every alpha from 0 to 255 once, which gives blending the full
    // range. Pitch is in bytes, hence the division by 4 to step in words.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        static_cast<std::uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] =
            static_cast<std::uint32_t>(((x ^ y) & 0xFF) << 24 | x << 16 | y << 8 | ((x + y) & 0xFF));
    texture->UnlockRect(0);
    device->SetVertexShader(kFvf);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Depth off, blending on is the baseline the benchmarks start from; BM_MixedFrame changes it
    // and must put it back before its loop comes round.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The doubling makes a diffuse channel of 0x80 nearly neutral: 2 * 128 / 255 is about 1.004,
    // so the grey vertices used below leave the texel colour almost as it is.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  // The texture is unbound first so the device drops its own reference; the objects then go in
  // reverse order of creation.
  ~Scene() {
    device->SetTexture(0, nullptr);
    texture->Release();
    device->Release();
    d3d->Release();
  }
  // Draws are queued until the pixels are seen: a read-only lock makes every iteration land.
  void Finish() {
    IDirect3DSurface8* back = nullptr;
    // GetBackBuffer adds a reference, which the Release below gives back on every iteration.
    device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT lr;
    if (back->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) back->UnlockRect();
    back->Release();
  }
  // Direct3D 8 puts pixel centres at whole coordinates, so the half-pixel shift makes a quad from
  // 0 to 640 cover exactly columns 0 to 639. Texture coordinates run to 2, repeating the texture
  // twice each way. An rhwRight other than 1 bends the mapping: with 0.25, u halfway across is
  // 0.25 / 0.625 = 0.4 instead of 1.
  void Quad(float x0, float y0, float x1, float y1, DWORD color, float rhwRight = 1.0f) {
    TLVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0.5f, 1.0f, color, 0, 0},
                     {x1 - 0.5f, y0 - 0.5f, 0.5f, rhwRight, color, 2, 0},
                     {x0 - 0.5f, y1 - 0.5f, 0.5f, 1.0f, color, 0, 2},
                     {x1 - 0.5f, y1 - 0.5f, 0.5f, rhwRight, color, 2, 2}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
  }
};

// Shared body of the three fill benchmarks. Eight full-screen quads per iteration make 8 * 640 *
// 480 = 2,457,600 blended pixels, counted as 2.4576 Mpixels; changing the quad size means changing
// that formula too.
void Fill(benchmark::State& state, DWORD filter, bool perspective) {
  Scene s(static_cast<int>(state.range(0)));
  s.device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  s.device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  const int quads = 8;
  for (auto _ : state) {
    for (int i = 0; i < quads; ++i) s.Quad(0, 0, 640, 480, 0xC0808080, perspective ? 0.25f : 1.0f);
    s.Finish();
  }
  state.counters["Mpixels/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * quads * 640 * 480 / 1e6, benchmark::Counter::kIsRate);
}
void BM_FillPointBlend(benchmark::State& state) { Fill(state, D3DTEXF_POINT, false); }
void BM_FillBilinearBlend(benchmark::State& state) { Fill(state, D3DTEXF_LINEAR, false); }
void BM_FillPerspectiveBlend(benchmark::State& state) { Fill(state, D3DTEXF_POINT, true); }
BENCHMARK(BM_FillPointBlend)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBilinearBlend)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPerspectiveBlend)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The fixed seed gives the same triangles to every benchmark and thread count. Corners lie within
// 6 pixels of a random centre, so some cross the left or top edge and need clipping. The braced
// list is evaluated left to right, which keeps the order of random numbers fixed.
std::vector<TLVertex> SmallTriangles(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(0.0f, 630.0f), py(0.0f, 470.0f), d(-6.0f, 6.0f);
  std::vector<TLVertex> v;
  for (int i = 0; i < count; ++i) {
    float x = px(rng), y = py(rng);
    for (int k = 0; k < 3; ++k)
      v.push_back(
          {x + d(rng), y + d(rng), 0.5f, 1.0f, 0xFF808080, (x + d(rng)) / 640.0f, (y + d(rng)) / 480.0f});
  }
  return v;
}

void BM_SmallTriangles(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  const int count = 20000;
  auto v = SmallTriangles(count);
  for (auto _ : state) {
    s.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count, v.data(), sizeof(TLVertex));
    s.Finish();
  }
  state.counters["Mtriangles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SmallTriangles)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same triangles one draw call each, as the 2D queue sends sprites.
void BM_SmallTrianglesOneCallEach(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  const int count = 20000;
  auto v = SmallTriangles(count);
  for (auto _ : state) {
    // Same vertices and pixels as BM_SmallTriangles, so the difference between the two results is
    // the cost of 20,000 calls against one.
    for (int i = 0; i < count; ++i)
      s.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &v[3 * i], sizeof(TLVertex));
    s.Finish();
  }
  state.counters["Mtriangles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SmallTrianglesOneCallEach)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A frame of the kind the game draws: a clear, a textured background, a depth-tested perspective
// ground with fog and alpha test, 400 blended sprites, 2,000 small triangles.
void BM_MixedFrame(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  auto tris = SmallTriangles(2000);
  for (auto _ : state) {
    IDirect3DDevice8* d = s.device;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    s.Quad(0, 0, 640, 480, 0xFF808080);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHAREF, 2);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d->SetRenderState(D3DRS_FOGENABLE, TRUE);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    // The ground covers the lower half, with w growing from 1 at the left edge to 1 / 0.2 = 5 at
    // the right. Its depth of 0.5 passes against the 1.0 just cleared.
    s.Quad(0, 240, 640, 480, 0xFF808080, 0.2f);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    // The strides scatter the sprites the same way each frame: sprite 20 lands at (140, 180). The
    // remainders keep x below 600 and y below 440, so a 32-pixel sprite stays wholly on screen.
    for (int i = 0; i < 400; ++i) {
      float x = static_cast<float>((i * 37) % 600), y = static_cast<float>((i * 53) % 440);
      s.Quad(x, y, x + 32, y + 32, 0x80808080);
    }
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2000, tris.data(), sizeof(TLVertex));
    s.Finish();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixedFrame)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
