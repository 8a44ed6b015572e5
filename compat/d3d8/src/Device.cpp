// The device: creation, states, resources, clears, copies and presentation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Objects.h"
#include "win32/present.h"
#include "win32/window.h"

namespace pelmo_d3d8 {

namespace {
// Holds one Direct3D 8 device's state and carries out the calls that change it. Creation and Reset
// both build the back buffer and then load the default states; later calls store values, bind
// counted objects and clear stateBuilt_, which makes the next draw rebuild its raster state. Draws
// and clears are queued in raster, so work that reads, replaces or copies surfaces flushes that
// queue first. Present sends the back buffer to a window, while lostAnswers decides whether the
// device counts as lost. A recursive mutex guards the shared state because public methods can call
// one another.
constexpr UINT kPaletteCount = 16384;

// Lists the formats accepted for a back buffer. BuildSwapChain turns away a format outside this
// list before it allocates anything.
bool IsColorTargetFormat(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return true;
    default:
      return false;
  }
}
// A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. Zero is
// tested first because it would pass the bit test.
bool IsPow2(UINT v) { return v && !(v & (v - 1)); }
}  // namespace

// The cast is unchecked, so the pointer must belong to a Device from this library.
Device* AsDevice(IDirect3DDevice8* d) { return static_cast<Device*>(d); }

Device::Device(Direct3D* d3d, HWND focus, DWORD behavior, const D3DPRESENT_PARAMETERS& pp)
    : ComObject(&IID_IDirect3DDevice8), d3d_(d3d), focus_(focus), behavior_(behavior), pp_(pp) {
  // The device keeps its parent alive through this reference, which the destructor gives back as
  // its last step.
  d3d_->AddRef();
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads 0..255 evenly over 0..65535, so the first ramp is the identity:
    // 128 becomes 32896 and 255 becomes 65535.
    WORD v = static_cast<WORD>(i * 257);
    gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = v;
  }
  // screenRamp_ is derived from gamma_, so the two have to be updated together, here and in
  // SetGammaRamp.
  screenRamp_.Set(gamma_);
}

Device::~Device() {
  raster.Flush();  // queued draws still point at the targets and textures released below
  // Bound textures and streams carry a reference each, and the two targets carry one on top of the
  // swap chain's own. All of these must be released, or the surfaces would outlive their owner.
  DropBindings();
  if (renderTarget_) renderTarget_->Release();
  if (depthStencil_) depthStencil_->Release();
  renderTarget_ = depthStencil_ = nullptr;
  ReleaseSwapChain();
  // Shader programs belong to the backend that made them, so they are handed back to it and not
  // deleted here.
  for (auto& s : shaders_)
    if (auto* b = d3d8shader::GetBackend()) b->Destroy(s.second);
  // The map is emptied into a local under the lock and the callbacks run after it is released, so
  // a callback that reaches Adopt or Disown can neither deadlock nor disturb the iteration.
  std::unordered_map<const void*, std::function<void()>> children;
  {
    std::lock_guard<std::mutex> lock(childMutex_);
    children.swap(children_);
  }
  // Objects the application still holds lose their device pointer here, so they cannot reach a
  // device that no longer exists.
  for (auto& c : children) c.second();
  d3d_->Release();
}

// Registers a callback that the destructor runs if the child is still registered by then. Adopting
// the same pointer again replaces its callback. It uses childMutex_, not the main device mutex.
void Device::Adopt(const void* child, std::function<void()> orphan) {
  std::lock_guard<std::mutex> lock(childMutex_);
  children_[child] = std::move(orphan);
}

// A child that dies before the device has to be removed here, because its callback would otherwise
// write through a dangling pointer. Removing an unknown child does nothing.
void Device::Disown(const void* child) {
  std::lock_guard<std::mutex> lock(childMutex_);
  children_.erase(child);
}

// A failed build returns before the default states are loaded. The members it did not reach stay
// as they were, and the destructor tests the surface pointers for null.
HRESULT Device::Init() {
  if (HRESULT hr = BuildSwapChain(); FAILED(hr)) return hr;
  SetDefaultStates();
  return D3D_OK;
}

