#pragma once
// Test seams of the Direct3D 8 substitute: the adapter's answers (caps, display modes, formats),
// injected failures and the per-device call log. Tests change them; the program never does.
#include <string>
#include <vector>

#include "d3d8.h"

namespace d3d8seam {

// Puts every answer back to the default adapter: a capable hardware device of its time.
void ResetAdapter();

// The caps that GetDeviceCaps answers (and that CreateDevice and the device obey). Change in place.
D3DCAPS8& Caps();

// Display modes: replaces the list (SDL's, or the default list without a display) and the desktop mode.
void SetDisplayModes(const std::vector<D3DDISPLAYMODE>& modes, const D3DDISPLAYMODE& desktop);

// Format answers. An override wins over the built-in table; `usage` and `type` as CheckDeviceFormat
// takes them (D3DUSAGE_DEPTHSTENCIL with D3DRTYPE_SURFACE for depth formats).
void SetFormatAnswer(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format, HRESULT answer);
void SetDepthStencilMatch(D3DFORMAT depthFormat, HRESULT answer);
// Largest multisample type CheckDeviceMultiSampleType accepts (default D3DMULTISAMPLE_NONE).
void SetMaxMultiSample(D3DMULTISAMPLE_TYPE type);
// Largest back-buffer count CreateDevice accepts; above it the call fails and lowers the count.
void SetMaxBackBufferCount(UINT count);

// Makes the named call (its method name, e.g. "CreateDevice", "CreateTexture", "LockRect",
// "CreateVertexBuffer", "Reset") fail with `result` after `skip` successful calls, `times` times.
void FailCall(const char* method, HRESULT result, int skip = 0, int times = 1);

// Makes the device lost: TestCooperativeLevel answers D3DERR_DEVICELOST `lostAnswers` times, then
// D3DERR_DEVICENOTRESET until Reset succeeds. Reset refuses while default-pool resources live.
void LoseDevice(IDirect3DDevice8* device, int lostAnswers);

// The call log: each call made on the device as text, e.g. "SetRenderState(D3DRS_ZENABLE, 1)".
void EnableCallLog(IDirect3DDevice8* device, bool enable);
std::vector<std::string> TakeCallLog(IDirect3DDevice8* device);

// Lands every draw before the draw call returns instead of queueing it until the pixels are seen:
// the in-order reference that queued drawing is checked against.
void DrawInOrder(IDirect3DDevice8* device, bool inOrder);

// Builds the draw state again at every draw instead of reusing it until something it depends on
// changes: the reference that the reuse is checked against. Pictures are the same.
void RebuildStateEveryDraw(IDirect3DDevice8* device, bool always);

// Wakes a raster worker for every tile with something to draw instead of one for every forty, so
// that a test target of a few tiles is drawn on the pool as a full screen is. Pictures are the same.
void WorkerForEveryTile(IDirect3DDevice8* device, bool every);

// Draws every pixel of every primitive, also those that cannot show (overwritten later in their tile,
// blended at alpha 0, alpha-tested away): the reference that leaving them out is checked against.
void DrawEverything(IDirect3DDevice8* device, bool every);

// Which loops draw the pixels of the states the fused span kernel covers: the processor's best
// kernel (the default), the staged loops, or the four-, eight- or sixteen-wide kernel. Bits are
// the same.
enum class PixelPath { kAuto, kStaged, kSse2, kAvx2, kAvx512 };
void SetPixelPath(IDirect3DDevice8* device, PixelPath path);
bool CpuHasAvx2();
bool CpuHasAvx512();
// Pixels the fused kernel has drawn on the device since it was created.
unsigned long long FusedPixels(IDirect3DDevice8* device);
// Pixels drawn on the device since it was created, on any path.
unsigned long long DrawnPixels(IDirect3DDevice8* device);

// Records the device's draws and clears from now until its next Present (textures, targets as the
// frame found them, every call) and appends them to the file at `path`, which a first call on the
// device empties: the round's frames for the rasterizer's replay benchmark.
void RecordFrame(IDirect3DDevice8* device, const std::string& path);

// Frames the device has presented since it was created.
unsigned long long PresentCount(IDirect3DDevice8* device);
// Number of textures and vertex buffers of the default pool that still live on the device.
int DefaultPoolCount(IDirect3DDevice8* device);

}  // namespace d3d8seam
