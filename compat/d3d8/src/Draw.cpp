// Drawing: vertex fetch, primitive assembly, clipping and the hand-over to the rasterizer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Objects.h"
#include "vs/VsBackend.h"

namespace pelmo_d3d8 {
namespace {

// Turns vertices into screen-space points, lines and triangles for the rasterizer. DrawPrimitive
// and DrawPrimitiveUP both reach DrawVertices, which either runs the bound vertex shader and
// passes the result to DrawProcessed, or reads pre-transformed vertices directly. The first path
// clips in clip space before dividing by w; the second clips on screen, and just for huge
// coordinates. Both enclose their output between BeginDraw, which reuses or rebuilds the raster
// state, and EndDraw, which marks the target as changed.
constexpr float kScreenLimit = 524288.0f;  // pre-transformed coordinates beyond this are clipped
constexpr float kGuardBand = 16.0f;        // clip-space guard band, in viewport widths

// Byte offsets inside one vertex. An offset of -1 means the vertex lacks that element.
struct FvfLayout {
  bool rhw = false;
  int size = 0;
  int diffuse = -1, specular = -1, tex = -1;
};

// Walks the format's elements in their fixed memory order, adding up sizes. For XYZRHW, DIFFUSE
// and one 2-float set, diffuse is at 16, the texture coordinates at 20 and the size is 28. An
// unknown position type returns false and leaves out untouched.
bool Layout(DWORD fvf, DWORD texIndex, FvfLayout* out) {
  FvfLayout l;
  int off;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZRHW:
      l.rhw = true, off = 16;
      break;
    case D3DFVF_XYZ:
      off = 12;
      break;
    case D3DFVF_XYZB1:
      off = 16;
      break;
    case D3DFVF_XYZB2:
      off = 20;
      break;
    case D3DFVF_XYZB3:
      off = 24;
      break;
    case D3DFVF_XYZB4:
      off = 28;
      break;
    case D3DFVF_XYZB5:
      off = 32;
      break;
    default:
      return false;
  }
  if (fvf & D3DFVF_NORMAL) off += 12;
  if (fvf & D3DFVF_PSIZE) off += 4;
  if (fvf & D3DFVF_DIFFUSE) l.diffuse = off, off += 4;
  if (fvf & D3DFVF_SPECULAR) l.specular = off, off += 4;
  const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (DWORD i = 0; i < sets; ++i) {
    // Two bits per set give its float count, in the encoding's own order: 0 means 2 floats, 1
    // means 3, 2 means 4 and 3 means 1.
    static const int floats[4] = {2, 3, 4, 1};
    if (i == texIndex) l.tex = off;
    off += 4 * floats[(fvf >> (16 + 2 * i)) & 3];
  }
  l.size = off;
  *out = l;
  return true;
}

// Strips and fans reuse earlier vertices, so 10 strip triangles need 12 vertices and not 30. Zero
// marks an unknown type, but strips and fans return more than zero even for n = 0, so DrawVertices
// tests the count separately.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT n) {
  switch (type) {
    case D3DPT_POINTLIST:
      return n;
    case D3DPT_LINELIST:
      return 2 * n;
    case D3DPT_LINESTRIP:
      return n + 1;
    case D3DPT_TRIANGLELIST:
      return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return n + 2;
    default:
      return 0;
  }
}

// Unpacks ARGB into red, green, blue, alpha order and keeps the 0..255 scale.
void ColorOf(DWORD c, float* out) {
  out[0] = static_cast<float>(c >> 16 & 255);
  out[1] = static_cast<float>(c >> 8 & 255);
  out[2] = static_cast<float>(c & 255);
  out[3] = static_cast<float>(c >> 24);
}

// Screen-space interpolation that keeps the attributes perspective-correct.
RVertex LerpScreen(const RVertex& a, const RVertex& b, float t) {
  RVertex r;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.z = a.z + (b.z - a.z) * t;
  r.rhw = a.rhw + (b.rhw - a.rhw) * t;
  // Attributes are weighted by rhw and divided by the new rhw. Halfway between u = 0 at rhw 1 and
  // u = 1 at rhw 0.25, rhw is 0.625 and u is 0.125 / 0.625 = 0.2, not 0.5. A zero rhw falls back
  // to plain interpolation.
  const float wa = a.rhw * (1.0f - t), wb = b.rhw * t, inv = r.rhw != 0.0f ? 1.0f / r.rhw : 0.0f;
  auto mix = [&](float x, float y) { return r.rhw != 0.0f ? (x * wa + y * wb) * inv : x + (y - x) * t; };
  for (int i = 0; i < 4; ++i) r.c[i] = mix(a.c[i], b.c[i]);
  r.fog = mix(a.fog, b.fog);
  r.u = mix(a.u, b.u);
  r.v = mix(a.v, b.v);
  return r;
}

