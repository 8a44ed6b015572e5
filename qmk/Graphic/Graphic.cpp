// The graphics device: settings, creation with its format and mode choices, the lost-device
// protocol, shutdown and the display gamma.
#include "qmk/Graphic/Graphic.h"

#include "qmk/Graphic/FrameCapture.h"
#include "qmk/qmkBase/qmkSettings.h"

#include <cmath>
#include <cstring>

#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Relies on the D3DTOP values rising from MODULATE through MODULATE2X to MODULATE4X. The name is
// used for logging alone.
const char* ModulateName(D3DTEXTUREOP op) {
  if (op < D3DTOP_MODULATE2X) return "D3DTOP_MODULATE";
  if (op == D3DTOP_MODULATE2X) return "D3DTOP_MODULATE2X";
  return "D3DTOP_MODULATE4X";
}

// Operations are ordinals but the device reports them as separate bits in TextureOpCaps, so each
// one needs this mapping before it can be tested.
DWORD ModulateCap(D3DTEXTUREOP op) {
  switch (op) {
    case D3DTOP_MODULATE:
      return D3DTEXOPCAPS_MODULATE;
    case D3DTOP_MODULATE2X:
      return D3DTEXOPCAPS_MODULATE2X;
    default:
      return D3DTEXOPCAPS_MODULATE4X;
  }
}

}  // namespace

// Overlays registry values on what m_Option already holds: a missing key or value leaves its field
// as it was, and the result is true either way. It must run before Init, which reads the options
// but does not load them.
bool CGraphic::ReadOption() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // The order must match the fields of Option exactly, since index i selects both the name and
    // the field. A new setting goes at the same position in both and raises the counts here, in
    // the loop and in the assertion below.
    static const char* const kNames[17] = {
        "windowed", "gpu",         "scrwidth",    "scrheight", "bbcount",   "scrformat",
        "refrate",  "scrinterval", "multisample", "zformat",   "texformat", "texmodulate",
        "fog",      "texsize",     "screffect",   "snapshot",  "afail"};
    // The structure is addressed as an array of DWORDs starting at its first field, so every
    // member has to stay a DWORD.
    DWORD* fields = &m_Option.bWindowed;
    for (int i = 0; i < 17; ++i) {
      DWORD value = 0, size = sizeof value;
      // Only a value of exactly four bytes is taken. A longer one makes the query fail for lack of
      // room, and a shorter one is refused by the size test.
      if (RegQueryValueExA(key, kNames[i], nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) ==
              ERROR_SUCCESS &&
          size == sizeof value)
        fields[i] = value;
    }
    RegCloseKey(key);
    // At 640 x 480 the flag is 0 and SetScissor uses field coordinates as pixels; at another size
    // it scales them.
    m_bScreenScaled = (m_Option.nScrWidth == 640 && m_Option.nScrHeight == 480) ? 0 : 1;
  }
  // Runs after the registry so that it overrides a stored 0. A w of either case anywhere in the
  // first argument is enough.
  if (m_argc > 1 && m_argv && m_argv[1] && (std::strchr(m_argv[1], 'W') || std::strchr(m_argv[1], 'w')))
    m_Option.bWindowed = 1;
  CVertex::ReadOption();
  CTexture::ReadOption();
  return true;
}
static_assert(sizeof(CGraphic::Option) == 17 * sizeof(DWORD));

// In a window the desktop format is requested in place of the stored one, because a windowed
// Direct3D 8 back buffer has to match the desktop. The first candidate usable as a render target
// wins, and Init uses the result as both adapter and back buffer format.
D3DFORMAT CGraphic::GetAdapterFormat(D3DFORMAT desktop) {
  D3DFORMAT requested = m_Option.bWindowed ? desktop : static_cast<D3DFORMAT>(m_Option.nScrFormat);
  const D3DFORMAT candidates[] = {requested,     D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,
                                  D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    D3DFORMAT c = candidates[i];
    if (SUCCEEDED(m_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, c, D3DUSAGE_RENDERTARGET,
                                            D3DRTYPE_SURFACE, c))) {
      if (i == 0 || c == requested) {
        AppLog("CGraphic::GetAdapterFormat: d3df = %s\n", GetFormatName(c));
      } else {
        const char* from = GetFormatName(requested);
        AppLog("CGraphic::GetAdapterFormat: d3df = %s -> %s\n", from, GetFormatName(c));
      }
      return c;
    }
  }
  AppLog("[ERROR] CGraphic::GetAdapterFormat: d3df = %s -> D3DFMT_UNKNOWN\n", GetFormatName(requested));
  return D3DFMT_UNKNOWN;
}