// Completes pp_ in place, checks it and only then creates surfaces, so a refused request allocates
// nothing. The filled-in size, format and count stay in pp_, where later calls read them. An
// existing swap chain must be released beforehand, since the surface pointers are simply
// overwritten.
HRESULT Device::BuildSwapChain() {
  D3DPRESENT_PARAMETERS& p = pp_;
  if (p.Windowed && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0)) {
    // A windowed device fills the window's client area.
    RECT client{0, 0, 640, 480};
    // A minimized or missing window has no usable client area, so 640x480 stands in for it.
    if (!GetClientRect(PresentWindow(nullptr), &client) || client.right <= 0 || client.bottom <= 0)
      client = RECT{0, 0, 640, 480};
    // Width and height are filled in separately: a request of 800 by 0 keeps its 800 and takes the
    // height from the window.
    if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(client.right);
    if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(client.bottom);
  }
  // A windowed device may leave the format open and then takes the desktop's. The adapter data is
  // shared, so it is read under its own mutex, after EnsureModes. A full-screen device must name
  // its format, or the next check refuses it.
  if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed) {
    std::lock_guard<std::mutex> lock(AdapterMutex());
    EnsureModes();
    p.BackBufferFormat = Adapter().desktop.Format;
  }
  if (!IsColorTargetFormat(p.BackBufferFormat) || p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
      p.BackBufferWidth > 8192 || p.BackBufferHeight > 8192)
    return D3DERR_INVALIDCALL;
  if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat)) return D3DERR_INVALIDCALL;
  // The count is raised to at least one because GetBackBuffer compares its index with it. A single
  // surface is created whatever the count says.
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  const bool lockable = p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  // The reference from creation belongs to backBuffer_ or autoDepth_ and is dropped by
  // ReleaseSwapChain. Binding the same surface as a target below adds a second one.
  backBuffer_ = new Surface(this, nullptr, p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat,
                            D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, lockable);
  if (p.EnableAutoDepthStencil)
    autoDepth_ = new Surface(this, nullptr, p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat,
                             D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
  // The callback captures the surface pointer by value, so it does not depend on backBuffer_,
  // which is null by the time the destructor runs it.
  Adopt(backBuffer_, [s = backBuffer_] { s->device = nullptr; });
  if (autoDepth_) Adopt(autoDepth_, [s = autoDepth_] { s->device = nullptr; });
  renderTarget_ = backBuffer_;
  renderTarget_->AddRef();
  depthStencil_ = autoDepth_;
  if (depthStencil_) depthStencil_->AddRef();
  // The first viewport covers the full back buffer and the full depth range.
  viewport_ = {0, 0, p.BackBufferWidth, p.BackBufferHeight, 0.0f, 1.0f};
  // Nothing from this back buffer has reached the window yet. Until HandOver succeeds, a gamma
  // change does not redraw the window.
  shown_ = false;
  win32::PrepareFrames(PresentWindow(nullptr), static_cast<int>(p.BackBufferWidth),
                       static_cast<int>(p.BackBufferHeight));
  return D3D_OK;
}

// Drops the swap chain's own references. A surface that is also bound as a target survives until
// that reference goes too, which is why callers release the targets first.
void Device::ReleaseSwapChain() {
  if (backBuffer_) backBuffer_->Release();
  if (autoDepth_) autoDepth_->Release();
  backBuffer_ = autoDepth_ = nullptr;
}