template <class V, class Dist, class Lerp>
int ClipPolygon(V* in, int n, V* out, Dist dist, Lerp lerp) {
  // Clips a convex polygon against one plane, keeping corners with a distance of at least 0 and
  // adding a point wherever an edge crosses. For distances 2 and -6 the crossing is at t = 2 / 8 =
  // 0.25. One pass can add one corner, so out needs room for n + 1 and must not be the same array
  // as in.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const V& a = in[i];
    const V& b = in[(i + 1) % n];
    float da = dist(a), db = dist(b);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) out[m++] = lerp(a, b, da / (da - db));
  }
  return m;
}

using PV = d3d8shader::ProcessedVertex;
PV LerpClip(const PV& a, const PV& b, float t) {
  PV r;
  const float* pa = &a.pos[0];
  const float* pb = &b.pos[0];
  float* pr = &r.pos[0];
  // The loop treats the vertex as 15 floats in a row, starting at pos. A change to the struct must
  // stop the build here, not corrupt the interpolation.
  static_assert(sizeof(PV) == 15 * sizeof(float));
  // Plain interpolation is right for every attribute here because the position has not yet been
  // divided by w.
  for (int i = 0; i < 15; ++i) pr[i] = pa[i] + (pb[i] - pa[i]) * t;
  return r;
}

}  // namespace

void Device::BeginDraw() {
  // A run of draws with nothing set in between (sprites, one quad each) shares one built state.
  if (stateBuilt_ && !rebuildStateEveryDraw) {
    raster.BeginAgain();
    return;
  }
  RasterState rs;
  BuildRasterState(rs);
  DepthTarget dt;
  if (depthStencil_) dt = depthStencil_->AsDepthTarget();
  raster.Begin(rs, renderTarget_->AsColorTarget(), depthStencil_ ? &dt : nullptr);
  stateBuilt_ = true;
}

void Device::EndDraw() {
  raster.EndDraw();
  // Counts as a change to the target's pixels, even if the draw covered none.
  ++renderTarget_->version;
  // Drawn into a texture: its texels may be what the next draw samples.
  if (renderTarget_->container) stateBuilt_ = false;
}

