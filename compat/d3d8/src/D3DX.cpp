// The D3DX helpers the platform layer uses: texture requirements and the FVF declarator.
#include <d3dx8mesh.h>
#include <d3dx8tex.h>

namespace {

// Adjusts a texture request to what a device can do, and turns an FVF code into a vertex-shader
// declaration. The texture check settles size first, then mip levels, which depend on that size,
// and finally the format, for which it queries the Direct3D object behind the device. Results are
// written back through the caller's pointers, and null ones are skipped.
UINT NextPow2(UINT v) {
  UINT p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

// D3DFMT_UNKNOWN counts as having alpha, so a request that names no format tries A8R8G8B8 first.
bool HasAlpha(D3DFORMAT f) {
  return f == D3DFMT_A8R8G8B8 || f == D3DFMT_A1R5G5B5 || f == D3DFMT_A4R4G4B4 || f == D3DFMT_A8 ||
         f == D3DFMT_A8R3G3B2 || f == D3DFMT_A8P8 || f == D3DFMT_P8 || f == D3DFMT_A8L8 || f == D3DFMT_A4L4 ||
         f == D3DFMT_UNKNOWN;
}

}  // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* levels,
                                     DWORD usage, D3DFORMAT* format, D3DPOOL) {
  if (!device) return D3DERR_INVALIDCALL;
  D3DCAPS8 caps;
  if (FAILED(device->GetDeviceCaps(&caps))) return D3DERR_INVALIDCALL;
  // Null, zero and D3DX_DEFAULT all mean 256, so the size is never zero from here on.
  UINT w = (width && *width && *width != D3DX_DEFAULT) ? *width : 256;
  UINT h = (height && *height && *height != D3DX_DEFAULT) ? *height : 256;
  // 300 becomes 512, and 256 stays. The limits come afterwards: with a maximum of 1024, a width of
  // 1500 goes to 2048 and then back to 1024.
  if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) w = NextPow2(w), h = NextPow2(h);
  if (w > caps.MaxTextureWidth) w = caps.MaxTextureWidth;
  if (h > caps.MaxTextureHeight) h = caps.MaxTextureHeight;
  if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) w = h = (w > h ? w : h);
  if (width) *width = w;
  if (height) *height = h;
  if (levels) {
    // Counts halvings until both sides are down to 1: 256x64 takes eight, so a full chain has 9
    // levels.
    UINT full = 1;
    for (UINT a = w, b = h; a > 1 || b > 1; a >>= 1, b >>= 1) ++full;
    if (*levels == 0 || *levels == D3DX_DEFAULT || *levels > full) *levels = full;
  }
  if (!format) return D3D_OK;

  IDirect3D8* d3d = nullptr;
  // Adds a reference that the Release near the end gives back; a new return in between would leak
  // it.
  if (FAILED(device->GetDirect3D(&d3d))) return D3DERR_INVALIDCALL;
  D3DDISPLAYMODE mode;
  device->GetDisplayMode(&mode);
  // Only the render-target bit of the usage reaches the query; other flags do not influence the
  // choice.
  auto ok = [&](D3DFORMAT f) {
    return SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format,
                                            usage & D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, f));
  };
  HRESULT hr = D3D_OK;
  if (*format == D3DFMT_UNKNOWN || !ok(*format)) {
    // The nearest supported format: keep alpha when the request had it.
    static const D3DFORMAT withAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    static const D3DFORMAT noAlpha[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8};
    const bool alpha = HasAlpha(*format);
    D3DFORMAT chosen = D3DFMT_UNKNOWN;
    // A request with alpha never falls back to a format without it, whereas one without alpha may
    // end up with A8R8G8B8 as a last resort.
    if (alpha) {
      for (D3DFORMAT f : withAlpha)
        if (ok(f)) {
          chosen = f;
          break;
        }
    } else {
      for (D3DFORMAT f : noAlpha)
        if (ok(f)) {
          chosen = f;
          break;
        }
    }
    // The caller's format is left as it was, but width, height and levels have already been
    // updated.
    if (chosen == D3DFMT_UNKNOWN)
      hr = D3DERR_NOTAVAILABLE;
    else
      *format = chosen;
  }
  d3d->Release();
  return hr;
}

HRESULT D3DXDeclaratorFromFVF(DWORD fvf, DWORD decl[MAX_FVF_DECL_SIZE]) {
  if (!decl) return D3DERR_INVALIDCALL;
  int n = 0;
  decl[n++] = D3DVSD_STREAM(0);
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
      decl[n++] = D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
      break;
    case D3DFVF_XYZRHW:
      decl[n++] = D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT4);
      break;
    case D3DFVF_XYZB1:
      decl[n++] = D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
      decl[n++] = D3DVSD_REG(D3DVSDE_BLENDWEIGHT, D3DVSDT_FLOAT1);
      break;
    case D3DFVF_XYZB2:
      decl[n++] = D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
      decl[n++] = D3DVSD_REG(D3DVSDE_BLENDWEIGHT, D3DVSDT_FLOAT2);
      break;
    case D3DFVF_XYZB3:
      decl[n++] = D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
      decl[n++] = D3DVSD_REG(D3DVSDE_BLENDWEIGHT, D3DVSDT_FLOAT3);
      break;
    case D3DFVF_XYZB4:
      decl[n++] = D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3);
      decl[n++] = D3DVSD_REG(D3DVSDE_BLENDWEIGHT, D3DVSDT_FLOAT4);
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  // The order of these tests is the order of the fields in an FVF vertex. Each entry's offset
  // follows from those before it, so moving one would misread the data.
  if (fvf & D3DFVF_NORMAL) decl[n++] = D3DVSD_REG(D3DVSDE_NORMAL, D3DVSDT_FLOAT3);
  if (fvf & D3DFVF_PSIZE) decl[n++] = D3DVSD_REG(D3DVSDE_PSIZE, D3DVSDT_FLOAT1);
  if (fvf & D3DFVF_DIFFUSE) decl[n++] = D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR);
  if (fvf & D3DFVF_SPECULAR) decl[n++] = D3DVSD_REG(D3DVSDE_SPECULAR, D3DVSDT_D3DCOLOR);
  const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets > 8) return D3DERR_INVALIDCALL;
  for (DWORD i = 0; i < sets; ++i) {
    static const DWORD types[4] = {D3DVSDT_FLOAT2, D3DVSDT_FLOAT3, D3DVSDT_FLOAT4, D3DVSDT_FLOAT1};
    // Two bits per set, from bit 16 up, index the table: 0 means two floats, 1 three, 2 four and 3
    // one. For set 1 the shift is 18.
    decl[n++] = D3DVSD_REG(D3DVSDE_TEXCOORD0 + i, types[(fvf >> (16 + 2 * i)) & 3]);
  }
  decl[n++] = D3DVSD_END();
  return D3D_OK;
}
