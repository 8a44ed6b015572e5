#pragma once
// The COM-style objects of the substitute: the Direct3D object, the device and its resources.
#include <array>
#include <atomic>
#include <cstdarg>
#include <functional>
#include <unordered_map>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CacheLineAllocator.h"
#include "Raster.h"
#include "RasterRecord.h"
#include "ScreenCopy.h"
#include "d3d8.h"
#include "d3d8shader.h"
#include "win32/comobject.h"

namespace pelmo_d3d8 {

class Device;
class Texture;

// Adapter answers shared by every Direct3D object; changed through the test seams.
struct AdapterConfig {
  D3DCAPS8 caps;
  std::vector<D3DDISPLAYMODE> modes;
  D3DDISPLAYMODE desktop;
  bool modesSet = false;
  std::map<std::tuple<DWORD, DWORD, DWORD>, HRESULT> formatAnswers;
  std::map<DWORD, HRESULT> depthMatch;
  D3DMULTISAMPLE_TYPE maxMultiSample = D3DMULTISAMPLE_NONE;
  UINT maxBackBuffers = D3DPRESENT_BACK_BUFFERS_MAX;
  struct Failure {
    HRESULT result;
    int skip, times;
  };
  std::map<std::string, Failure> failures;
};
std::mutex& AdapterMutex();
AdapterConfig& Adapter();  // call with AdapterMutex held
void EnsureModes();        // fills the mode list from SDL or the defaults, once
// An injected failure for the named call, or S_OK.
HRESULT Injected(const char* method);
// The built-in format table of the default adapter.
HRESULT FormatAnswer(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT f);

template <class Base>
using RefCounted = win32::ComObject<Base>;

class Direct3D final : public RefCounted<IDirect3D8> {
 public:
  Direct3D() : ComObject(&IID_IDirect3D8) {}
  UINT GetAdapterCount() override { return 1; }
  UINT GetAdapterModeCount(UINT Adapter) override;
  HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override;
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                          D3DFORMAT BackBufferFormat, BOOL Windowed) override;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                            D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                     BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType) override;
  HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                 D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
  HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override;
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** ppDevice) override;
};

class Surface final : public IDirect3DSurface8 {
 public:
  // A surface inside a texture shares the texture's reference count.
  Surface(Device* device, Texture* container, UINT width, UINT height, D3DFORMAT format, DWORD usage,
          D3DPOOL pool, bool lockable);
  ~Surface();
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  HRESULT GetContainer(REFIID riid, void** ppContainer) override;
  HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
  HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
  HRESULT UnlockRect() override;

  Device* device;
  Texture* container;
  UINT width, height;
  D3DFORMAT format;
  DWORD usage;
  D3DPOOL pool;
  bool lockable;
  bool locked = false;
  bool lockedReadOnly = false;
  int pitch = 0;
  std::vector<std::uint8_t, CacheLineAllocator<std::uint8_t>> bits;  // colour surfaces
  std::vector<float, CacheLineAllocator<float>> depth;               // depth surfaces
  std::atomic<std::uint32_t> version{1};                             // changes whenever the texels change
  std::atomic<ULONG> refs{1};

  ColorTarget AsColorTarget();
  DepthTarget AsDepthTarget();
};