bool Device::BuildRasterState(RasterState& s) {
  // Depth testing needs a bound surface as well as the state, so ZENABLE without one has no
  // effect.
  s.zTest = rs_[D3DRS_ZENABLE] != D3DZB_FALSE && depthStencil_;
  s.zWrite = rs_[D3DRS_ZWRITEENABLE] != 0;
  s.zFunc = rs_[D3DRS_ZFUNC];
  s.alphaTest = rs_[D3DRS_ALPHATESTENABLE] != 0;
  s.alphaFunc = rs_[D3DRS_ALPHAFUNC];
  s.alphaRef = rs_[D3DRS_ALPHAREF] & 0xFF;
  s.blend = rs_[D3DRS_ALPHABLENDENABLE] != 0;
  s.srcBlend = rs_[D3DRS_SRCBLEND];
  s.destBlend = rs_[D3DRS_DESTBLEND];
  s.blendOp = rs_[D3DRS_BLENDOP];
  s.colorWrite = rs_[D3DRS_COLORWRITEENABLE];
  s.cull = rs_[D3DRS_CULLMODE];
  s.flat = rs_[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  s.fog = rs_[D3DRS_FOGENABLE] != 0;
  s.fogColor = rs_[D3DRS_FOGCOLOR];
  // Texture stage 0 alone feeds the rasterizer; other stages are stored but not read here.
  const DWORD* t = tss_[0];
  s.colorOp = t[D3DTSS_COLOROP];
  s.colorArg1 = t[D3DTSS_COLORARG1];
  s.colorArg2 = t[D3DTSS_COLORARG2];
  s.alphaOp = t[D3DTSS_ALPHAOP];
  s.alphaArg1 = t[D3DTSS_ALPHAARG1];
  s.alphaArg2 = t[D3DTSS_ALPHAARG2];
  s.textureFactor = rs_[D3DRS_TEXTUREFACTOR];
  s.addressU = t[D3DTSS_ADDRESSU];
  s.addressV = t[D3DTSS_ADDRESSV];
  s.magFilter = t[D3DTSS_MAGFILTER];
  s.minFilter = t[D3DTSS_MINFILTER];
  s.mipFilter = t[D3DTSS_MIPFILTER];
  float bias;
  // The bias is a float kept as DWORD bits. Infinity and NaN are replaced by 0 so they cannot
  // upset level selection.
  std::memcpy(&bias, &t[D3DTSS_MIPMAPLODBIAS], 4);
  s.lodBias = std::isfinite(bias) ? bias : 0.0f;
  s.levelCount = 0;
  if (textures_[0]) {
    auto* tex = static_cast<Texture*>(static_cast<IDirect3DTexture8*>(textures_[0]));
    // MAXMIPLEVEL names the largest level to use and is held to the last one that exists: 5 on a
    // texture with 3 levels gives level 2. That level becomes entry 0 for the rasterizer.
    UINT first = std::min<UINT>(t[D3DTSS_MAXMIPLEVEL], static_cast<UINT>(tex->levels.size()) - 1);
    int n = 0;
    for (UINT i = first; i < tex->levels.size() && n < 16; ++i) s.levels[n++] = tex->Expanded(i);
    s.levelCount = n;
  }
  s.clipX0 = static_cast<int>(viewport_.X);
  s.clipY0 = static_cast<int>(viewport_.Y);
  s.clipX1 = static_cast<int>(viewport_.X + viewport_.Width);
  s.clipY1 = static_cast<int>(viewport_.Y + viewport_.Height);
  return true;
}

// Sends a triangle on as it is when its coordinates are moderate and cuts it down otherwise. The
// flat vertex passes through unclipped, so a flat-shaded triangle keeps one colour across all its
// pieces.
void Device::EmitTriangle(const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& flat) {
  auto inside = [](const RVertex& v) {
    return std::fabs(v.x) < kScreenLimit && std::fabs(v.y) < kScreenLimit;
  };
  if (inside(a) && inside(b) && inside(c)) {
    raster.Triangle(a, b, c, flat);
    return;
  }
  // NaN fails the inside test and arrives here. The sum is not finite if any coordinate is NaN or
  // infinite, and such a triangle is dropped.
  if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) return;
  // Three corners plus at most one for each of the four planes make 7, so 12 entries are enough.
  RVertex p0[12] = {a, b, c}, p1[12];
  int n = 3;
  // Clipping goes to half the limit, so rounding in the new corners cannot push them back over it.
  const float L = kScreenLimit * 0.5f;
  n = ClipPolygon(
      p0, n, p1, [&](const RVertex& v) { return v.x + L; }, LerpScreen);
  n = ClipPolygon(
      p1, n, p0, [&](const RVertex& v) { return L - v.x; }, LerpScreen);
  n = ClipPolygon(
      p0, n, p1, [&](const RVertex& v) { return v.y + L; }, LerpScreen);
  n = ClipPolygon(
      p1, n, p0, [&](const RVertex& v) { return L - v.y; }, LerpScreen);
  // After four passes the polygon is back in p0 and is split into a fan: 5 corners give 3
  // triangles. Fewer than 3 corners draw nothing.
  for (int i = 1; i + 1 < n; ++i) raster.Triangle(p0[0], p0[i], p0[i + 1], flat);
}