// Each row puts the wanted depth first: 0 starts at 16 bits, 1 at 24, 2 at 32. With setting 1 and
// no 24-bit support, D24S8, D24X4S4 and D24X8 are tried, then D16, then D32.
D3DFORMAT CGraphic::GetDepthStencilFormat(D3DFORMAT adapter, D3DFORMAT backBuffer) {
  static const D3DFORMAT kD16[] = {D3DFMT_D16};
  static const D3DFORMAT kD24[] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D24X8};
  static const D3DFORMAT kD32[] = {D3DFMT_D32};
  struct Group {
    const D3DFORMAT* f;
    int n;
  };
  const Group g16{kD16, 1}, g24{kD24, 3}, g32{kD32, 1};
  Group rows[3][3] = {{g16, g24, g32}, {g24, g16, g32}, {g32, g24, g16}};
  // Values the settings tool never writes are read as its default.
  DWORD z = m_Option.nZFormat <= 2 ? m_Option.nZFormat : 1;
  const Group* groups = rows[z];
  D3DFORMAT first = groups[0].f[0];
  for (int gi = 0; gi < 3; ++gi)
    for (int fi = 0; fi < groups[gi].n; ++fi) {
      D3DFORMAT c = groups[gi].f[fi];
      // Both checks are needed: the adapter may offer the depth format and still be unable to pair
      // it with this back buffer format.
      if (SUCCEEDED(m_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapter,
                                              D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, c)) &&
          SUCCEEDED(
              m_pD3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapter, backBuffer, c))) {
        // A later member of the first group still counts as the requested depth, so D24X8 found
        // instead of D24S8 is logged without an arrow.
        if (gi == 0) {
          AppLog("CGraphic::GetDepthStencilFormat: d3df = %s\n", GetFormatName(c));
        } else {
          const char* from = GetFormatName(first);
          AppLog("CGraphic::GetDepthStencilFormat: d3df = %s -> %s\n", from, GetFormatName(c));
        }
        return c;
      }
    }
  AppLog("[ERROR] CGraphic::GetDepthStencilFormat: d3df = %s -> D3DFMT_UNKNOWN\n", GetFormatName(first));
  return D3DFMT_UNKNOWN;
}

// Settings 1 and 2 ask for A4R4G4B4 and A8R8G8B8, and other values for P8. If the request fails,
// the fixed order P8, A8R8G8B8, A4R4G4B4 follows.
D3DFORMAT CGraphic::GetTextureFormat(D3DFORMAT adapter) {
  D3DFORMAT requested = m_Option.nTexFormat == 1   ? D3DFMT_A4R4G4B4
                        : m_Option.nTexFormat == 2 ? D3DFMT_A8R8G8B8
                                                   : D3DFMT_P8;
  const D3DFORMAT candidates[] = {requested, D3DFMT_P8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    D3DFORMAT c = candidates[i];
    if (FAILED(
            m_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapter, 0, D3DRTYPE_TEXTURE, c)))
      continue;
    // Palette entries need alpha, which the format check alone does not promise. A P8 request
    // without this capability passes over P8 twice and ends at A8R8G8B8 if the adapter has it.
    if (c == D3DFMT_P8 && !(m_D3DC.TextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE)) continue;
    if (c == requested) {
      AppLog("CGraphic::GetTextureFormat: d3df = %s\n", GetFormatName(c));
    } else {
      const char* from = GetFormatName(requested);
      AppLog("CGraphic::GetTextureFormat: d3df = %s -> %s\n", from, GetFormatName(c));
    }
    return c;
  }
  AppLog("[ERROR] CGraphic::GetTextureFormat: d3df = %s -> D3DFMT_UNKNOWN\n", GetFormatName(requested));
  return D3DFMT_UNKNOWN;
}

