// The Direct3D object and the answers of its one adapter.
#include <SDL.h>

#include <atomic>
#include <cstring>

#include "Objects.h"
#include "d3d8seam.h"
#include "SpanKernel.h"

namespace pelmo_d3d8 {
namespace {

// Answers questions about the one adapter from a single shared AdapterConfig and creates devices
// on it. The config is built on first use from the capability table below, while its display modes
// are filled in by the first query that needs them. Queries check their arguments, take the
// adapter mutex and read the config, and format questions fall back on fixed rules where no
// override is stored. The d3d8seam functions write overrides, modes and planned failures into that
// same config, so they change what later calls answer; others of them reach into one device
// instead.
D3DCAPS8 DefaultCaps() {
  D3DCAPS8 c;
  std::memset(&c, 0, sizeof c);
  c.DeviceType = D3DDEVTYPE_HAL;
  c.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANRENDERWINDOWED | D3DCAPS2_CANMANAGERESOURCE |
            D3DCAPS2_DYNAMICTEXTURES;
  c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_TWO;
  c.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
              D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
              D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION |
              D3DDEVCAPS_PUREDEVICE;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                        D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_CLIPTLVERTS |
                        D3DPMISCCAPS_BLENDOP;
  c.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_MIPMAPLODBIAS;
  c.ZCmpCaps = c.AlphaCmpCaps = 0xFF;
  c.SrcBlendCaps = c.DestBlendCaps = 0x3FF;
  c.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
  // POW2 makes D3DXCheckTextureRequirements round sizes up to a power of two whenever a device
  // reports these caps.
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                  D3DPTEXTURECAPS_ALPHAPALETTE | D3DPTEXTURECAPS_NONPOW2CONDITIONAL | D3DPTEXTURECAPS_MIPMAP;
  c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                        D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP;
  c.MaxTextureWidth = c.MaxTextureHeight = 1024;
  c.MaxTextureRepeat = 8192;
  c.MaxTextureAspectRatio = 1024;
  c.MaxAnisotropy = 1;
  c.MaxVertexW = 1.0e10f;
  c.GuardBandLeft = c.GuardBandTop = -8192.0f;
  c.GuardBandRight = c.GuardBandBottom = 8192.0f;
  c.FVFCaps = 8;
  c.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                    D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                    D3DTEXOPCAPS_ADD;
  c.MaxTextureBlendStages = 8;
  c.MaxSimultaneousTextures = 1;
  c.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS;
  c.MaxActiveLights = 8;
  c.MaxPointSize = 1.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxVertexIndex = 0xFFFFF;
  c.MaxStreams = 16;
  c.MaxStreamStride = 255;
  // Version 1.1 goes with the 96 constants on the next line, the size of the constant file in
  // VsTokens.h; pixel shader version 0.0 means there are none.
  c.VertexShaderVersion = D3DVS_VERSION(1, 1);
  c.MaxVertexShaderConst = 96;
  c.PixelShaderVersion = D3DPS_VERSION(0, 0);
  return c;
}

// Works on the config it is given and must not call Adapter() itself, because Adapter() runs it
// while its own static is still being initialized.
void ResetConfig(AdapterConfig& a) {
  a = AdapterConfig();
  a.caps = DefaultCaps();
  a.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
}

// Picks by bits per pixel alone, not by channel order. A 16-bit mode becomes R5G6B5, a 15-bit one
// X1R5G5B5, and the 24- and 32-bit modes both become X8R8G8B8.
D3DFORMAT FromSdl(Uint32 f) {
  switch (SDL_BITSPERPIXEL(f)) {
    case 16:
      return D3DFMT_R5G6B5;
    case 15:
      return D3DFMT_X1R5G5B5;
    default:
      return D3DFMT_X8R8G8B8;
  }
}

bool IsDisplayFormat(D3DFORMAT f) {
  return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5;
}

}  // namespace

// Guards the shared config. It is not recursive, and Injected() takes it too, so a method must
// call Injected() before it locks this mutex or the thread blocks on itself.
std::mutex& AdapterMutex() {
  static std::mutex m;
  return m;
}

AdapterConfig& Adapter() {
  // Built once, under the language's thread-safe static initialization, and never deleted, so the
  // reference stays valid even for code that runs in static destructors at exit.
  static AdapterConfig* config = [] {
    auto* c = new AdapterConfig;
    ResetConfig(*c);
    return c;
  }();
  return *config;
}

bool IsDepthFormat(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D16:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
      return true;
    default:
      return false;
  }
}