// Reads pp_, so it must run after the presentation parameters are in place. It leaves stateBuilt_
// alone; Reset clears that flag itself.
void Device::SetDefaultStates() {
  // States not set below start at zero, which leaves alpha blending, alpha testing and fog
  // switched off.
  std::memset(rs_, 0, sizeof rs_);
  // Render states are DWORDs, so a float state is stored by its bit pattern: 1.0f becomes
  // 0x3F800000. A plain conversion would store 1, which reads back as a tiny number.
  auto f = [](float v) {
    DWORD d;
    std::memcpy(&d, &v, 4);
    return d;
  };
  // Depth testing starts enabled only if the device was asked to create a depth surface of its
  // own.
  rs_[D3DRS_ZENABLE] = pp_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs_[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs_[D3DRS_ZWRITEENABLE] = TRUE;
  rs_[D3DRS_LASTPIXEL] = TRUE;
  rs_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs_[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs_[D3DRS_FOGEND] = f(1.0f);
  rs_[D3DRS_FOGDENSITY] = f(1.0f);
  rs_[D3DRS_STENCILFAIL] = rs_[D3DRS_STENCILZFAIL] = rs_[D3DRS_STENCILPASS] = 1;
  rs_[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs_[D3DRS_STENCILMASK] = rs_[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs_[D3DRS_CLIPPING] = TRUE;
  rs_[D3DRS_LIGHTING] = TRUE;
  rs_[D3DRS_COLORVERTEX] = TRUE;
  rs_[D3DRS_LOCALVIEWER] = TRUE;
  rs_[D3DRS_DIFFUSEMATERIALSOURCE] = 1;
  rs_[D3DRS_SPECULARMATERIALSOURCE] = 2;
  rs_[D3DRS_POINTSIZE] = f(1.0f);
  rs_[D3DRS_POINTSIZE_MAX] = f(64.0f);
  rs_[D3DRS_POINTSIZE_MIN] = f(0.0f);
  rs_[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs_[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  rs_[D3DRS_COLORWRITEENABLE] = 0xF;
  rs_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  for (int s = 0; s < 8; ++s) {
    DWORD* t = tss_[s];
    // The size is taken from the array tss_[s], since sizeof t would give the size of a pointer.
    std::memset(t, 0, sizeof tss_[s]);
    // Stage 0 multiplies texture by current colour and takes its alpha from the texture. The other
    // stages start disabled.
    t[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts with the texture coordinate set of its own number.
    t[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(s);
    t[D3DTSS_ADDRESSU] = t[D3DTSS_ADDRESSV] = t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_COLORARG0] = t[D3DTSS_ALPHAARG0] = t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  // Zero is neither a shader handle nor a valid vertex format, so draws through DrawVertices are
  // refused until SetVertexShader is called.
  shader_ = 0;
}

// Each pointer is cleared as it is released, so a second call finds nothing to release. Strides
// stay, and stateBuilt_ is left to the caller.
void Device::DropBindings() {
  for (auto& t : textures_)
    if (t) t->Release(), t = nullptr;
  for (auto& s : streams_)
    if (s) s->Release(), s = nullptr;
}

void Device::Log(const char* format, ...) {
  // The test here makes logging cheap to leave in. Callers that would first look up a state name
  // test logging themselves to avoid that work.
  if (!logging) return;
  char buf[256];
  va_list ap;
  va_start(ap, format);
  // vsnprintf bounds the text, so an entry longer than 255 characters is cut short.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  log.emplace_back(buf);
}

HRESULT Device::TestCooperativeLevel() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("TestCooperativeLevel"); FAILED(hr)) return hr;
  Log("TestCooperativeLevel()");
  // lostAnswers counts how many more times the device answers that it is lost. From 2, two calls
  // return DEVICELOST, then calls return DEVICENOTRESET until Reset sets -1, which means the
  // device is usable.
  if (lostAnswers > 0) {
    --lostAnswers;
    return D3DERR_DEVICELOST;
  }
  if (lostAnswers == 0) return D3DERR_DEVICENOTRESET;
  return D3D_OK;
}

UINT Device::GetAvailableTextureMem() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("GetAvailableTextureMem()");
  // A fixed 134,217,728 bytes, which does not shrink as textures are created.
  return 128u << 20;
}

HRESULT Device::GetDirect3D(IDirect3D8** pp) {
  if (!pp) return D3DERR_INVALIDCALL;
  // The caller receives a reference of its own and must release it.
  d3d_->AddRef();
  *pp = d3d_;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* pCaps) { return d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, pCaps); }

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* m) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!m) return D3DERR_INVALIDCALL;
  // A windowed device reports the desktop mode. In full screen the mode is described by the
  // device's own presentation parameters.
  if (pp_.Windowed) return d3d_->GetAdapterDisplayMode(0, m);
  *m = {pp_.BackBufferWidth, pp_.BackBufferHeight, pp_.FullScreen_RefreshRateInHz, pp_.BackBufferFormat};
  return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!p) return D3DERR_INVALIDCALL;
  *p = {0, D3DDEVTYPE_HAL, focus_, behavior_};
  return D3D_OK;
}