UINT CGraphic::GetPresentationInterval() {
  static const UINT kIntervals[6] = {D3DPRESENT_INTERVAL_DEFAULT, D3DPRESENT_INTERVAL_IMMEDIATE,
                                     D3DPRESENT_INTERVAL_ONE,     D3DPRESENT_INTERVAL_TWO,
                                     D3DPRESENT_INTERVAL_THREE,   D3DPRESENT_INTERVAL_FOUR};
  UINT requested =
      m_Option.nScrInterval < 6 ? kIntervals[m_Option.nScrInterval] : D3DPRESENT_INTERVAL_DEFAULT;
  // The default interval is 0 and has no capability bit, so it is accepted without a test; the
  // others must be present in the mask.
  if (requested == D3DPRESENT_INTERVAL_DEFAULT || (m_D3DC.PresentationIntervals & requested)) {
    AppLog("CGraphic::GetPresentationInterval: interval = %s\n", GetIntervalName(requested));
    return requested;
  }
  const char* from = GetIntervalName(requested);
  AppLog("CGraphic::GetPresentationInterval: interval = %s -> %s\n", from,
         GetIntervalName(D3DPRESENT_INTERVAL_DEFAULT));
  return D3DPRESENT_INTERVAL_DEFAULT;
}

// Counts down from the request to 0, which is D3DMULTISAMPLE_NONE. A request of 4 on a device that
// supports only 2 tries 4, 3 and 2. A setting that is negative as a signed number skips the loop
// and returns 0.
D3DMULTISAMPLE_TYPE CGraphic::GetMultiSampleType(D3DFORMAT format) {
  auto requested = static_cast<std::int32_t>(m_Option.nMultiSample);
  for (std::int32_t c = requested; c >= 0; --c) {
    if (SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, format,
                                                     m_Option.bWindowed ? TRUE : FALSE,
                                                     static_cast<D3DMULTISAMPLE_TYPE>(c)))) {
      if (c == requested)
        AppLog("CGraphic::GetMultiSampleType: d3dmst = %d\n", c);
      else
        AppLog("CGraphic::GetMultiSampleType: d3dmst = %d -> %d\n", requested, c);
      return static_cast<D3DMULTISAMPLE_TYPE>(c);
    }
  }
  AppLog("[ERROR] CGraphic::GetMultiSampleType: d3dmst = %d -> D3DMULTISAMPLE_NONE\n", requested);
  return static_cast<D3DMULTISAMPLE_TYPE>(0);
}

// Setting 0 asks for MODULATE, 2 for MODULATE4X, and the rest for MODULATE2X. The first operation
// with its capability bit set is returned; if none has it, the result is MODULATE2X.
D3DTEXTUREOP CGraphic::GetTextureModulate() {
  D3DTEXTUREOP requested = m_Option.nTexModulate == 0   ? D3DTOP_MODULATE
                           : m_Option.nTexModulate == 2 ? D3DTOP_MODULATE4X
                                                        : D3DTOP_MODULATE2X;
  const D3DTEXTUREOP candidates[] = {requested, D3DTOP_MODULATE2X, D3DTOP_MODULATE};
  for (D3DTEXTUREOP c : candidates) {
    if (!(m_D3DC.TextureOpCaps & ModulateCap(c))) continue;
    if (c == requested)
      AppLog("CGraphic::GetTextureModulate: d3dtop = %s\n", ModulateName(c));
    else
      AppLog("CGraphic::GetTextureModulate: d3dtop = %s -> %s\n", ModulateName(requested), ModulateName(c));
    return c;
  }
  AppLog("[ERROR] CGraphic::GetTextureModulate: d3dtop = %s -> D3DTOP_UNKNOWN\n", ModulateName(requested));
  return D3DTOP_MODULATE2X;
}

namespace {
// Returns the first size that fits the device limit. With texsize 2 and a limit of 512, 1024 is
// passed over twice and 512 returned. A small request never grows, because a limit that refuses
// 256 refuses the larger sizes too.
std::uint32_t MaxTextureEdge(DWORD texsize, DWORD capsValue, const char* fn, const char* what) {
  std::uint32_t requested = texsize == 0 ? 256 : texsize == 1 ? 512 : 1024;
  const std::uint32_t candidates[] = {requested, 1024, 512, 256};
  for (std::uint32_t c : candidates) {
    if (c > capsValue) continue;
    if (c == requested)
      AppLog("CGraphic::%s: %s = %d\n", fn, what, static_cast<int>(c));
    else
      AppLog("CGraphic::%s: %s = %d -> %d\n", fn, what, static_cast<int>(requested), static_cast<int>(c));
    return c;
  }
  AppLog("[ERROR] CGraphic::%s: %s = %d -> %d\n", fn, what, static_cast<int>(requested),
         static_cast<int>(capsValue));
  // Reached only when the limit is below 256, so the limit itself is the edge.
  return capsValue;
}
}  // namespace

std::uint32_t CGraphic::GetMaxTextureWidth() {
  return MaxTextureEdge(m_Option.nTexSize, m_D3DC.MaxTextureWidth, "GetMaxTextureWidth", "width");
}