HRESULT Device::DrawVertices(D3DPRIMITIVETYPE type, UINT count, const std::uint8_t* data, UINT stride,
                             UINT available) {
  const UINT nv = VertexCount(type, count);
  // Drawing zero primitives of a known type succeeds and does nothing; an unknown type is an
  // error.
  if (nv == 0 || count == 0)
    return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN ? D3D_OK : D3DERR_INVALIDCALL;
  // The last vertex must at least begin inside the data. The product is 64-bit so a large count
  // cannot wrap past the test.
  if (stride == 0 || static_cast<std::uint64_t>(nv - 1) * stride >= available) return D3DERR_INVALIDCALL;

  // Odd values are shader handles and even ones are vertex formats, as CreateVertexShader
  // arranges.
  if (shader_ & 1) {
    d3d8shader::Backend* backend = d3d8shader::GetBackend();
    if (!backend) return D3DERR_INVALIDCALL;
    d3d8shader::Stream streams[16];
    for (int i = 0; i < 16; ++i) {
      auto* vb = static_cast<VertexBuffer*>(streams_[i]);
      streams[i] = vb ? d3d8shader::Stream{vb->data.data(), static_cast<UINT>(vb->data.size()), strides_[i]}
                      : d3d8shader::Stream{nullptr, 0, 0};
    }
    // Stream 0 is what the caller gave (a user pointer or the bound buffer from the start vertex on).
    streams[0] = {data, available, stride};
    processed_.resize(nv);
    // The shader runs over all vertices before BeginDraw, so a failure leaves nothing half drawn.
    // The lookup finds an entry because SetVertexShader checks handles and deletion unbinds them.
    if (!backend->Run(shaders_[shader_], constants_, streams, 16, 0, nv, processed_.data()))
      return D3DERR_INVALIDCALL;
    return DrawProcessed(type, count, processed_.data());
  }

  FvfLayout l;
  // The low word of TEXCOORDINDEX selects the coordinate set. Without a shader just
  // pre-transformed vertices are accepted, as no transform is done here.
  if (!Layout(shader_, tss_[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF, &l) || !l.rhw) return D3DERR_INVALIDCALL;
  // The last vertex needs its own size and not a full stride: 4 vertices of 28 bytes at stride 32
  // need 96 + 28 = 124 bytes.
  if (static_cast<std::uint64_t>(nv - 1) * stride + static_cast<UINT>(l.size) > available)
    return D3DERR_INVALIDCALL;
  std::vector<RVertex>& v = screen_;
  v.resize(nv);
  for (UINT i = 0; i < nv; ++i) {
    const std::uint8_t* p = data + static_cast<std::size_t>(i) * stride;
    RVertex& r = v[i];
    // Copies x, y, z and rhw in one go, which relies on them being adjacent in RVertex. memcpy
    // also copes with unaligned vertex data.
    std::memcpy(&r.x, p, 16);
    // A vertex without a diffuse colour is opaque white, which leaves a modulated texture
    // unchanged.
    DWORD diffuse = 0xFFFFFFFF;
    if (l.diffuse >= 0) std::memcpy(&diffuse, p + l.diffuse, 4);
    ColorOf(diffuse, r.c);
    // Vertex fog travels in the specular alpha; a vertex without a specular colour is unfogged.
    r.fog = 1.0f;
    if (l.specular >= 0) {
      DWORD specular;
      std::memcpy(&specular, p + l.specular, 4);
      r.fog = static_cast<float>(specular >> 24) / 255.0f;
    }
    r.u = r.v = 0.0f;
    if (l.tex >= 0) std::memcpy(&r.u, p + l.tex, 8);
  }

  // All checks are done by now, so each BeginDraw here is matched by the EndDraw below.
  BeginDraw();
  const bool last = rs_[D3DRS_LASTPIXEL] != 0;
  switch (type) {
    case D3DPT_POINTLIST:
      for (UINT i = 0; i < count; ++i) raster.Point(v[i]);
      break;
    case D3DPT_LINELIST:
      for (UINT i = 0; i < count; ++i) raster.Line(v[2 * i], v[2 * i + 1], last);
      break;
    case D3DPT_LINESTRIP:
      for (UINT i = 0; i < count; ++i) raster.Line(v[i], v[i + 1], last);
      break;
    case D3DPT_TRIANGLELIST:
      for (UINT i = 0; i < count; ++i) EmitTriangle(v[3 * i], v[3 * i + 1], v[3 * i + 2], v[3 * i]);
      break;
    case D3DPT_TRIANGLESTRIP:
      for (UINT i = 0; i < count; ++i) {
        // Winding alternates along a strip, so odd triangles swap their first two corners to face
        // the same way for culling. The flat colour still comes from v[i].
        if (i & 1)
          EmitTriangle(v[i + 1], v[i], v[i + 2], v[i]);
        else
          EmitTriangle(v[i], v[i + 1], v[i + 2], v[i]);
      }
      break;
    default:
      // The remaining type is the fan. Its flat colour comes from v[i + 1], since v[0] is shared
      // by all its triangles.
      for (UINT i = 0; i < count; ++i) EmitTriangle(v[0], v[i + 1], v[i + 2], v[i + 1]);
      break;
  }
  EndDraw();
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("DrawPrimitive"); FAILED(hr)) return hr;
  if (logging) Log("DrawPrimitive(%u, %u, %u)", static_cast<unsigned>(type), start, count);
  auto* vb = static_cast<VertexBuffer*>(streams_[0]);
  // A locked buffer may be in the middle of being written, so drawing from it is refused.
  if (!vb || vb->locked) return D3DERR_INVALIDCALL;
  const UINT stride = strides_[0];
  // Computed in 64 bits so that a large start vertex cannot wrap round to a valid offset.
  const std::uint64_t offset = static_cast<std::uint64_t>(start) * stride;
  if (offset >= vb->data.size()) return D3DERR_INVALIDCALL;
  return DrawVertices(type, count, vb->data.data() + offset, stride,
                      static_cast<UINT>(vb->data.size() - offset));
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (HRESULT hr = Injected("DrawPrimitiveUP"); FAILED(hr)) return hr;
  if (logging) Log("DrawPrimitiveUP(%u, %u, %u)", static_cast<unsigned>(type), count, stride);
  if (!data) return D3DERR_INVALIDCALL;
  // The caller's array holds exactly the vertices the primitives need.
  const UINT nv = VertexCount(type, count);
  // This size becomes the available bytes in DrawVertices, whose checks then also catch a stride
  // smaller than the vertex.
  const std::uint64_t bytes = static_cast<std::uint64_t>(nv) * stride;
  if (bytes > 0x7FFFFFFF) return D3DERR_INVALIDCALL;
  // DrawPrimitiveUP unbinds stream 0, as Direct3D does.
  if (streams_[0]) streams_[0]->Release(), streams_[0] = nullptr;
  return DrawVertices(type, count, static_cast<const std::uint8_t*>(data), stride, static_cast<UINT>(bytes));
}