// Replaces the swap chain and returns to the default states. References held by the device are
// dropped first, so that what is left in the counts belongs to the application. Vertex shaders,
// constants, palettes and the gamma ramp are kept.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("Reset()");
  if (!pp) return D3DERR_INVALIDCALL;
  if (HRESULT hr = Injected("Reset"); FAILED(hr)) return hr;
  // While lost answers remain, the reset is refused without touching any binding. At zero it may
  // proceed.
  if (lostAnswers > 0) return D3DERR_DEVICELOST;
  // Queued draws still refer to the surfaces and textures about to be released.
  raster.Flush();
  // The device lets go of what it holds; anything still alive in the default pool blocks the reset.
  DropBindings();
  stateBuilt_ = false;
  if (renderTarget_) renderTarget_->Release();
  if (depthStencil_) depthStencil_->Release();
  renderTarget_ = depthStencil_ = nullptr;
  // With the target references gone, an unshared back buffer or depth surface has exactly one
  // reference. A higher count means the application still holds it, for example from
  // GetBackBuffer.
  if (defaultPoolCount > 0 || (backBuffer_ && backBuffer_->refs > 1) ||
      (autoDepth_ && autoDepth_->refs > 1)) {
    // The refused reset leaves the old swap chain in place and binds it again, so the target is
    // valid. Textures and streams stay unbound, and a custom render target is not restored.
    renderTarget_ = backBuffer_;
    if (renderTarget_) renderTarget_->AddRef();
    depthStencil_ = autoDepth_;
    if (depthStencil_) depthStencil_->AddRef();
    return D3DERR_INVALIDCALL;
  }
  ReleaseSwapChain();
  pp_ = *pp;
  if (HRESULT hr = BuildSwapChain(); FAILED(hr)) return hr;
  // The caller's structure gets the corrected count too, since BuildSwapChain changed just the
  // device's copy.
  if (pp->BackBufferCount == 0) pp->BackBufferCount = 1;
  SetDefaultStates();
  // The device becomes usable after the new swap chain exists, and a scene left open before the
  // reset is forgotten.
  lostAnswers = -1;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("GetBackBuffer"); FAILED(hr)) return hr;
  Log("GetBackBuffer(%u)", index);
  // Any index below the count returns the same surface, because the swap chain has one back
  // buffer.
  if (!pp || index >= pp_.BackBufferCount || !backBuffer_) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *pp = backBuffer_;
  return D3D_OK;
}

void Device::SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("SetGammaRamp(%u)", flags);
  if (!ramp) return;
  // The ramp is copied, so the caller's structure need not outlive the call. A null ramp leaves
  // the current one in place.
  gamma_ = *ramp;
  screenRamp_.Set(gamma_);
  // The picture on screen changes with the ramp at once, as it does on a display.
  if (shown_ && lostAnswers < 0) HandOver(PresentWindow(nullptr));
}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (ramp) *ramp = gamma_;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND overrideWindow, const RGNDATA*) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("Present()");
  if (HRESULT hr = Injected("Present"); FAILED(hr)) return hr;
  // Zero still counts as lost, because the device then waits for Reset. A negative value alone
  // lets the frame through.
  if (lostAnswers >= 0) return D3DERR_DEVICELOST;
  HandOver(PresentWindow(overrideWindow));
  if (raster.Recording()) {
    // A recording ends with the frame. HandOver has already flushed the frame's queued work by
    // now, and the recorder is detached before it is saved.
    raster.SetRecorder(nullptr);
    recorder->Save();
  }
  // Counts accepted frames; calls refused above do not reach it.
  ++presents;
  return D3D_OK;
}

// Picks the first window that is set: the one passed to the call, the one in the presentation
// parameters, then the focus window.
HWND Device::PresentWindow(HWND overrideWindow) const {
  return overrideWindow ? overrideWindow : (pp_.hDeviceWindow ? pp_.hDeviceWindow : focus_);
}

// The back buffer goes to the window layer: one copy into the window's frame (through the gamma
// ramp when the display cannot apply it). Present and a ramp change both come here, so drawing
// that is still deferred must be finished into the back buffer before this copy.
void Device::HandOver(HWND window) {
  if (!backBuffer_) return;
  raster.Flush();
  const Surface& bb = *backBuffer_;
  // The source points straight at the back buffer's pixels and lives on this stack frame, so it is
  // valid just for the ShowFrame call below.
  ScreenSource source{
      bb.bits.data(), static_cast<int>(bb.width), static_cast<int>(bb.height), bb.pitch, bb.format,
      &screenRamp_};
  // The raw ramp goes to the window layer and the derived one travels inside source. shown_ is set
  // on success alone, so a failed hand-over does not count as a picture on screen.
  if (win32::ShowFrame(window, source.width, source.height, &gamma_.red[0], CopyToScreen, &source))
    shown_ = true;
}