std::uint32_t CGraphic::GetMaxTextureHeight() {
  return MaxTextureEdge(m_Option.nTexSize, m_D3DC.MaxTextureHeight, "GetMaxTextureHeight", "height");
}

// Considers only modes with the configured size and the given format. With modes listed at 60, 75
// and 85, a request of 75 gives 75 and a request of 0 gives 85. No matching mode, or a failed
// enumeration, gives 0, which Direct3D reads as the default rate.
UINT CGraphic::GetRefreshRate(D3DFORMAT adapter) {
  UINT best = 0;
  UINT count = m_pD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE d3ddmEnum;
    if (!DXCHECK(m_pD3D->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &d3ddmEnum))) return 0;
    if (d3ddmEnum.Width != m_Option.nScrWidth || d3ddmEnum.Height != m_Option.nScrHeight ||
        d3ddmEnum.Format != adapter)
      continue;
    UINT r = d3ddmEnum.RefreshRate;
    // The first match is taken whatever its rate, so a size offered only above the requested rate
    // still yields one. After that a higher rate replaces it only within the request.
    if (r > best && (best == 0 || m_Option.nRefreshRate == 0 || r <= m_Option.nRefreshRate)) best = r;
  }
  const char* error = (best != 0 && best < 60) ? "[ERROR] " : "";
  if (best == m_Option.nRefreshRate)
    AppLog("%sCGraphic::GetRefreshRate: nRefreshRate = %d\n", error, static_cast<int>(best));
  else
    AppLog("%sCGraphic::GetRefreshRate: nRefreshRate = %d -> %d\n", error,
           static_cast<int>(m_Option.nRefreshRate), static_cast<int>(best));
  return best;
}

DWORD CGraphic::GetBehaviorFlags() {
  DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  // The version has a fixed tag in its high word, so only the low word, major then minor, is
  // compared: 0x0100 is 1.0.
  if (m_Option.nGpu == 1 && (m_D3DC.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) &&
      (m_D3DC.VertexShaderVersion & 0xFFFF) >= 0x0100) {
    flags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    // Direct3D accepts a pure device only together with hardware vertex processing, hence the
    // nesting.
    if (m_D3DC.DevCaps & D3DDEVCAPS_PUREDEVICE) flags |= D3DCREATE_PUREDEVICE;
  }
  // Another thread writes the movie texture, and without this flag the Direct3D 8 device does not
  // serialise calls between threads.
  return flags | D3DCREATE_MULTITHREADED;
}