// Fills the mode list at most once per configuration. The caller must hold AdapterMutex(), since
// this writes the config without locking.
void EnsureModes() {
  AdapterConfig& a = Adapter();
  if (a.modesSet) return;
  // Set before the lists are built, so the work is not repeated whichever source the modes come
  // from. SetDisplayModes sets it as well, which keeps a list given there from being added to.
  a.modesSet = true;
  // Modes of the real display when SDL has one; the dummy driver of tests has none worth listing.
  bool fromSdl = false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals stay the program's own
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "dummy") != 0 && SDL_GetNumVideoDisplays() > 0) {
      int n = SDL_GetNumDisplayModes(0);
      for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        // A mode SDL cannot describe is left out, so indices in the finished list need not match
        // SDL's.
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        D3DDISPLAYMODE d{static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate),
                         FromSdl(m.format)};
        a.modes.push_back(d);
        // The rasterizer renders 16-bit targets as well; offer each size in R5G6B5 too.
        if (d.Format == D3DFMT_X8R8G8B8) a.modes.push_back({d.Width, d.Height, d.RefreshRate, D3DFMT_R5G6B5});
      }
      SDL_DisplayMode desk;
      if (SDL_GetDesktopDisplayMode(0, &desk) == 0)
        a.desktop = {static_cast<UINT>(desk.w), static_cast<UINT>(desk.h),
                     static_cast<UINT>(desk.refresh_rate), FromSdl(desk.format)};
      // A display that lists no usable mode still gets the built-in list below, though the desktop
      // mode read from it is kept.
      fromSdl = !a.modes.empty();
    }
    // Pairs with the successful init above. SDL counts subsystem inits, so video that another part
    // of the program has started stays up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (!fromSdl) {
    // Five sizes, three rates and two formats give 30 modes. The format varies slowest: index 0 is
    // 640x480 at 60 Hz in R5G6B5, and index 15 is the same mode in X8R8G8B8.
    static const UINT sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}};
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
      for (auto& s : sizes)
        for (UINT r : {60u, 75u, 85u}) a.modes.push_back({s[0], s[1], r, f});
  }
}

namespace {
// Kept equal to the number of entries in the failures map: it goes up only for a new name, down
// when an entry is used up, and to zero on a reset.
std::atomic<int> g_failureCount{0};  // lets every call skip the lock while no failure is set
}

// Returns the planned result for this call of the named method, or S_OK when none is due. With
// skip 2 and times 1, the first two calls pass, the third gets the result, and the fourth passes
// again because the entry is gone.
HRESULT Injected(const char* method) {
  // Relaxed order is enough because this is only a hint to skip the lock; the map itself is read
  // under the mutex.
  if (g_failureCount.load(std::memory_order_relaxed) == 0) return S_OK;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  auto& f = Adapter().failures;
  auto it = f.find(method);
  if (it == f.end()) return S_OK;
  if (it->second.skip > 0) {
    --it->second.skip;
    return S_OK;
  }
  // Copied out first, since the erase below destroys the entry that holds it.
  HRESULT hr = it->second.result;
  if (--it->second.times <= 0) {
    f.erase(it);
    --g_failureCount;
  }
  return hr;
}

