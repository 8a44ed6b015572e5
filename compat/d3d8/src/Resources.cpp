// Surfaces, textures and vertex buffers: plain memory owned by the device's objects.
#include <algorithm>
#include <cstring>

#include "Objects.h"

namespace pelmo_d3d8 {

// ---- surfaces -------------------------------------------------------------------------------

Surface::Surface(Device* d, Texture* c, UINT w, UINT h, D3DFORMAT f, DWORD u, D3DPOOL p, bool lock)
    : device(d), container(c), width(w), height(h), format(f), usage(u), pool(p), lockable(lock) {
  // A depth surface keeps one float per pixel, starting at the far value 1.0, and leaves `bits`
  // empty; LockRect relies on that to refuse it.
  if (IsDepthFormat(f)) {
    depth.assign(static_cast<std::size_t>(w) * h, 1.0f);
    pitch = static_cast<int>(w) * 4;
  } else {
    // Rows are padded to a multiple of four bytes: five 16-bit pixels take 10 bytes and get a
    // pitch of 12.
    pitch = (static_cast<int>(w) * BytesPerPixel(f) + 3) & ~3;
    bits.assign(static_cast<std::size_t>(pitch) * h, 0);
  }
}

// Only a standalone surface settles with the device here. For a texture's level, the texture's
// destructor has already flushed the queued draws before it destroys its levels.
Surface::~Surface() {
  if (!container && device) {
    device->raster.Flush();
    device->Disown(this);
  }
}

HRESULT Surface::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirect3DSurface8) {
    *ppv = static_cast<IDirect3DSurface8*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// A level shares its texture's reference count, so holding any level keeps the whole texture alive
// and `refs` counts only for standalone surfaces.
ULONG Surface::AddRef() { return container ? container->AddRef() : ++refs; }

ULONG Surface::Release() {
  // This may drop the texture's last reference and destroy this surface with it, so no member is
  // touched afterwards.
  if (container) return container->Release();
  ULONG n = --refs;
  if (n == 0) delete this;
  return n;
}

HRESULT Surface::GetDevice(IDirect3DDevice8** ppDevice) {
  if (!ppDevice || !device) return D3DERR_INVALIDCALL;
  device->AddRef();
  *ppDevice = device;
  return D3D_OK;
}

HRESULT Surface::GetContainer(REFIID riid, void** ppContainer) {
  if (!ppContainer) return D3DERR_INVALIDCALL;
  // The container is asked for the interface, so it also takes the reference handed to the caller;
  // a standalone surface answers with its device instead.
  if (container) return container->QueryInterface(riid, ppContainer);
  return device ? device->QueryInterface(riid, ppContainer) : D3DERR_INVALIDCALL;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* d) {
  if (HRESULT hr = Injected("GetDesc"); FAILED(hr)) return hr;
  if (!d) return D3DERR_INVALIDCALL;
  d->Format = format;
  d->Type = D3DRTYPE_SURFACE;
  d->Usage = usage;
  d->Pool = pool;
  // The size is that of the storage held here: four bytes per depth value, or the colour rows
  // including their padding.
  d->Size = static_cast<UINT>(IsDepthFormat(format) ? depth.size() * 4 : bits.size());
  d->MultiSampleType = D3DMULTISAMPLE_NONE;
  d->Width = width;
  d->Height = height;
  return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* lr, const RECT* r, DWORD flags) {
  // The guard stays empty once the device is gone, since the mutex belongs to the device.
  std::unique_lock<std::recursive_mutex> guard;
  if (device) guard = std::unique_lock<std::recursive_mutex>(device->mutex);
  if (HRESULT hr = Injected("LockRect"); FAILED(hr)) return hr;
  // Every refusal comes before `locked` is set, so a failed call needs no UnlockRect. Empty `bits`
  // means a depth surface.
  if (!lr || !lockable || locked || bits.empty()) return D3DERR_INVALIDCALL;
  // The caller reads or writes the texels: queued draws that target or sample them go first (the
  // others stay queued; a converted texture's draws sample its copy, renewed only after the unlock).
  if (device && device->raster.Touches(bits.data(), bits.data() + bits.size())) device->raster.Flush();
  LONG x = 0, y = 0;
  // The right and bottom edges are exclusive and may equal the size. Negative left and top are
  // refused first and the rectangle must not be empty, so the casts to unsigned only see positive
  // values.
  if (r) {
    if (r->left < 0 || r->top < 0 || r->left >= r->right || r->top >= r->bottom ||
        static_cast<UINT>(r->right) > width || static_cast<UINT>(r->bottom) > height)
      return D3DERR_INVALIDCALL;
    x = r->left;
    y = r->top;
  }
  locked = true;
  lockedReadOnly = flags & D3DLOCK_READONLY;
  lr->Pitch = pitch;
  // With 16-bit pixels and a pitch of 12, a rectangle starting at (2, 3) begins at byte 3 * 12 + 2
  // * 2 = 40. The pitch stays that of the whole surface.
  lr->pBits =
      bits.data() + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * BytesPerPixel(format);
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  std::unique_lock<std::recursive_mutex> guard;
  if (device) guard = std::unique_lock<std::recursive_mutex>(device->mutex);
  if (!locked) return D3DERR_INVALIDCALL;
  locked = false;
  // The new version is what makes Texture::Expanded convert the level again; a read-only lock
  // keeps the converted copy valid.
  if (!lockedReadOnly) {
    ++version;
    if (device) device->StateChanged();  // a draw's state holds converted texels
  }
  // An injected failure is reported after the unlock, so the surface stays usable.
  return Injected("UnlockRect");
}

// The target only points into `bits`, so it must not outlive the surface.
ColorTarget Surface::AsColorTarget() {
  ColorTarget t;
  t.bits = bits.data();
  t.pitch = pitch;
  t.width = static_cast<int>(width);
  t.height = static_cast<int>(height);
  t.format = format;
  return t;
}

DepthTarget Surface::AsDepthTarget() {
  DepthTarget t;
  t.bits = depth.data();
  // Counted in floats, unlike the surface's own `pitch`, which is in bytes.
  t.pitch = static_cast<int>(width);
  t.width = static_cast<int>(width);
  t.height = static_cast<int>(height);
  return t;
}

// ---- textures -------------------------------------------------------------------------------

Texture::Texture(Device* d, UINT w, UINT h, UINT count, DWORD u, D3DFORMAT f, D3DPOOL p)
    : ComObject({&IID_IDirect3DResource8, &IID_IDirect3DBaseTexture8, &IID_IDirect3DTexture8}),
      device(d),
      usage(u),
      format(f),
      pool(p) {
  if (p == D3DPOOL_DEFAULT) ++d->defaultPoolCount;
  // The callback cuts the texture and its levels off from the device. From then on GetDevice
  // fails, locks take no mutex and the destructor leaves the device alone.
  d->Adopt(this, [this] {
    device = nullptr;
    for (auto& l : levels) l->device = nullptr;
  });
  // Render-target levels are not lockable, as on the hardware; their texels come back by CopyRects.
  const bool lockable = !(u & D3DUSAGE_RENDERTARGET);
  // Each side halves down to 1 on its own: 8x2 is followed by 4x1, 2x1 and 1x1.
  for (UINT i = 0; i < count; ++i) {
    levels.push_back(std::make_unique<Surface>(d, this, w, h, f, u, p, lockable));
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  cache_.resize(count);
}

Texture::~Texture() {
  if (device) device->raster.Flush();  // queued draws may still sample these texels
  levels.clear();
  if (!device) return;
  if (pool == D3DPOOL_DEFAULT) --device->defaultPoolCount;
  device->Disown(this);
}

HRESULT Texture::GetDevice(IDirect3DDevice8** ppDevice) {
  if (!ppDevice || !device) return D3DERR_INVALIDCALL;
  device->AddRef();
  *ppDevice = device;
  return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* d) {
  if (HRESULT hr = Injected("GetLevelDesc"); FAILED(hr)) return hr;
  if (level >= levels.size()) return D3DERR_INVALIDCALL;
  return levels[level]->GetDesc(d);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** pp) {
  if (HRESULT hr = Injected("GetSurfaceLevel"); FAILED(hr)) return hr;
  if (!pp || level >= levels.size()) return D3DERR_INVALIDCALL;
  *pp = levels[level].get();
  // Counted on the texture, where the caller's Release of the level will also land.
  AddRef();
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lr, const RECT* r, DWORD flags) {
  if (level >= levels.size()) return D3DERR_INVALIDCALL;
  return levels[level]->LockRect(lr, r, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= levels.size()) return D3DERR_INVALIDCALL;
  return levels[level]->UnlockRect();
}

// Gives level `i` as 32-bit texels, either in place or from a cached conversion keyed by the
// surface's version, the palette number and the palette's version. The caller must pass an
// existing level; the index is not checked.
const MipLevel& Texture::Expanded(UINT i) {
  Surface& s = *levels[i];
  Cache& c = cache_[i];
  const bool paletted = format == D3DFMT_P8;
  const Palette* pal = paletted && device ? device->FindPalette(device->CurrentPaletteNumber()) : nullptr;
  // Formats without a palette always get the key ~0u and 0, so only the surface's version can
  // outdate their copy.
  const UINT palNo = paletted && device ? device->CurrentPaletteNumber() : ~0u;
  const std::uint32_t palVersion = pal ? pal->version : 0;
  c.level.width = static_cast<int>(s.width);
  c.level.height = static_cast<int>(s.height);
  if (format == D3DFMT_A8R8G8B8 && s.pitch == static_cast<int>(s.width) * 4) {
    // Already in the sampler's layout: read in place.
    c.level.texels = reinterpret_cast<const std::uint32_t*>(s.bits.data());
    return c.level;
  }
  // The check for empty texels forces the first conversion even when the keys happen to match.
  if (c.version == s.version && c.palette == palNo && c.paletteVersion == palVersion && !c.texels.empty()) {
    c.level.texels = c.texels.data();
    return c.level;
  }
  // The cache is about to be rewritten: queued draws that sample the old texels land first.
  if (device && device->raster.Touches(c.texels.data(), c.texels.data() + c.texels.size()))
    device->raster.Flush();
  // Resizing may move the storage, another reason for the flush to come first.
  c.texels.resize(static_cast<std::size_t>(s.width) * s.height);
  const int bpp = BytesPerPixel(format);
  for (UINT y = 0; y < s.height; ++y) {
    // Source rows step by the padded pitch while the copy is packed: a palette-indexed level 5
    // wide reads rows 8 bytes apart and writes rows 5 words apart.
    const std::uint8_t* row = s.bits.data() + static_cast<std::size_t>(y) * s.pitch;
    std::uint32_t* out = c.texels.data() + static_cast<std::size_t>(y) * s.width;
    if (paletted) {
      for (UINT x = 0; x < s.width; ++x) {
        if (pal) {
          const PALETTEENTRY& e = pal->entries[row[x]];
          // The entry's flags byte serves as alpha: flags 0x80 with red 0x10, green 0x20 and blue
          // 0x30 gives 0x80102030.
          out[x] = static_cast<std::uint32_t>(e.peFlags) << 24 | e.peRed << 16 | e.peGreen << 8 | e.peBlue;
        } else {
          out[x] = 0xFF000000u;  // no palette set: opaque black
        }
      }
    } else {
      for (UINT x = 0; x < s.width; ++x) out[x] = UnpackPixel(format, row + x * bpp);
    }
  }
  c.version = s.version;
  c.palette = palNo;
  c.paletteVersion = palVersion;
  c.level.texels = c.texels.data();
  return c.level;
}

// ---- vertex buffers -------------------------------------------------------------------------

VertexBuffer::VertexBuffer(Device* d, UINT length, DWORD u, DWORD f, D3DPOOL p)
    : ComObject({&IID_IDirect3DResource8, &IID_IDirect3DVertexBuffer8}),
      device(d),
      usage(u),
      fvf(f),
      pool(p),
      data(length, 0) {
  if (p == D3DPOOL_DEFAULT) ++d->defaultPoolCount;
  // After this callback the destructor skips both the pool count and Disown.
  d->Adopt(this, [this] { device = nullptr; });
}

VertexBuffer::~VertexBuffer() {
  if (!device) return;
  if (pool == D3DPOOL_DEFAULT) --device->defaultPoolCount;
  device->Disown(this);
}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice8** ppDevice) {
  if (!ppDevice || !device) return D3DERR_INVALIDCALL;
  device->AddRef();
  *ppDevice = device;
  return D3D_OK;
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** pp, DWORD) {
  std::unique_lock<std::recursive_mutex> guard;
  if (device) guard = std::unique_lock<std::recursive_mutex>(device->mutex);
  if (HRESULT hr = Injected("Lock"); FAILED(hr)) return hr;
  if (!pp || locked) return D3DERR_INVALIDCALL;
  // A size of 0 locks the whole buffer from the offset.
  if (offset > data.size() || (size != 0 && size > data.size() - offset)) return D3DERR_INVALIDCALL;
  locked = true;
  *pp = data.data() + offset;
  return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
  std::unique_lock<std::recursive_mutex> guard;
  if (device) guard = std::unique_lock<std::recursive_mutex>(device->mutex);
  if (!locked) return D3DERR_INVALIDCALL;
  // Cleared before an injected failure is returned, so the buffer can be locked again either way.
  locked = false;
  return Injected("Unlock");
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* d) {
  if (!d) return D3DERR_INVALIDCALL;
  d->Format = D3DFMT_VERTEXDATA;
  d->Type = D3DRTYPE_VERTEXBUFFER;
  d->Usage = usage;
  d->Pool = pool;
  d->Size = static_cast<UINT>(data.size());
  d->FVF = fvf;
  return D3D_OK;
}

}  // namespace pelmo_d3d8