// Runs in dependency order: capabilities, format choices, presentation parameters, device, then
// the resources made from it. A false return leaves whatever was already created in place, for
// Term to release.
bool CGraphic::Init(HWND hWnd) {
  for (auto& r : m_riTable) {
    r.pD3DT = nullptr;
    r.nD3DP = kNoPalette;
  }
  m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (!m_pD3D) {
    AppLog("CGraphic::Init: m_pD3D = %08X\n", 0u);
    return false;
  }
  // Must precede the choice functions below, which read m_D3DC. The shortfalls logged next do not
  // stop creation.
  if (!DXCHECK(m_pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &m_D3DC))) return false;
  if (m_D3DC.MaxTextureWidth < 1024 || m_D3DC.MaxTextureHeight < 1024)
    AppLog("ビデオデバイスは、1024x1024 のテクスチャサイズをサポートしていません。(%dx%d)\n",
           static_cast<int>(m_D3DC.MaxTextureWidth), static_cast<int>(m_D3DC.MaxTextureHeight));
  if (!(m_D3DC.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
    AppLog("ビデオデバイスは、HWTRANSFORMANDLIGHT をサポートしていません。\n");
  if (!(m_D3DC.TextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE))
    AppLog("ビデオデバイスは、ALPHAPALETTE をサポートしていません。\n");
  if ((m_D3DC.VertexShaderVersion & 0xFFFF) < 0x0100)
    AppLog("ビデオデバイスは、VertexShader 1.0 をサポートしていません。(%08X)\n",
           static_cast<unsigned>(m_D3DC.VertexShaderVersion));
  if (!(m_D3DC.Caps2 & D3DCAPS2_FULLSCREENGAMMA))
    AppLog("ビデオデバイスは、FULLSCREENGAMMA をサポートしていません。\n");
  if (!(m_D3DC.TextureOpCaps & D3DTEXOPCAPS_MODULATE2X))
    AppLog("ビデオデバイスは、MODULATE2X をサポートしていません。\n");
  if (!(m_D3DC.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE))
    AppLog("ビデオデバイスは、COLORWRITEENABLE をサポートしていません。\n");

  if (!DXCHECK(m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_D3DDM))) return false;
  AppLog("CGraphic::Init: DefaultFormat = %s\n", GetFormatName(m_D3DDM.Format));

  // Comes first among the choices because the texture, depth, multisample and refresh checks all
  // take this format.
  D3DFORMAT fmt = GetAdapterFormat(m_D3DDM.Format);
  m_nTextureFormat = GetTextureFormat(fmt);
  m_nTextureModulate = GetTextureModulate();
  m_nMaxTextureWidth = GetMaxTextureWidth();
  m_nMaxTextureHeight = GetMaxTextureHeight();

  std::memset(&m_D3DPP, 0, sizeof m_D3DPP);
  // A window leaves size, refresh rate and interval at zero: Direct3D then sizes the back buffer
  // from the client area, and Direct3D 8 requires the two FullScreen fields to be zero there.
  if (m_Option.bWindowed) {
    m_D3DPP.Windowed = TRUE;
  } else {
    AppLog("CGraphic::Init: BackBufferSize = {%d, %d}\n", static_cast<int>(m_Option.nScrWidth),
           static_cast<int>(m_Option.nScrHeight));
    m_D3DPP.BackBufferWidth = m_Option.nScrWidth;
    m_D3DPP.BackBufferHeight = m_Option.nScrHeight;
    m_D3DPP.BackBufferCount = m_Option.nBackBufferCount;
    m_D3DPP.FullScreen_RefreshRateInHz = GetRefreshRate(fmt);
    m_D3DPP.FullScreen_PresentationInterval = GetPresentationInterval();
    m_D3DPP.Windowed = FALSE;
  }
  // Multisampling in Direct3D 8 works only with the discard effect.
  m_D3DPP.SwapEffect = D3DSWAPEFFECT_DISCARD;
  m_D3DPP.BackBufferFormat = fmt;
  m_D3DPP.EnableAutoDepthStencil = TRUE;
  m_D3DPP.AutoDepthStencilFormat = GetDepthStencilFormat(fmt, fmt);
  m_D3DPP.MultiSampleType = GetMultiSampleType(fmt);
  m_D3DPP.hDeviceWindow = nullptr;
  // Snapshots and captured frames read the back buffer.
  if (m_Option.bSnapshot || FrameCaptureOn()) m_D3DPP.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;

  // If the back buffer count cannot be met, the failing call writes a count that can into m_D3DPP,
  // so the same call is tried once more. m_Option keeps the requested count.
  if (SUCCEEDED(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd, GetBehaviorFlags(), &m_D3DPP,
                                     &m_pD3DD))) {
    AppLog("CGraphic::Init: BackBufferCount = %d\n", static_cast<int>(m_Option.nBackBufferCount));
  } else {
    AppLog("CGraphic::Init: BackBufferCount = %d -> %d\n", static_cast<int>(m_Option.nBackBufferCount),
           static_cast<int>(m_D3DPP.BackBufferCount));
    m_pD3DD = nullptr;
    if (!DXCHECK(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd, GetBehaviorFlags(), &m_D3DPP,
                                      &m_pD3DD))) {
      m_pD3DD = nullptr;
      return false;
    }
  }
  // Made only once a device exists; m_bTextureLock tells Term whether there is a critical section
  // to delete.
  InitializeCriticalSection(&m_csTexture);
  m_bTextureLock = true;

  // The effect is optional. On failure any partly made targets are released and the option is
  // zeroed, which sends SelectRenderTarget to the back buffer.
  if (m_Option.nScreenEffect != 0 && !CreateRenderTargets()) {
    AppLog("CGraphic::Init: nScreenEffect = %08X -> SE_NONE\n",
           static_cast<unsigned>(m_Option.nScreenEffect));
    ReleaseRenderTargets();
    m_Option.nScreenEffect = 0;
  }
  if (!m_Vertex.Create()) return false;
  if (!m_Texture.Create()) return false;
  if (m_D3DPP.BackBufferFormat == D3DFMT_R5G6B5 &&
      !DXCHECK(m_pD3DD->SetRenderState(D3DRS_DITHERENABLE, TRUE)))
    return false;
  if (!m_Option.bWindowed) SetCursor(nullptr);
  SetGamma(1.4f, true);
  return true;
}