HRESULT Device::CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("CreateTexture(%u, %u, %u, %u, %u, %u)", w, h, levels, usage, static_cast<unsigned>(format),
      static_cast<unsigned>(pool));
  if (!pp) return D3DERR_INVALIDCALL;
  *pp = nullptr;
  if (HRESULT hr = Injected("CreateTexture"); FAILED(hr)) return hr;
  // The limits come from the caps the parent reports, so creation agrees with what an application
  // can query.
  D3DCAPS8 caps;
  d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
  if (w == 0 || h == 0 || w > caps.MaxTextureWidth || h > caps.MaxTextureHeight) return D3DERR_INVALIDCALL;
  const bool rt = usage & D3DUSAGE_RENDERTARGET;
  // Render targets must live in the default pool.
  if (rt && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  if (pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  // Counts halvings until both sides reach one: 256x64 takes 8 steps, so a full chain has 9
  // levels. The longer side decides.
  UINT full = 1;
  for (UINT a = w, b = h; a > 1 || b > 1; a >>= 1, b >>= 1) ++full;
  // Zero asks for the full chain, and a larger request is cut to it. This comes before the
  // power-of-two test, so 100x50 with levels 0 becomes 7 levels and is refused there when that
  // limit applies; the caller has to ask for 1.
  if (levels == 0 || levels > full) levels = full;
  if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) && (!IsPow2(w) || !IsPow2(h))) {
    // Conditional support: one level only.
    if (!(caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) || levels != 1) return D3DERR_INVALIDCALL;
  }
  D3DDISPLAYMODE mode;
  d3d_->GetAdapterDisplayMode(0, &mode);
  // The format check needs the display format in use: the desktop's in a window, the back buffer's
  // in full screen.
  D3DFORMAT adapterFormat = pp_.Windowed ? mode.Format : pp_.BackBufferFormat;
  // Just the render target bit of usage takes part in the format check.
  if (FAILED(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, usage & D3DUSAGE_RENDERTARGET,
                                     D3DRTYPE_TEXTURE, format)))
    return D3DERR_INVALIDCALL;
  *pp = new Texture(this, w, h, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("CreateVertexBuffer(%u, %u, 0x%X, %u)", length, usage, fvf, static_cast<unsigned>(pool));
  if (!pp) return D3DERR_INVALIDCALL;
  *pp = nullptr;
  if (HRESULT hr = Injected("CreateVertexBuffer"); FAILED(hr)) return hr;
  // Buffers are limited to 64 MB (67,108,864 bytes), and pools beyond system memory are refused.
  if (length == 0 || length > (64u << 20) || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  *pp = new VertexBuffer(this, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT Device::CreateImageSurface(UINT w, UINT h, D3DFORMAT format, IDirect3DSurface8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!pp) return D3DERR_INVALIDCALL;
  *pp = nullptr;
  // A format for which BytesPerPixel gives 0 cannot be stored as plain rows of pixels, so it is
  // refused.
  if (w == 0 || h == 0 || w > 8192 || h > 8192 || BytesPerPixel(format) == 0) return D3DERR_INVALIDCALL;
  auto* s = new Surface(this, nullptr, w, h, format, 0, D3DPOOL_SYSTEMMEM, true);
  // The surface may outlive the device, so the destructor must be able to clear its device
  // pointer.
  Adopt(s, [s] { s->device = nullptr; });
  *pp = s;
  return D3D_OK;
}

// Copies rectangles row by row between two different surfaces of the same format, without scaling
// or conversion. Without rects the whole source is copied, and count is ignored.
HRESULT Device::CopyRects(IDirect3DSurface8* srcI, const RECT* rects, UINT count, IDirect3DSurface8* dstI,
                          const POINT* points) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("CopyRects"); FAILED(hr)) return hr;
  Log("CopyRects(%u)", count);
  auto* src = static_cast<Surface*>(srcI);
  auto* dst = static_cast<Surface*>(dstI);
  if (!src || !dst || src == dst || src->format != dst->format || src->bits.empty() || dst->bits.empty())
    return D3DERR_INVALIDCALL;
  // Draws still in the queue may write to either surface, so they must land before the pixels are
  // read or overwritten.
  raster.Flush();
  const RECT whole = {0, 0, static_cast<LONG>(src->width), static_cast<LONG>(src->height)};
  if (!rects) count = 1;
  const int bpp = BytesPerPixel(src->format);
  for (UINT i = 0; i < count; ++i) {
    const RECT& r = rects ? rects[i] : whole;
    // Without points, a rectangle keeps its own position: one starting at (16, 8) in the source
    // lands at (16, 8) in the destination.
    POINT at = points ? points[i] : POINT{r.left, r.top};
    // Empty, inverted or out-of-bounds rectangles are refused instead of clipped, because the
    // memcpy below has no bounds check of its own.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
        static_cast<UINT>(r.right) > src->width || static_cast<UINT>(r.bottom) > src->height || at.x < 0 ||
        at.y < 0 || static_cast<UINT>(at.x + (r.right - r.left)) > dst->width ||
        static_cast<UINT>(at.y + (r.bottom - r.top)) > dst->height)
      return D3DERR_INVALIDCALL;
    for (LONG y = r.top; y < r.bottom; ++y)
      std::memcpy(dst->bits.data() + static_cast<std::size_t>(at.y + y - r.top) * dst->pitch + at.x * bpp,
                  src->bits.data() + static_cast<std::size_t>(y) * src->pitch + r.left * bpp,
                  static_cast<std::size_t>(r.right - r.left) * bpp);
  }
  // The destination may be a texture level in use, so its version moves on and the next draw
  // rebuilds its state.
  ++dst->version;
  stateBuilt_ = false;
  return D3D_OK;
}

