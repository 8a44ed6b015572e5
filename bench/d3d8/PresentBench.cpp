// The cost of presenting a 640 x 480 frame into the window: the one copy into the window's frame
// (through the gamma ramp or not) and SDL's showing of it, 1:1 windowed and scaled full screen;
// and a simple game-like frame with and without its Present. SDL's dummy video driver (unless the
// runner chose another) gives the software renderer without a display.
#include <benchmark/benchmark.h>
#include <d3d8.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>

namespace {

const bool g_bHeadless = (setenv("SDL_VIDEODRIVER", "dummy", 0), true);

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct TLVertex {
  float x, y, z, rhw;
  DWORD diffuse;
};

// kind 0: windowed 640 x 480, linear ramp (a plain copy); 1: windowed with the game's gamma of 1.4
// (every pixel through the ramp); 2: full screen on a 1280 x 720 desktop (scaled to 960 x 720).
struct PresentScene {
  HWND window = nullptr;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;

  explicit PresentScene(int kind) {
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "PresentBench";
    RegisterClassExA(&wc);
    const bool full = kind == 2;
    window = CreateWindowExA(0, "PresentBench", "bench", full ? WS_POPUP : WS_OVERLAPPEDWINDOW, 0, 0,
                             full ? 1280 : 640, full ? 720 : 480, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = full ? FALSE : TRUE;
    pp.BackBufferWidth = full ? 640 : 0;
    pp.BackBufferHeight = full ? 480 : 0;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x44, &pp, &device);
    if (kind == 1) {
      D3DGAMMARAMP ramp;
      for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] =
            static_cast<WORD>(std::pow(i / 255.0, 1.0 / 1.4) * 65535.0);
      device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    }
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  ~PresentScene() {
    if (device) device->Release();
    if (d3d) d3d->Release();
    DestroyWindow(window);
    UnregisterClassA("PresentBench", nullptr);
  }
  void Quad(float x0, float y0, float x1, float y1, DWORD color) {
    const TLVertex v[4] = {{x0, y0, 0.5f, 1, color},
                           {x1, y0, 0.5f, 1, color},
                           {x0, y1, 0.5f, 1, color},
                           {x1, y1, 0.5f, 1, color}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
  }
  // A clear, a full-screen background and 400 blended sprites.
  void DrawFrame() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Quad(0, 0, 640, 480, 0xFF406080);
    for (int i = 0; i < 400; ++i) {
      float x = static_cast<float>((i * 37) % 600), y = static_cast<float>((i * 53) % 440);
      Quad(x, y, x + 32, y + 32, 0x80C08040);
    }
  }
};

void BM_Present(benchmark::State& state) {
  PresentScene s(static_cast<int>(state.range(0)));
  s.DrawFrame();
  for (auto _ : state) s.device->Present(nullptr, nullptr, nullptr, nullptr);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Present)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Argument 0: the frame alone; 1: the frame and its Present (windowed, gamma 1.4, as the game runs).
void BM_FramePresented(benchmark::State& state) {
  PresentScene s(1);
  for (auto _ : state) {
    s.DrawFrame();
    if (state.range(0)) s.device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramePresented)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