class Texture final : public RefCounted<IDirect3DTexture8> {
 public:
  Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  DWORD SetPriority(DWORD p) override { return std::exchange(priority_, p); }
  DWORD GetPriority() override { return priority_; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD lod) override { return std::exchange(lod_, lod); }
  DWORD GetLOD() override { return lod_; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels.size()); }
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface8** ppSurfaceLevel) override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }

  // Level `i` as A8R8G8B8 texels for the sampler, converted again only when something changed.
  const MipLevel& Expanded(UINT i);

  Device* device;
  DWORD usage;
  D3DFORMAT format;
  D3DPOOL pool;
  std::vector<std::unique_ptr<Surface>> levels;

 private:
  ~Texture() override;
  struct Cache {
    std::vector<std::uint32_t> texels;
    std::uint32_t version = 0;
    UINT palette = ~0u;
    std::uint32_t paletteVersion = 0;
    MipLevel level;
  };
  std::vector<Cache> cache_;
  DWORD priority_ = 0, lod_ = 0;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer8> {
 public:
  VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  DWORD SetPriority(DWORD p) override { return std::exchange(priority_, p); }
  DWORD GetPriority() override { return priority_; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

  Device* device;
  DWORD usage, fvf;
  D3DPOOL pool;
  std::vector<std::uint8_t> data;
  bool locked = false;

 private:
  ~VertexBuffer() override;
  DWORD priority_ = 0;
};

struct Palette {
  std::array<PALETTEENTRY, 256> entries;
  std::uint32_t version = 0;
};

class Device final : public RefCounted<IDirect3DDevice8> {
 public:
  Device(Direct3D* d3d, HWND focus, DWORD behavior, const D3DPRESENT_PARAMETERS& pp);
  HRESULT Init();  // builds the back buffer and depth buffer and the default states

  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override;
  HRESULT GetDeviceCaps(D3DCAPS8* pCaps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override;
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                  const RGNDATA* pDirtyRegion) override;
  HRESULT GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) override;
  void SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) override;
  void GetGammaRamp(D3DGAMMARAMP* pRamp) override;
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                        IDirect3DTexture8** ppTexture) override;
  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                             IDirect3DVertexBuffer8** ppVertexBuffer) override;
  HRESULT CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                             IDirect3DSurface8** ppSurface) override;
  HRESULT CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects,
                    IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override;
  HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* pViewport) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override;
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
  HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) override;
  HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) override;
  HRESULT SetCurrentTexturePalette(UINT PaletteNumber) override;
  HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                          const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
  HRESULT CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction, DWORD* pHandle,
                             DWORD Usage) override;
  HRESULT SetVertexShader(DWORD Handle) override;
  HRESULT GetVertexShader(DWORD* pHandle) override;
  HRESULT DeleteVertexShader(DWORD Handle) override;
  HRESULT SetVertexShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override;
  HRESULT GetVertexShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override;
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override;
  HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) override;

  // Draws processed (clip-space) vertices; the entry of programmable vertex processing.
  HRESULT DrawProcessed(D3DPRIMITIVETYPE type, UINT count, const d3d8shader::ProcessedVertex* v);

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Resources do not keep the device alive (a bound texture would otherwise hold it forever);
  // the device tells those still alive at its end that it is gone.
  void Adopt(const void* child, std::function<void()> orphan);
  void Disown(const void* child);
  const Palette* FindPalette(UINT number) const;
  UINT CurrentPaletteNumber() const { return currentPalette_; }
  // Something a draw's state is built from changed (a texture's texels): the next draw builds it again.
  void StateChanged() { stateBuilt_ = false; }

  // Every call on the device and its resources runs under this lock, as a device created
  // multithreaded behaves: the movie thread's texture writes never meet a draw.
  std::recursive_mutex mutex;

  // Seams.
  bool logging = false;
  std::vector<std::string> log;
  int lostAnswers = -1;                         // -1: not lost; >0: DEVICELOST answers left; 0: not reset
  std::atomic<unsigned long long> presents{0};  // frames handed to the window
  std::atomic<int> defaultPoolCount{0};
  Rasterizer raster;
  std::unique_ptr<RasterRecorder> recorder;  // the frames recorded for the benchmarks, until Present
  bool rebuildStateEveryDraw = false;        // the reference that reusing the draw state is checked against

 private:
  ~Device() override;
  HRESULT BuildSwapChain();
  void ReleaseSwapChain();
  HWND PresentWindow(HWND overrideWindow) const;
  void HandOver(HWND window);
  void SetDefaultStates();
  void DropBindings();
  bool BuildRasterState(RasterState& rs);
  void BeginDraw();  // opens a draw in the rasterizer with the device's state
  void EndDraw();
  HRESULT DrawVertices(D3DPRIMITIVETYPE type, UINT count, const std::uint8_t* data, UINT stride,
                       UINT available);
  void EmitTriangle(const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& flat);

  Direct3D* d3d_;
  HWND focus_;
  DWORD behavior_;
  D3DPRESENT_PARAMETERS pp_;
  Surface* backBuffer_ = nullptr;
  Surface* autoDepth_ = nullptr;
  Surface* renderTarget_ = nullptr;
  Surface* depthStencil_ = nullptr;
  D3DVIEWPORT8 viewport_{};
  DWORD rs_[D3DRS_MAX_STATE]{};
  DWORD tss_[8][D3DTSS_MAX_STATE]{};
  IDirect3DBaseTexture8* textures_[8]{};
  std::vector<std::unique_ptr<Palette>> palettes_;
  UINT currentPalette_ = 0xFFFF;
  D3DGAMMARAMP gamma_;
  DWORD shader_ = 0;
  std::map<DWORD, void*> shaders_;
  DWORD nextShader_ = 1;
  float constants_[96][4]{};
  IDirect3DVertexBuffer8* streams_[16]{};
  UINT strides_[16]{};
  bool inScene_ = false;
  // The rasterizer holds the state built from everything set since: a draw reuses it as it is.
  bool stateBuilt_ = false;
  ScreenRamp screenRamp_;        // gamma_ as the screen copy uses it
  bool shown_ = false;           // the back buffer has reached the window since it was built
  std::vector<RVertex> screen_;  // scratch of one draw
  std::vector<d3d8shader::ProcessedVertex> processed_;  // scratch of one shader draw
  std::mutex childMutex_;
  std::unordered_map<const void*, std::function<void()>> children_;
};

Device* AsDevice(IDirect3DDevice8* d);
const char* RenderStateName(DWORD state);
const char* TextureStageStateName(DWORD state);

}  // namespace pelmo_d3d8