// A null target keeps the current one, but a null depth surface unbinds depth. The checks come
// before any change, so a refused call leaves both bindings as they were.
HRESULT Device::SetRenderTarget(IDirect3DSurface8* rtI, IDirect3DSurface8* zI) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetRenderTarget"); FAILED(hr)) return hr;
  Log("SetRenderTarget()");
  auto* rt = static_cast<Surface*>(rtI);
  auto* z = static_cast<Surface*>(zI);
  if (rt && (!(rt->usage & D3DUSAGE_RENDERTARGET) || rt->bits.empty())) return D3DERR_INVALIDCALL;
  // The depth surface has to cover the target that will be in force after the call, which is the
  // current one when rt is null.
  Surface* target = rt ? rt : renderTarget_;
  if (z && (!IsDepthFormat(z->format) || z->width < target->width || z->height < target->height))
    return D3DERR_INVALIDCALL;
  raster.Flush();  // queued draws land in the target they were drawn to
  if (rt) {
    // The new reference is taken before the old one is dropped, so passing the surface already
    // bound cannot destroy it on the way.
    rt->AddRef();
    renderTarget_->Release();
    renderTarget_ = rt;
  }
  if (z) z->AddRef();
  if (depthStencil_) depthStencil_->Release();
  depthStencil_ = z;
  // A new target takes a viewport of its whole size.
  viewport_ = {0, 0, renderTarget_->width, renderTarget_->height, 0.0f, 1.0f};
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!pp) return D3DERR_INVALIDCALL;
  renderTarget_->AddRef();
  *pp = renderTarget_;
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("GetDepthStencilSurface"); FAILED(hr)) return hr;
  Log("GetDepthStencilSurface()");
  if (!pp) return D3DERR_INVALIDCALL;
  *pp = depthStencil_;
  if (!depthStencil_) return D3DERR_NOTFOUND;
  depthStencil_->AddRef();
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("BeginScene"); FAILED(hr)) return hr;
  Log("BeginScene()");
  // Scenes do not nest. inScene_ checks the pairing of BeginScene and EndScene; the drawing
  // methods do not consult it.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("EndScene"); FAILED(hr)) return hr;
  Log("EndScene()");
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("Clear"); FAILED(hr)) return hr;
  Log("Clear(%u, 0x%X, 0x%08X, %g, %u)", count, flags, color, static_cast<double>(z), stencil);
  // Asking for depth or stencil without a depth surface fails the whole call, including any colour
  // clear asked for with it.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
  if (count && !rects) return D3DERR_INVALIDCALL;
  // Every rectangle is clipped to the viewport. The clear is queued in order with the draws.
  const LONG vx0 = static_cast<LONG>(viewport_.X), vy0 = static_cast<LONG>(viewport_.Y);
  const LONG vx1 = vx0 + static_cast<LONG>(viewport_.Width), vy1 = vy0 + static_cast<LONG>(viewport_.Height);
  const D3DRECT whole = {vx0, vy0, vx1, vy1};
  const UINT n = count ? count : 1;
  const float zc = std::clamp(z, 0.0f, 1.0f);
  Surface& ct = *renderTarget_;
  std::uint8_t px[4] = {};
  // The colour is converted to the target's pixel format once, before the rectangles are handled.
  PackPixel(ct.format, color, px);
  const ColorTarget colorTarget = ct.AsColorTarget();
  DepthTarget depthTarget;
  if (flags & D3DCLEAR_ZBUFFER) depthTarget = depthStencil_->AsDepthTarget();
  for (UINT i = 0; i < n; ++i) {
    const D3DRECT& r = count ? rects[i] : whole;
    LONG x0 = std::max(r.x1, vx0), y0 = std::max(r.y1, vy0);
    // The right and bottom edges are also limited by the target's size. With a 640-wide viewport
    // and target, a rectangle from 600 to 700 clears 600 to 640.
    LONG x1 = std::min({r.x2, vx1, static_cast<LONG>(ct.width)}),
         y1 = std::min({r.y2, vy1, static_cast<LONG>(ct.height)});
    x0 = std::max<LONG>(x0, 0);
    y0 = std::max<LONG>(y0, 0);
    // A rectangle wholly outside leaves nothing to clear and is skipped without failing the call.
    if (x0 >= x1 || y0 >= y1) continue;
    raster.Clear((flags & D3DCLEAR_TARGET) ? &colorTarget : nullptr, px,
                 (flags & D3DCLEAR_ZBUFFER) ? &depthTarget : nullptr, zc, static_cast<int>(x0),
                 static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
  }
  if (flags & D3DCLEAR_TARGET) ++ct.version, stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* vp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetViewport"); FAILED(hr)) return hr;
  if (!vp) return D3DERR_INVALIDCALL;
  Log("SetViewport(%u, %u, %u, %u)", vp->X, vp->Y, vp->Width, vp->Height);
  // The sums are 64-bit because X = 0xFFFFFFFF with Width = 2 would wrap to 1 and pass. The depth
  // tests are written as negated comparisons so that NaN is refused as well.
  if (static_cast<std::uint64_t>(vp->X) + vp->Width > renderTarget_->width ||
      static_cast<std::uint64_t>(vp->Y) + vp->Height > renderTarget_->height || !(vp->MinZ >= 0.0f) ||
      !(vp->MaxZ <= 1.0f) || vp->MinZ > vp->MaxZ)
    return D3DERR_INVALIDCALL;
  viewport_ = *vp;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* vp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!vp) return D3DERR_INVALIDCALL;
  *vp = viewport_;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetRenderState"); FAILED(hr)) return hr;
  if (logging) Log("SetRenderState(%s, %u)", RenderStateName(state), value);
  // The cast to an unsigned type turns a negative state into a huge one, so one comparison guards
  // both ends of the array.
  if (static_cast<DWORD>(state) >= D3DRS_MAX_STATE) return D3DERR_INVALIDCALL;
  rs_[state] = value;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!value || static_cast<DWORD>(state) >= D3DRS_MAX_STATE) return D3DERR_INVALIDCALL;
  *value = rs_[state];
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** pp) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!pp || stage >= 8) return D3DERR_INVALIDCALL;
  *pp = textures_[stage];
  // The caller gets its own reference when a texture is bound. An empty stage succeeds with null.
  if (*pp) (*pp)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* t) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetTexture"); FAILED(hr)) return hr;
  Log("SetTexture(%u, %s)", stage, t ? "texture" : "NULL");
  if (stage >= 8) return D3DERR_INVALIDCALL;
  // AddRef comes before Release, so setting the same texture again cannot free it. Null unbinds
  // the stage.
  if (t) t->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = t;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!value || stage >= 8 || static_cast<DWORD>(type) >= D3DTSS_MAX_STATE) return D3DERR_INVALIDCALL;
  *value = tss_[stage][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetTextureStageState"); FAILED(hr)) return hr;
  if (logging) Log("SetTextureStageState(%u, %s, %u)", stage, TextureStageStateName(type), value);
  if (stage >= 8 || static_cast<DWORD>(type) >= D3DTSS_MAX_STATE) return D3DERR_INVALIDCALL;
  tss_[stage][type] = value;
  stateBuilt_ = false;
  return D3D_OK;
}