// Takes vertices in clip space, clips them and maps them to the viewport. It locks for itself
// because it can also be entered from outside through d3d8shader; the mutex is recursive, so the
// call from DrawVertices passes.
HRESULT Device::DrawProcessed(D3DPRIMITIVETYPE type, UINT count, const PV* v) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  const UINT nv = VertexCount(type, count);
  // An unknown type has a vertex count of 0 and is turned away here, before BeginDraw.
  if (!v || nv == 0) return D3DERR_INVALIDCALL;
  BeginDraw();
  const float hw = static_cast<float>(viewport_.Width) * 0.5f,
              hh = static_cast<float>(viewport_.Height) * 0.5f;
  const float ox = static_cast<float>(viewport_.X), oy = static_cast<float>(viewport_.Y);
  const float zmin = viewport_.MinZ, zrange = viewport_.MaxZ - viewport_.MinZ;
  // Divides by w and maps to pixels, with y flipped because clip space points up. In a 640x480
  // viewport at the origin, x = 0 gives 320 and y = w gives 0. The caller must have made sure that
  // w is above zero.
  auto toScreen = [&](const PV& p) {
    RVertex r;
    const float rhw = 1.0f / p.pos[3];
    r.x = ox + (1.0f + p.pos[0] * rhw) * hw;
    r.y = oy + (1.0f - p.pos[1] * rhw) * hh;
    r.z = zmin + p.pos[2] * rhw * zrange;
    r.rhw = rhw;
    for (int i = 0; i < 4; ++i) r.c[i] = std::clamp(p.diffuse[i], 0.0f, 1.0f) * 255.0f;
    r.fog = std::clamp(p.fog, 0.0f, 1.0f);
    r.u = p.tex[0];
    r.v = p.tex[1];
    return r;
  };
  // Inside when every distance is >= 0: near, far, w > 0 and the guard band.
  auto planes = [](int k, const PV& p) {
    const float x = p.pos[0], y = p.pos[1], z = p.pos[2], w = p.pos[3];
    switch (k) {
      case 0:
        return z;
      case 1:
        return w - z;
      case 2:
        // Keeping w slightly above zero keeps the division in toScreen finite.
        return w - 1e-6f;
      case 3:
        // Geometry a little off screen is left to the rasterizer's clip rectangle, which saves
        // cutting triangles. At 16 * w a 640-wide viewport at 0 reaches x = 5440.
        return kGuardBand * w - x;
      case 4:
        return kGuardBand * w + x;
      case 5:
        return kGuardBand * w - y;
      default:
        return kGuardBand * w + y;
    }
  };
  auto insideAll = [&](const PV& p) {
    for (int k = 0; k < 7; ++k)
      if (!(planes(k, p) >= 0)) return false;
    return true;
  };
  auto triangle = [&](const PV& a, const PV& b, const PV& c, const PV& flat) {
    RVertex f = toScreen(flat.pos[3] > 0 ? flat : a);
    if (insideAll(a) && insideAll(b) && insideAll(c)) {
      raster.Triangle(toScreen(a), toScreen(b), toScreen(c), f);
      return;
    }
    // Seven planes can add at most one corner each, so a triangle grows to 10 at most and fits in
    // 16.
    PV p0[16] = {a, b, c}, p1[16];
    int n = 3;
    for (int k = 0; k < 7 && n >= 3; ++k) {
      n = ClipPolygon(
          p0, n, p1, [&](const PV& p) { return planes(k, p); }, LerpClip);
      // The result is copied back so that each plane starts from p0, whatever the number of
      // passes.
      std::copy(p1, p1 + n, p0);
    }
    if (n < 3) return;
    RVertex s0 = toScreen(p0[0]);
    for (int i = 1; i + 1 < n; ++i) raster.Triangle(s0, toScreen(p0[i]), toScreen(p0[i + 1]), f);
  };
  // The ends are copies, so they can be moved plane by plane. A line with both ends outside one
  // plane is dropped; otherwise the outside end moves to the crossing. Distances -1 and 3 put a at
  // t = 0.25.
  auto line = [&](PV a, PV b) {
    for (int k = 0; k < 7; ++k) {
      float da = planes(k, a), db = planes(k, b);
      if (da < 0 && db < 0) return;
      if (da < 0)
        a = LerpClip(a, b, da / (da - db));
      else if (db < 0)
        b = LerpClip(a, b, da / (da - db));
    }
    raster.Line(toScreen(a), toScreen(b), rs_[D3DRS_LASTPIXEL] != 0);
  };
  switch (type) {
    case D3DPT_POINTLIST:
      for (UINT i = 0; i < count; ++i)
        if (insideAll(v[i])) raster.Point(toScreen(v[i]));
      break;
    case D3DPT_LINELIST:
      for (UINT i = 0; i < count; ++i) line(v[2 * i], v[2 * i + 1]);
      break;
    case D3DPT_LINESTRIP:
      for (UINT i = 0; i < count; ++i) line(v[i], v[i + 1]);
      break;
    case D3DPT_TRIANGLELIST:
      for (UINT i = 0; i < count; ++i) triangle(v[3 * i], v[3 * i + 1], v[3 * i + 2], v[3 * i]);
      break;
    case D3DPT_TRIANGLESTRIP:
      for (UINT i = 0; i < count; ++i) {
        if (i & 1)
          triangle(v[i + 1], v[i], v[i + 2], v[i]);
        else
          triangle(v[i], v[i + 1], v[i + 2], v[i]);
      }
      break;
    case D3DPT_TRIANGLEFAN:
      for (UINT i = 0; i < count; ++i) triangle(v[0], v[i + 1], v[i + 2], v[i + 1]);
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  EndDraw();
  return D3D_OK;
}

}  // namespace pelmo_d3d8

namespace d3d8shader {
namespace {
Backend* g_backend = vs::VertexShaderBackend();  // the vs.1.1 interpreter
}
// The pointer is stored without taking ownership. Null is allowed and makes shader creation and
// shader draws fail. Existing programs are later run and destroyed through the backend current at
// that time, so it should be set before shaders are created.
void SetBackend(Backend* backend) { g_backend = backend; }
Backend* GetBackend() { return g_backend; }
// Lets code outside the device draw vertices that are already in clip space, using the device's
// current target, states and viewport.
HRESULT DrawProcessed(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, UINT primitiveCount,
                      const ProcessedVertex* vertices) {
  if (!device) return D3DERR_INVALIDCALL;
  return pelmo_d3d8::AsDevice(device)->DrawProcessed(type, primitiveCount, vertices);
}
}  // namespace d3d8shader