// The fixed rules, without regard to overrides. The adapter format is checked first, so nothing is
// available on a display format outside the three known ones.
HRESULT FormatAnswer(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT f) {
  if (!IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
  if (usage & D3DUSAGE_DEPTHSTENCIL) {
    // IsDepthFormat also accepts D15S1, so it has to be excluded by name here. Depth formats are
    // offered as surfaces only, not as textures.
    return (type == D3DRTYPE_SURFACE && IsDepthFormat(f) && f != D3DFMT_D15S1) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  const bool renderTarget = usage & D3DUSAGE_RENDERTARGET;
  switch (f) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return D3D_OK;
    case D3DFMT_P8:
      // Palettized data can be sampled but not drawn to: P8 is accepted for a plain texture and
      // refused for a render target or any other resource type.
      return (!renderTarget && type == D3DRTYPE_TEXTURE) ? D3D_OK : D3DERR_NOTAVAILABLE;
    default:
      return D3DERR_NOTAVAILABLE;
  }
}

// ---- the Direct3D object ---------------------------------------------------------------------

UINT Direct3D::GetAdapterModeCount(UINT adapter) {
  if (adapter != 0) return 0;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  EnsureModes();
  return static_cast<UINT>(Adapter().modes.size());
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* pMode) {
  // Only failure codes end the call. A planned result that is a success code is used up but lets
  // the method go on. The check comes before the argument tests, so an invalid call uses up a
  // planned failure too.
  if (HRESULT hr = Injected("EnumAdapterModes"); FAILED(hr)) return hr;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  EnsureModes();
  if (adapter != 0 || !pMode || mode >= Adapter().modes.size()) return D3DERR_INVALIDCALL;
  *pMode = Adapter().modes[mode];
  return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* pMode) {
  if (HRESULT hr = Injected("GetAdapterDisplayMode"); FAILED(hr)) return hr;
  if (adapter != 0 || !pMode) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  EnsureModes();
  *pMode = Adapter().desktop;
  return D3D_OK;
}

// Judges the back buffer as a render-target surface, so A8R8G8B8 passes and P8 does not. It asks
// FormatAnswer directly, so answers stored by SetFormatAnswer have no effect here, and the
// windowed flag is ignored.
HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, BOOL) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  if (!IsDisplayFormat(display)) return D3DERR_NOTAVAILABLE;
  return FormatAnswer(display, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, back);
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                    D3DRESOURCETYPE rtype, D3DFORMAT format) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  {
    std::lock_guard<std::mutex> lock(AdapterMutex());
    auto& answers = Adapter().formatAnswers;
    // The key must match exactly, usage bits included: an answer stored for usage 0 is not found
    // by a query with D3DUSAGE_RENDERTARGET.
    auto it = answers.find({usage, static_cast<DWORD>(rtype), static_cast<DWORD>(format)});
    // An override replaces the verdict on the format but not the demand for a valid display
    // format.
    if (it != answers.end()) return IsDisplayFormat(adapterFormat) ? it->second : D3DERR_NOTAVAILABLE;
  }
  return FormatAnswer(adapterFormat, usage, rtype, format);
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                             D3DMULTISAMPLE_TYPE ms) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  // Accepts no multisampling, or 2 up to the configured maximum with 16 as the ceiling. With a
  // maximum of 4, types 2, 3 and 4 pass while 1 and 5 are refused.
  if (ms == D3DMULTISAMPLE_NONE || (ms >= 2 && ms <= Adapter().maxMultiSample && ms <= 16)) return D3D_OK;
  return D3DERR_NOTAVAILABLE;
}

// Only the depth format decides; the adapter and render-target formats are ignored. A stored
// answer wins over the general rule, in either direction.
HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                         D3DFORMAT depth) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  auto& m = Adapter().depthMatch;
  auto it = m.find(depth);
  if (it != m.end()) return it->second;
  return IsDepthFormat(depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* pCaps) {
  if (HRESULT hr = Injected("GetDeviceCaps"); FAILED(hr)) return hr;
  if (adapter != 0 || type != D3DDEVTYPE_HAL || !pCaps) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  *pCaps = Adapter().caps;
  return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behavior,
                               D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** ppDevice) {
  if (!ppDevice) return D3DERR_INVALIDCALL;
  *ppDevice = nullptr;
  if (adapter != 0 || type != D3DDEVTYPE_HAL || !pp) return D3DERR_INVALIDCALL;
  UINT maxBack;
  {
    std::lock_guard<std::mutex> lock(AdapterMutex());
    // Copied inside a short scope so that the mutex is free again when Injected() locks it further
    // down.
    maxBack = Adapter().maxBackBuffers;
  }
  // As Direct3D does, a refused back-buffer count is lowered in the caller's parameters.
  if (pp->BackBufferCount > maxBack) {
    // With a maximum of 3, a request for 5 fails but leaves 3 in the structure, so a caller that
    // retries with it gets past this test. No planned failure is used up by such a refusal.
    pp->BackBufferCount = maxBack;
    return D3DERR_INVALIDCALL;
  }
  if (HRESULT hr = Injected("CreateDevice"); FAILED(hr)) return hr;
  // Exactly one of the three vertex-processing flags must be set. None, or two together, matches
  // no comparison below and is refused.
  const int vp = behavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                             D3DCREATE_MIXED_VERTEXPROCESSING);
  if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && vp != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      vp != D3DCREATE_MIXED_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  auto* device = new Device(this, focus, behavior, *pp);
  if (HRESULT hr = device->Init(); FAILED(hr)) {
    // Drops the only reference held here. The caller's pointer is still null, as set at the top.
    device->Release();
    return hr;
  }
  // A count of zero is a request for one buffer, and the caller's structure is told so only once
  // the device exists.
  if (pp->BackBufferCount == 0) pp->BackBufferCount = 1;
  *ppDevice = device;
  return D3D_OK;
}

}  // namespace pelmo_d3d8