// Returns null both for a number past the end of the list and for a gap that was never filled.
const Palette* Device::FindPalette(UINT number) const {
  return number < palettes_.size() ? palettes_[number].get() : nullptr;
}

HRESULT Device::SetPaletteEntries(UINT number, const PALETTEENTRY* entries) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("SetPaletteEntries(%u)", number);
  if (HRESULT hr = Injected("SetPaletteEntries"); FAILED(hr)) return hr;
  if (!entries || number >= kPaletteCount) return D3DERR_INVALIDCALL;
  // The list grows to the highest number used, leaving null gaps. Palettes are allocated one by
  // one, so growing the list does not move existing ones, and pointers from FindPalette stay
  // valid.
  if (number >= palettes_.size()) palettes_.resize(number + 1);
  if (!palettes_[number]) palettes_[number] = std::make_unique<Palette>();
  // The caller's array must hold 256 entries, since its size cannot be checked.
  std::memcpy(palettes_[number]->entries.data(), entries, sizeof(PALETTEENTRY) * 256);
  // The new version number marks the contents as changed even though the palette's address stays
  // the same.
  ++palettes_[number]->version;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetPaletteEntries(UINT number, PALETTEENTRY* entries) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  const Palette* p = FindPalette(number);
  if (!entries || !p) return D3DERR_INVALIDCALL;
  std::memcpy(entries, p->entries.data(), sizeof(PALETTEENTRY) * 256);
  return D3D_OK;
}