// Returns true when the device is usable or has been restored, and false while it is still lost,
// so the caller can try again later. Only D3DERR_DEVICENOTRESET leads to the rebuild below.
bool CGraphic::Reset() {
  if (!m_pD3DD) return false;
  HRESULT hr = m_pD3DD->TestCooperativeLevel();
  if (hr == D3D_OK) return true;
  if (hr == D3DERR_DEVICELOST) return false;
  if (hr != D3DERR_DEVICENOTRESET) {
    return DXCHECK_FATAL(m_pD3DD->TestCooperativeLevel());
  }
  // The device's Reset fails while resources from the default pool exist, so the managers and
  // render targets let go of theirs first.
  m_Texture.Lost();
  m_Vertex.Lost();
  ReleaseRenderTargets();
  if (!DXCHECK_FATAL(m_pD3DD->Reset(&m_D3DPP))) return false;
  if (m_Option.nScreenEffect != 0 && !CreateRenderTargets()) {
    AppLog("CGraphic::Reset: nScreenEffect = %08X -> SE_NONE\n",
           static_cast<unsigned>(m_Option.nScreenEffect));
    ReleaseRenderTargets();
    m_Option.nScreenEffect = 0;
  }
  if (m_D3DPP.BackBufferFormat == D3DFMT_R5G6B5 &&
      !DXCHECK_FATAL(m_pD3DD->SetRenderState(D3DRS_DITHERENABLE, TRUE)))
    return false;
  // Resetting returns the render states to their defaults, so dithering and the alpha blend
  // factors are set again.
  if (!DXCHECK_FATAL(m_pD3DD->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA))) return false;
  if (!DXCHECK_FATAL(m_pD3DD->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA))) return false;
  // A manager that fails leaves its result in the DirectX record; the fatal record takes it with
  // the manager's call text.
  auto managerFailed = [](const char* text) {
    // Takes the first failure code recorded, trying the DirectX record before the fatal one.
    // E_FAIL stands in when neither is negative, so a failure is still reported.
    HRESULT hr = g_hrDxResult < 0 ? g_hrDxResult : (g_hrDxFatal < 0 ? g_hrDxFatal : E_FAIL);
    return DxCheckFatal(hr, __FILE__, __LINE__, text);
  };
  if (!m_Vertex.Reset()) return managerFailed("m_Vertex.Reset()");
  if (!m_Texture.Reset()) return managerFailed("m_Texture.Reset()");
  if (!m_Option.bWindowed) SetCursor(nullptr);
  return true;
}

// Releases resources before the device and the device before the Direct3D object. Pointers are
// cleared as they go, so the loop skips the two records that ReleaseRenderTargets has emptied.
void CGraphic::Term() {
  m_Vertex.Term();
  m_Texture.Term();
  ReleaseRenderTargets();
  for (auto& r : m_riTable)
    if (r.pD3DT) {
      r.pD3DT->Release();
      r.pD3DT = nullptr;
    }
  if (m_bTextureLock) {
    DeleteCriticalSection(&m_csTexture);
    m_bTextureLock = false;
  }
  if (m_pD3DD) {
    m_pD3DD->Release();
    m_pD3DD = nullptr;
  }
  if (m_pD3D) {
    m_pD3D->Release();
    m_pD3D = nullptr;
  }
}

bool CGraphic::SetGamma(float gamma, bool store) {
  if (!m_pD3DD) return false;
  // Written as a negation so that NaN, like zero and negative values, falls back to the stored
  // gamma. Only a positive value can be stored.
  if (!(gamma > 0.0f))
    gamma = m_fGamma;
  else if (store)
    m_fGamma = gamma;
  const float e = 1.0f / gamma;
  const double k = static_cast<float>(1.0 / 255.0);
  D3DGAMMARAMP ramp;
  // Maps each level through x to the power 1/gamma onto 0 to 65535. With gamma 1.4, 0 stays 0, 255
  // gives 65535, and 128 rises from about 32,900 on a straight line to about 40,000.
  for (int i = 0; i < 256; ++i) {
    double x = i * k;
    auto v = static_cast<WORD>(std::pow(x, static_cast<double>(e)) * 65535.0);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = v;
  }
  m_pD3DD->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
  return true;
}

// Before the device exists this returns false and leaves the stored gamma unchanged.
bool SetDisplayGamma(float gamma) { return CGraphic::SetGamma(gamma, true); }
float GetDisplayGamma() { return CGraphic::m_fGamma; }