using namespace pelmo_d3d8;

const IID IID_IDirect3D8 = {0x1dd9e8da, 0x1c77, 0x4d40, {0xb0, 0xcf, 0x98, 0xfe, 0xfd, 0xff, 0x95, 0x12}};
const IID IID_IDirect3DDevice8 = {
    0x7385e5df, 0x8fe8, 0x41d5, {0x86, 0xb6, 0xd7, 0xb4, 0x85, 0x47, 0xb6, 0xcf}};
const IID IID_IDirect3DResource8 = {
    0x1b36bb7b, 0x9b7, 0x410a, {0xb4, 0x45, 0x7d, 0x14, 0x30, 0xd7, 0xb3, 0x3f}};
const IID IID_IDirect3DBaseTexture8 = {
    0xb4211cfa, 0x51b9, 0x4a9f, {0xab, 0x78, 0xdb, 0x99, 0xb2, 0xbb, 0x67, 0x8e}};
const IID IID_IDirect3DTexture8 = {
    0xe4cdd575, 0x2866, 0x4f01, {0xb1, 0x2e, 0x7e, 0xec, 0xe1, 0xec, 0x93, 0x58}};
const IID IID_IDirect3DSurface8 = {
    0xb96eebca, 0xb326, 0x4ea5, {0x88, 0x2f, 0x2f, 0xf5, 0xba, 0xe0, 0x21, 0xdd}};
const IID IID_IDirect3DVertexBuffer8 = {
    0x8aeeeac7, 0x05f9, 0x44d4, {0xb5, 0x91, 0x00, 0x0b, 0x0d, 0xf1, 0xcb, 0x95}};

// The version is tested before any planned failure, so a mismatch does not use one up. The caller
// owns the returned object.
IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (FAILED(Injected("Direct3DCreate8"))) return nullptr;
  return new Direct3D;
}