HRESULT Device::SetCurrentTexturePalette(UINT number) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetCurrentTexturePalette"); FAILED(hr)) return hr;
  Log("SetCurrentTexturePalette(%u)", number);
  // A palette has to be filled by SetPaletteEntries before it can be made current.
  if (!FindPalette(number)) return D3DERR_INVALIDCALL;
  currentPalette_ = number;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetCurrentTexturePalette(UINT* number) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!number) return D3DERR_INVALIDCALL;
  *number = currentPalette_;
  return D3D_OK;
}

HRESULT Device::CreateVertexShader(const DWORD* decl, const DWORD* function, DWORD* handle, DWORD usage) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("CreateVertexShader"); FAILED(hr)) return hr;
  Log("CreateVertexShader(%u)", usage);
  if (!decl || !handle) return D3DERR_INVALIDCALL;
  d3d8shader::Backend* backend = d3d8shader::GetBackend();
  if (!backend) return D3DERR_INVALIDCALL;
  // Preset to a failure, and checked again below, so a backend that returns no program without a
  // failing code still reports an error.
  HRESULT hr = D3DERR_INVALIDCALL;
  void* program = backend->Create(decl, function, &hr);
  if (!program) return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
  // Shader handles are odd, so they never look like a flexible vertex format.
  DWORD h = (nextShader_++ << 1) | 1;
  shaders_[h] = program;
  *handle = h;
  return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetVertexShader"); FAILED(hr)) return hr;
  Log("SetVertexShader(0x%X)", handle);
  // An odd value must be a live shader handle. An even one is taken as a vertex format without
  // checking; Layout judges it when something is drawn.
  if ((handle & 1) && !shaders_.count(handle)) return D3DERR_INVALIDCALL;
  shader_ = handle;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = shader_;
  return D3D_OK;
}

HRESULT Device::DeleteVertexShader(DWORD handle) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  Log("DeleteVertexShader(0x%X)", handle);
  auto it = shaders_.find(handle);
  if (it == shaders_.end()) return D3DERR_INVALIDCALL;
  if (auto* b = d3d8shader::GetBackend()) b->Destroy(it->second);
  shaders_.erase(it);
  // Deleting the bound shader unbinds it, so shader_ never keeps a handle that is missing from
  // shaders_.
  if (shader_ == handle) shader_ = 0;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetVertexShaderConstant"); FAILED(hr)) return hr;
  Log("SetVertexShaderConstant(%u, %u)", reg, count);
  // Testing reg first keeps 96 - reg from wrapping below zero. Starting at 90, a count of 6 fits
  // and 7 is refused.
  if (!data || reg > 96 || count > 96 - reg) return D3DERR_INVALIDCALL;
  // One constant register is four floats, or 16 bytes.
  std::memcpy(constants_[reg], data, static_cast<std::size_t>(count) * 16);
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetVertexShaderConstant(DWORD reg, void* data, DWORD count) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!data || reg > 96 || count > 96 - reg) return D3DERR_INVALIDCALL;
  std::memcpy(data, constants_[reg], static_cast<std::size_t>(count) * 16);
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* vb, UINT stride) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("SetStreamSource"); FAILED(hr)) return hr;
  Log("SetStreamSource(%u, %s, %u)", stream, vb ? "buffer" : "NULL", stride);
  if (stream >= 16) return D3DERR_INVALIDCALL;
  // As in SetTexture, the new reference is taken first in case the same buffer is bound again.
  if (vb) vb->AddRef();
  if (streams_[stream]) streams_[stream]->Release();
  streams_[stream] = vb;
  // The stride is stored unchecked, even with a null buffer. A zero stride on stream 0 is refused
  // when drawing.
  strides_[stream] = stride;
  stateBuilt_ = false;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** pp, UINT* stride) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!pp || !stride || stream >= 16) return D3DERR_INVALIDCALL;
  *pp = streams_[stream];
  if (*pp) (*pp)->AddRef();
  *stride = strides_[stream];
  return D3D_OK;
}

}  // namespace pelmo_d3d8