namespace d3d8seam {

// Overwrites the config in place, so references from Adapter() and Caps() stay valid but show the
// defaults. The counter has to be cleared together with the map of failures it counts.
void ResetAdapter() {
  std::lock_guard<std::mutex> lock(AdapterMutex());
  ResetConfig(Adapter());
  g_failureCount = 0;
}
// Hands out the live structure, not a copy: an edit shows in the next Direct3D::GetDeviceCaps and
// lasts until ResetAdapter.
D3DCAPS8& Caps() { return Adapter().caps; }
// Replaces the whole list and stops EnsureModes from adding to it. An empty list stays empty, so
// the mode count is then 0.
void SetDisplayModes(const std::vector<D3DDISPLAYMODE>& modes, const D3DDISPLAYMODE& desktop) {
  std::lock_guard<std::mutex> lock(AdapterMutex());
  Adapter().modes = modes;
  Adapter().desktop = desktop;
  Adapter().modesSet = true;
}
void SetFormatAnswer(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format, HRESULT answer) {
  std::lock_guard<std::mutex> lock(AdapterMutex());
  Adapter().formatAnswers[{usage, static_cast<DWORD>(type), static_cast<DWORD>(format)}] = answer;
}
void SetDepthStencilMatch(D3DFORMAT depthFormat, HRESULT answer) {
  std::lock_guard<std::mutex> lock(AdapterMutex());
  Adapter().depthMatch[depthFormat] = answer;
}
void SetMaxMultiSample(D3DMULTISAMPLE_TYPE type) {
  std::lock_guard<std::mutex> lock(AdapterMutex());
  Adapter().maxMultiSample = type;
}
void SetMaxBackBufferCount(UINT count) {
  std::lock_guard<std::mutex> lock(AdapterMutex());
  Adapter().maxBackBuffers = count;
}
void FailCall(const char* method, HRESULT result, int skip, int times) {
  // Injected() returns the result before it counts down, so an entry stored with zero times would
  // still fail one call.
  if (times <= 0) return;
  std::lock_guard<std::mutex> lock(AdapterMutex());
  // A name already present is replaced by the branch below without raising the counter, because
  // its entry is erased, and counted down, only once.
  if (Adapter().failures.emplace(method, AdapterConfig::Failure{result, skip, times}).second)
    ++g_failureCount;
  else
    Adapter().failures[method] = {result, skip, times};
}
void LoseDevice(IDirect3DDevice8* device, int lostAnswers) {
  if (Device* d = AsDevice(device)) d->lostAnswers = lostAnswers;
}
void EnableCallLog(IDirect3DDevice8* device, bool enable) {
  if (Device* d = AsDevice(device)) d->logging = enable;
}
// Swapping with an empty vector leaves the device's log empty, so each entry is handed out once.
// Without a device the result is empty.
std::vector<std::string> TakeCallLog(IDirect3DDevice8* device) {
  std::vector<std::string> out;
  if (Device* d = AsDevice(device)) out.swap(d->log);
  return out;
}
void DrawInOrder(IDirect3DDevice8* device, bool inOrder) {
  if (Device* d = AsDevice(device)) {
    std::lock_guard<std::recursive_mutex> guard(d->mutex);
    d->raster.SetInOrder(inOrder);
  }
}
void RebuildStateEveryDraw(IDirect3DDevice8* device, bool always) {
  if (Device* d = AsDevice(device)) {
    std::lock_guard<std::recursive_mutex> guard(d->mutex);
    d->rebuildStateEveryDraw = always;
  }
}
void WorkerForEveryTile(IDirect3DDevice8* device, bool every) {
  if (Device* d = AsDevice(device)) {
    std::lock_guard<std::recursive_mutex> guard(d->mutex);
    d->raster.SetWorkerForEveryTile(every);
  }
}
void DrawEverything(IDirect3DDevice8* device, bool every) {
  if (Device* d = AsDevice(device)) {
    std::lock_guard<std::recursive_mutex> guard(d->mutex);
    d->raster.SetDrawEverything(every);
  }
}
void SetPixelPath(IDirect3DDevice8* device, PixelPath path) {
  if (Device* d = AsDevice(device)) {
    std::lock_guard<std::recursive_mutex> guard(d->mutex);
    // The cast carries the number across two separate enums, so both must list their values in the
    // same order.
    d->raster.SetPixelPath(static_cast<pelmo_d3d8::PixelPath>(path));
  }
}
void RecordFrame(IDirect3DDevice8* device, const std::string& path) {
  if (Device* d = AsDevice(device)) {
    std::lock_guard<std::recursive_mutex> guard(d->mutex);
    // The same path keeps the existing recorder; another path replaces it, which destroys the old
    // one.
    if (!d->recorder || d->recorder->Path() != path)
      d->recorder = std::make_unique<pelmo_d3d8::RasterRecorder>(path);
    // The rasterizer gets a raw pointer while the device keeps ownership, so this must follow each
    // replacement, or the pointer would be left dangling.
    d->raster.SetRecorder(d->recorder.get());
  }
}
// The qualification matters: an unqualified name would find this function first and recurse
// without end.
bool CpuHasAvx2() { return pelmo_d3d8::CpuHasAvx2(); }
bool CpuHasAvx512() { return pelmo_d3d8::CpuHasAvx512(); }
unsigned long long FusedPixels(IDirect3DDevice8* device) {
  Device* d = AsDevice(device);
  return d ? d->raster.fusedPixelsDrawn() : 0;
}
unsigned long long DrawnPixels(IDirect3DDevice8* device) {
  Device* d = AsDevice(device);
  return d ? d->raster.pixelsDrawn() : 0;
}
// Reads an atomic counter without taking the device's mutex; a pointer that yields no device gives
// 0.
unsigned long long PresentCount(IDirect3DDevice8* device) {
  Device* d = AsDevice(device);
  return d ? d->presents.load() : 0;
}
int DefaultPoolCount(IDirect3DDevice8* device) {
  Device* d = AsDevice(device);
  return d ? d->defaultPoolCount.load() : 0;
}

}  // namespace d3d8seam
