#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "RasterRecord.h"
#include "SpanKernel.h"
#include "TileWorkers.h"

namespace pelmo_d3d8 {
namespace {

constexpr int kBatch = 64;
constexpr int kTile = 64;             // tiles of kTile x kTile pixels
constexpr std::size_t kPrefetch = 4;  // primitives fetched ahead while a tile draws
constexpr int kSub = 16;              // sub-pixel steps per pixel (4 bits)
constexpr int kSetUpRun = 512;        // triangles set up per job of the flush
// Tiles with something to draw per thread that draws them. Waking a worker costs about as much CPU
// as it saves below some 40 tiles (drawn frames of a round compared at 0, 1, 3 and 7 helpers).
constexpr int kTilesPerThread = 40;

// Float to int without undefined behaviour for huge values or NaN.
inline int ToInt(float f) {
  if (!(f > -1.0e9f)) return -1000000000;
  if (!(f < 1.0e9f)) return 1000000000;
  return static_cast<int>(f);
}
inline int FloorInt(float f) {
  int i = ToInt(f);
  return (static_cast<float>(i) > f) ? i - 1 : i;
}
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  // Edges of on-screen triangles fit 32 bits, where the division is several times cheaper.
  if (a == static_cast<std::int32_t>(a) && b == static_cast<std::int32_t>(b)) {
    const std::int32_t a32 = static_cast<std::int32_t>(a), b32 = static_cast<std::int32_t>(b);
    std::int32_t q = a32 / b32;
    if ((a32 % b32) != 0 && a32 < 0) --q;
    return q;
  }
  std::int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Exact round(a * b / 255) for 8-bit a and b.
inline std::uint32_t Mul8(std::uint32_t a, std::uint32_t b) {
  std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}
inline std::uint32_t Clamp255(int v) { return v < 0 ? 0u : (v > 255 ? 255u : static_cast<std::uint32_t>(v)); }
inline std::uint32_t ToByte(float f) {
  if (!(f > 0.0f)) return 0;
  if (f >= 255.0f) return 255;
  return static_cast<std::uint32_t>(f + 0.5f);
}

// Pixels [x, x + n) of row y. They belong to the span's logical batch that starts at lx and holds
// ln pixels: values are interpolated from that batch's start, so a batch cut at a tile edge gives
// the same pixels as the whole one.
struct Batch {
  int x, y, n;
  int lx, ln;
  std::uint8_t mask[kBatch];
  float z[kBatch];
  float u[kBatch], v[kBatch];
  std::uint32_t diffuse[kBatch];
  std::uint32_t tex[kBatch];
  std::uint32_t color[kBatch];
  std::uint8_t fog[kBatch];
};

// ---- depth ----------------------------------------------------------------------------------

// Depths (float) and alphas (unsigned) compare alike; any other function passes, as ALWAYS.
template <DWORD F, class T>
inline bool Compare(T a, T b) {
  if constexpr (F == D3DCMP_NEVER) return false;
  if constexpr (F == D3DCMP_LESS) return a < b;
  if constexpr (F == D3DCMP_EQUAL) return a == b;
  if constexpr (F == D3DCMP_LESSEQUAL) return a <= b;
  if constexpr (F == D3DCMP_GREATER) return a > b;
  if constexpr (F == D3DCMP_NOTEQUAL) return a != b;
  if constexpr (F == D3DCMP_GREATEREQUAL) return a >= b;
  return true;
}

template <DWORD F>
int DepthTestLoop(Batch& b, const float* zrow) {
  int live = 0;
  for (int i = 0; i < b.n; ++i) {
    bool pass = Compare<F, float>(b.z[i], zrow[i]);
    b.mask[i] = pass;
    live += pass;
  }
  return live;
}
int DepthTest(DWORD func, Batch& b, const float* zrow) {
  switch (func) {
    case D3DCMP_NEVER:
      return DepthTestLoop<D3DCMP_NEVER>(b, zrow);
    case D3DCMP_LESS:
      return DepthTestLoop<D3DCMP_LESS>(b, zrow);
    case D3DCMP_EQUAL:
      return DepthTestLoop<D3DCMP_EQUAL>(b, zrow);
    case D3DCMP_LESSEQUAL:
      return DepthTestLoop<D3DCMP_LESSEQUAL>(b, zrow);
    case D3DCMP_GREATER:
      return DepthTestLoop<D3DCMP_GREATER>(b, zrow);
    case D3DCMP_NOTEQUAL:
      return DepthTestLoop<D3DCMP_NOTEQUAL>(b, zrow);
    case D3DCMP_GREATEREQUAL:
      return DepthTestLoop<D3DCMP_GREATEREQUAL>(b, zrow);
    default:
      return DepthTestLoop<D3DCMP_ALWAYS>(b, zrow);
  }
}

template <DWORD F>
int AlphaTestLoop(Batch& b, std::uint32_t ref) {
  int live = 0;
  for (int i = 0; i < b.n; ++i) {
    bool pass = b.mask[i] && Compare<F, std::uint32_t>(b.color[i] >> 24, ref);
    b.mask[i] = pass;
    live += pass;
  }
  return live;
}
int AlphaTest(DWORD func, Batch& b, std::uint32_t ref) {
  switch (func) {
    case D3DCMP_NEVER:
      return AlphaTestLoop<D3DCMP_NEVER>(b, ref);
    case D3DCMP_LESS:
      return AlphaTestLoop<D3DCMP_LESS>(b, ref);
    case D3DCMP_EQUAL:
      return AlphaTestLoop<D3DCMP_EQUAL>(b, ref);
    case D3DCMP_LESSEQUAL:
      return AlphaTestLoop<D3DCMP_LESSEQUAL>(b, ref);
    case D3DCMP_GREATER:
      return AlphaTestLoop<D3DCMP_GREATER>(b, ref);
    case D3DCMP_NOTEQUAL:
      return AlphaTestLoop<D3DCMP_NOTEQUAL>(b, ref);
    case D3DCMP_GREATEREQUAL:
      return AlphaTestLoop<D3DCMP_GREATEREQUAL>(b, ref);
    default:
      return AlphaTestLoop<D3DCMP_ALWAYS>(b, ref);
  }
}

// ---- interpolation --------------------------------------------------------------------------

inline float PlaneAt(const Plane& p, float dx, float dy) { return p.a0 + p.dx * dx + p.dy * dy; }

template <bool Persp, bool Gouraud, bool Tex, bool Fog>
void InterpLoop(const Prim& pr, Batch& b) {
  const float dx0 = static_cast<float>(b.lx) - pr.xr, dy = static_cast<float>(b.y) - pr.yr;
  const int off = b.x - b.lx;
  const Plane* p = pr.p;
  float w0 = PlaneAt(p[kPW], dx0, dy), wd = p[kPW].dx;
  float r0 = 0, g0 = 0, bl0 = 0, a0 = 0, f0 = 0, u0 = 0, v0 = 0;
  if constexpr (Gouraud) {
    r0 = PlaneAt(p[kPR], dx0, dy);
    g0 = PlaneAt(p[kPG], dx0, dy);
    bl0 = PlaneAt(p[kPB], dx0, dy);
    a0 = PlaneAt(p[kPA], dx0, dy);
  }
  if constexpr (Fog) f0 = PlaneAt(p[kPF], dx0, dy);
  if constexpr (Tex) {
    u0 = PlaneAt(p[kPU], dx0, dy);
    v0 = PlaneAt(p[kPV], dx0, dy);
  }
  int i = 0;
  if constexpr (Persp && Tex && !Gouraud && !Fog) {
    // The textured fill: the divide four pixels at a time, zero where 1/w is zero (as below).
    const __m128 w0v = _mm_set1_ps(w0), wdv = _mm_set1_ps(wd), zero = _mm_setzero_ps(),
                 one = _mm_set1_ps(1.0f);
    const __m128 u0v = _mm_set1_ps(u0), udv = _mm_set1_ps(p[kPU].dx), v0v = _mm_set1_ps(v0),
                 vdv = _mm_set1_ps(p[kPV].dx);
    for (; i + 4 <= b.n; i += 4) {
      const __m128 fi = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(i + off), _mm_setr_epi32(0, 1, 2, 3)));
      const __m128 w = _mm_add_ps(w0v, _mm_mul_ps(wdv, fi));
      const __m128 inv = _mm_and_ps(_mm_div_ps(one, w), _mm_cmpneq_ps(w, zero));
      _mm_storeu_ps(b.u + i, _mm_mul_ps(_mm_add_ps(u0v, _mm_mul_ps(udv, fi)), inv));
      _mm_storeu_ps(b.v + i, _mm_mul_ps(_mm_add_ps(v0v, _mm_mul_ps(vdv, fi)), inv));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(b.diffuse + i),
                       _mm_set1_epi32(static_cast<int>(pr.flatColor)));
    }
  }
  for (; i < b.n; ++i) {
    const float fi = static_cast<float>(i + off);
    float inv = 1.0f;
    if constexpr (Persp) {
      float w = w0 + wd * fi;
      inv = (w != 0.0f) ? 1.0f / w : 0.0f;
    }
    if constexpr (Tex) {
      b.u[i] = (u0 + p[kPU].dx * fi) * inv;
      b.v[i] = (v0 + p[kPV].dx * fi) * inv;
    }
    if constexpr (Gouraud) {
      std::uint32_t r = ToByte((r0 + p[kPR].dx * fi) * inv), g = ToByte((g0 + p[kPG].dx * fi) * inv);
      std::uint32_t bb = ToByte((bl0 + p[kPB].dx * fi) * inv), a = ToByte((a0 + p[kPA].dx * fi) * inv);
      b.diffuse[i] = a << 24 | r << 16 | g << 8 | bb;
    } else {
      b.diffuse[i] = pr.flatColor;
    }
    if constexpr (Fog) b.fog[i] = static_cast<std::uint8_t>(ToByte((f0 + p[kPF].dx * fi) * inv * 255.0f));
  }
}
using InterpFn = void (*)(const Prim&, Batch&);
template <bool P, bool G>
InterpFn PickInterp3(bool tex, bool fog) {
  if (tex) return fog ? InterpLoop<P, G, true, true> : InterpLoop<P, G, true, false>;
  return fog ? InterpLoop<P, G, false, true> : InterpLoop<P, G, false, false>;
}
InterpFn PickInterp(bool persp, bool gouraud, bool tex, bool fog) {
  if (persp) return gouraud ? PickInterp3<true, true>(tex, fog) : PickInterp3<true, false>(tex, fog);
  return gouraud ? PickInterp3<false, true>(tex, fog) : PickInterp3<false, false>(tex, fog);
}

// ---- texture sampling -----------------------------------------------------------------------

enum Addr { kWrapPow2, kWrapAny, kClamp, kMirror };
template <int A>
inline int Address(int i, int size) {
  if constexpr (A == kWrapPow2) return i & (size - 1);
  if constexpr (A == kWrapAny) {
    int m = i % size;
    return m < 0 ? m + size : m;
  }
  if constexpr (A == kClamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
  int period = 2 * size, m = i % period;
  if (m < 0) m += period;
  return m < size ? m : period - 1 - m;
}

// out[i] = floor(in[i] * scale + bias), four at a time; huge values and NaN are pinned.
void FloorArray(const float* in, float scale, float bias, int n, int* out) {
  const __m128i one = _mm_set1_epi32(1);
  const __m128 sc = _mm_set1_ps(scale), bi = _mm_set1_ps(bias);
  const __m128 lo = _mm_set1_ps(-1.0e9f), hi = _mm_set1_ps(1.0e9f);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 x = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(in + i), sc), bi);
    x = _mm_min_ps(_mm_max_ps(x, lo), hi);
    __m128i t = _mm_cvttps_epi32(x);
    __m128 back = _mm_cvtepi32_ps(t);
    t = _mm_sub_epi32(t, _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(back, x)), one));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), t);
  }
  for (; i < n; ++i) out[i] = FloorInt(in[i] * scale + bias);
}

template <int AU, int AV>
void SamplePoint(const MipLevel& lv, const float* u, const float* v, int n, std::uint32_t* out) {
  int xs[kBatch], ys[kBatch];
  FloorArray(u, static_cast<float>(lv.width), 0.0f, n, xs);
  FloorArray(v, static_cast<float>(lv.height), 0.0f, n, ys);
  for (int i = 0; i < n; ++i)
    out[i] = lv.texels[Address<AV>(ys[i], lv.height) * lv.width + Address<AU>(xs[i], lv.width)];
}

inline std::uint32_t Lerp2(std::uint32_t a, std::uint32_t b, std::uint32_t f) {  // f 0..256
  std::uint32_t rb = ((a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f) >> 8;
  std::uint32_t ag = (((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f) >> 8;
  return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

template <int AU, int AV>
void SampleLinear(const MipLevel& lv, const float* u, const float* v, int n, std::uint32_t* out) {
  int fus[kBatch], fvs[kBatch];
  FloorArray(u, static_cast<float>(lv.width) * 256.0f, -128.0f, n, fus);
  FloorArray(v, static_cast<float>(lv.height) * 256.0f, -128.0f, n, fvs);
  int i = 0;
  // Four pixels at a time: the same sums as one at a time (no 16-bit lane can overflow), with the
  // weights of each pixel spread over its four channels.
  const __m128i z = _mm_setzero_si128(), m255 = _mm_set1_epi32(255), k256 = _mm_set1_epi16(256);
  for (; i + 4 <= n; i += 4) {
    alignas(16) std::uint32_t ta[4], tb[4], ba[4], bb[4];
    for (int k = 0; k < 4; ++k) {
      const int x0 = fus[i + k] >> 8, y0 = fvs[i + k] >> 8;
      const int xa = Address<AU>(x0, lv.width), xb = Address<AU>(x0 + 1, lv.width);
      const std::uint32_t* r0 = lv.texels + Address<AV>(y0, lv.height) * lv.width;
      const std::uint32_t* r1 = lv.texels + Address<AV>(y0 + 1, lv.height) * lv.width;
      ta[k] = r0[xa], tb[k] = r0[xb], ba[k] = r1[xa], bb[k] = r1[xb];
    }
    auto spread = [&](const int* f, __m128i* lo, __m128i* hi) {
      __m128i w = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f)), m255);
      w = _mm_packs_epi32(w, w);
      w = _mm_unpacklo_epi16(w, w);
      *lo = _mm_unpacklo_epi32(w, w);
      *hi = _mm_unpackhi_epi32(w, w);
    };
    __m128i fxLo, fxHi, fyLo, fyHi;
    spread(fus + i, &fxLo, &fxHi);
    spread(fvs + i, &fyLo, &fyHi);
    auto ld = [](const std::uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i TA = ld(ta), TB = ld(tb), BA = ld(ba), BB = ld(bb);
    auto lerp = [&](__m128i a, __m128i b, __m128i f) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(k256, f)), _mm_mullo_epi16(b, f)),
                            8);
    };
    const __m128i lo = lerp(lerp(_mm_unpacklo_epi8(TA, z), _mm_unpacklo_epi8(BA, z), fyLo),
                            lerp(_mm_unpacklo_epi8(TB, z), _mm_unpacklo_epi8(BB, z), fyLo), fxLo);
    const __m128i hi = lerp(lerp(_mm_unpackhi_epi8(TA, z), _mm_unpackhi_epi8(BA, z), fyHi),
                            lerp(_mm_unpackhi_epi8(TB, z), _mm_unpackhi_epi8(BB, z), fyHi), fxHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) {
    const int fu = fus[i], fv = fvs[i];
    const int x0 = fu >> 8, y0 = fv >> 8;
    const std::uint32_t fx = static_cast<std::uint32_t>(fu & 255), fy = static_cast<std::uint32_t>(fv & 255);
    const int xa = Address<AU>(x0, lv.width), xb = Address<AU>(x0 + 1, lv.width);
    const std::uint32_t* r0 = lv.texels + Address<AV>(y0, lv.height) * lv.width;
    const std::uint32_t* r1 = lv.texels + Address<AV>(y0 + 1, lv.height) * lv.width;
    // Both texel pairs widened to 16-bit lanes: first the rows, then the columns.
    const __m128i z = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r0[xa])),
                                                       _mm_cvtsi32_si128(static_cast<int>(r0[xb]))),
                                    z);
    __m128i bot = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r1[xa])),
                                                       _mm_cvtsi32_si128(static_cast<int>(r1[xb]))),
                                    z);
    __m128i col =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                     _mm_mullo_epi16(bot, _mm_set1_epi16(static_cast<short>(fy)))),
                       8);
    __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                   _mm_set1_epi16(static_cast<short>(fx)));
    __m128i p = _mm_mullo_epi16(col, w);
    p = _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_si128(p, 8)), 8);
    out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, z)));
  }
}

using SampleFn = void (*)(const MipLevel&, const float*, const float*, int, std::uint32_t*);
template <int AU>
SampleFn PickSample2(bool linear, int av) {
  switch (av) {
    case kWrapPow2:
      return linear ? SampleLinear<AU, kWrapPow2> : SamplePoint<AU, kWrapPow2>;
    case kWrapAny:
      return linear ? SampleLinear<AU, kWrapAny> : SamplePoint<AU, kWrapAny>;
    case kClamp:
      return linear ? SampleLinear<AU, kClamp> : SamplePoint<AU, kClamp>;
    default:
      return linear ? SampleLinear<AU, kMirror> : SamplePoint<AU, kMirror>;
  }
}
SampleFn PickSample(bool linear, int au, int av) {
  switch (au) {
    case kWrapPow2:
      return PickSample2<kWrapPow2>(linear, av);
    case kWrapAny:
      return PickSample2<kWrapAny>(linear, av);
    case kClamp:
      return PickSample2<kClamp>(linear, av);
    default:
      return PickSample2<kMirror>(linear, av);
  }
}
int AddrKind(DWORD mode, int size) {
  switch (mode) {
    case D3DTADDRESS_CLAMP:
    case D3DTADDRESS_BORDER:
      return kClamp;
    case D3DTADDRESS_MIRROR:
    case D3DTADDRESS_MIRRORONCE:
      return kMirror;
    default:
      return (size & (size - 1)) == 0 ? kWrapPow2 : kWrapAny;
  }
}

// ---- SSE2 helpers: four A8R8G8B8 pixels at a time, channels widened to 16 bits -------------

// round(a * b / 255) per 16-bit lane, exact for 8-bit inputs.
inline __m128i Mul8x8(__m128i a, __m128i b) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// Modulate with a left shift (0: x1, 1: x2, 2: x4), saturated to 255.
inline __m128i Modulate4(__m128i a, __m128i b, int shift) {
  const __m128i z = _mm_setzero_si128();
  __m128i lo = Mul8x8(_mm_unpacklo_epi8(a, z), _mm_unpacklo_epi8(b, z));
  __m128i hi = Mul8x8(_mm_unpackhi_epi8(a, z), _mm_unpackhi_epi8(b, z));
  lo = _mm_sll_epi16(lo, _mm_cvtsi32_si128(shift));
  hi = _mm_sll_epi16(hi, _mm_cvtsi32_si128(shift));
  return _mm_packus_epi16(lo, hi);
}
inline int ModShift(DWORD op) {
  switch (op) {
    case D3DTOP_MODULATE:
      return 0;
    case D3DTOP_MODULATE2X:
      return 1;
    case D3DTOP_MODULATE4X:
      return 2;
    case D3DTOP_SELECTARG1:
      return -1;
    case D3DTOP_SELECTARG2:
      return -2;
    default:
      return -3;
  }
}
inline __m128i Op4(int kind, __m128i a, __m128i b) {
  if (kind == -1) return a;
  if (kind == -2) return b;
  return Modulate4(a, b, kind);
}
// The common stage set-ups (select or modulate of texture and diffuse) four pixels at a time.
void CombineSse(int colorKind, int alphaKind, const std::uint32_t* c1, const std::uint32_t* c2,
                const std::uint32_t* a1, const std::uint32_t* a2, std::uint32_t* out, int n) {
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    auto ld = [&](const std::uint32_t* p) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    };
    __m128i rgb = Op4(colorKind, ld(c1), ld(c2));
    __m128i a = (a1 == c1 && a2 == c2 && alphaKind == colorKind) ? rgb : Op4(alphaKind, ld(a1), ld(a2));
    __m128i r = _mm_or_si128(_mm_andnot_si128(alphaMask, rgb), _mm_and_si128(alphaMask, a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
  }
  for (; i < n; ++i) {
    __m128i rgb = Op4(colorKind, _mm_cvtsi32_si128(static_cast<int>(c1[i])),
                      _mm_cvtsi32_si128(static_cast<int>(c2[i])));
    __m128i a = Op4(alphaKind, _mm_cvtsi32_si128(static_cast<int>(a1[i])),
                    _mm_cvtsi32_si128(static_cast<int>(a2[i])));
    out[i] = (static_cast<std::uint32_t>(_mm_cvtsi128_si32(rgb)) & 0x00FFFFFFu) |
             (static_cast<std::uint32_t>(_mm_cvtsi128_si32(a)) & 0xFF000000u);
  }
}

// ---- texture stage ---------------------------------------------------------------------------

template <DWORD Op>
inline std::uint32_t OpChannel(std::uint32_t a, std::uint32_t b) {
  if constexpr (Op == D3DTOP_SELECTARG1) return a;
  if constexpr (Op == D3DTOP_SELECTARG2) return b;
  if constexpr (Op == D3DTOP_MODULATE) return Mul8(a, b);
  if constexpr (Op == D3DTOP_MODULATE2X) return std::min(Mul8(a, b) * 2, 255u);
  if constexpr (Op == D3DTOP_MODULATE4X) return std::min(Mul8(a, b) * 4, 255u);
  if constexpr (Op == D3DTOP_ADD) return std::min(a + b, 255u);
  if constexpr (Op == D3DTOP_ADDSIGNED) return Clamp255(static_cast<int>(a + b) - 128);
  if constexpr (Op == D3DTOP_ADDSIGNED2X) return Clamp255((static_cast<int>(a + b) - 128) * 2);
  if constexpr (Op == D3DTOP_SUBTRACT) return a > b ? a - b : 0;
  if constexpr (Op == D3DTOP_ADDSMOOTH) return std::min(a + b - Mul8(a, b), 255u);
  return Mul8(a, b);
}

template <DWORD Op, bool Rgb>
void OpLoop(const std::uint32_t* a1, const std::uint32_t* a2, std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t x = a1[i], y = a2[i];
    if constexpr (Rgb) {
      std::uint32_t r = OpChannel<Op>(x >> 16 & 255, y >> 16 & 255);
      std::uint32_t g = OpChannel<Op>(x >> 8 & 255, y >> 8 & 255);
      std::uint32_t bl = OpChannel<Op>(x & 255, y & 255);
      out[i] = (out[i] & 0xFF000000u) | r << 16 | g << 8 | bl;
    } else {
      out[i] = (out[i] & 0x00FFFFFFu) | OpChannel<Op>(x >> 24, y >> 24) << 24;
    }
  }
}
template <bool Rgb>
void BlendAlphaLoop(const std::uint32_t* a1, const std::uint32_t* a2, const std::uint32_t* f,
                    std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t al = f[i] >> 24, x = a1[i], y = a2[i];
    auto mix = [&](int s) { return (Mul8(x >> s & 255, al) + Mul8(y >> s & 255, 255 - al)) & 255; };
    if constexpr (Rgb)
      out[i] = (out[i] & 0xFF000000u) | mix(16) << 16 | mix(8) << 8 | mix(0);
    else
      out[i] = (out[i] & 0x00FFFFFFu) | mix(24) << 24;
  }
}

template <bool Rgb>
void ApplyOp(DWORD op, const std::uint32_t* a1, const std::uint32_t* a2, const std::uint32_t* tex,
             const std::uint32_t* diffuse, std::uint32_t* out, int n) {
  switch (op) {
    case D3DTOP_DISABLE:
      OpLoop<D3DTOP_SELECTARG1, Rgb>(diffuse, diffuse, out, n);
      break;
    case D3DTOP_SELECTARG1:
      OpLoop<D3DTOP_SELECTARG1, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_SELECTARG2:
      OpLoop<D3DTOP_SELECTARG2, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_MODULATE2X:
      OpLoop<D3DTOP_MODULATE2X, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_MODULATE4X:
      OpLoop<D3DTOP_MODULATE4X, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_ADD:
      OpLoop<D3DTOP_ADD, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_ADDSIGNED:
      OpLoop<D3DTOP_ADDSIGNED, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_ADDSIGNED2X:
      OpLoop<D3DTOP_ADDSIGNED2X, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_SUBTRACT:
      OpLoop<D3DTOP_SUBTRACT, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_ADDSMOOTH:
      OpLoop<D3DTOP_ADDSMOOTH, Rgb>(a1, a2, out, n);
      break;
    case D3DTOP_BLENDDIFFUSEALPHA:
      BlendAlphaLoop<Rgb>(a1, a2, diffuse, out, n);
      break;
    case D3DTOP_BLENDTEXTUREALPHA:
      BlendAlphaLoop<Rgb>(a1, a2, tex, out, n);
      break;
    default:
      OpLoop<D3DTOP_MODULATE, Rgb>(a1, a2, out, n);
      break;
  }
}

// ---- output ---------------------------------------------------------------------------------

inline std::uint32_t Expand5(std::uint32_t v) { return v << 3 | v >> 2; }
inline std::uint32_t Expand6(std::uint32_t v) { return v << 2 | v >> 4; }
inline std::uint32_t Expand4(std::uint32_t v) { return v << 4 | v; }

// The common case, fused: SRCALPHA / INVSRCALPHA into a 32-bit target with every channel written.
inline __m128i AlphaSplat(__m128i px16) {  // the alpha lane copied into all four lanes of each pixel
  px16 = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
}
void BlendSrcAlpha32(const Batch& b, std::uint32_t* dst) {
  const __m128i z = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 4 <= b.n; i += 4) {
    std::uint32_t m;
    std::memcpy(&m, b.mask + i, 4);
    if (!m) continue;
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.color + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i slo = _mm_unpacklo_epi8(s, z), shi = _mm_unpackhi_epi8(s, z);
    __m128i dlo = _mm_unpacklo_epi8(d, z), dhi = _mm_unpackhi_epi8(d, z);
    __m128i alo = AlphaSplat(slo), ahi = AlphaSplat(shi);
    __m128i lo = _mm_add_epi16(Mul8x8(slo, alo), Mul8x8(dlo, _mm_sub_epi16(ff, alo)));
    __m128i hi = _mm_add_epi16(Mul8x8(shi, ahi), Mul8x8(dhi, _mm_sub_epi16(ff, ahi)));
    __m128i r = _mm_packus_epi16(lo, hi);
    if (m != 0x01010101u) {
      // Keep the destination where the mask is off.
      __m128i keep = _mm_cvtsi32_si128(static_cast<int>(m));
      keep = _mm_unpacklo_epi8(keep, keep);
      keep = _mm_unpacklo_epi16(keep, keep);
      keep = _mm_cmpeq_epi32(keep, z);
      r = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, r));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
  }
  for (; i < b.n; ++i) {
    if (!b.mask[i]) continue;
    std::uint32_t s = b.color[i], d = dst[i], a = s >> 24, ia = 255 - a;
    std::uint32_t r = Mul8(s >> 16 & 255, a) + Mul8(d >> 16 & 255, ia);
    std::uint32_t g = Mul8(s >> 8 & 255, a) + Mul8(d >> 8 & 255, ia);
    std::uint32_t bl = Mul8(s & 255, a) + Mul8(d & 255, ia);
    std::uint32_t al = Mul8(a, a) + Mul8(d >> 24, ia);
    dst[i] = std::min(al, 255u) << 24 | std::min(r, 255u) << 16 | std::min(g, 255u) << 8 | std::min(bl, 255u);
  }
}
void Opaque32(const Batch& b, std::uint32_t* dst) {
  for (int i = 0; i < b.n; ++i)
    if (b.mask[i]) dst[i] = b.color[i];
}

inline std::uint32_t Factor(DWORD f, std::uint32_t s, std::uint32_t d) {
  std::uint32_t sa = s >> 24, da = d >> 24;
  switch (f) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_ONE:
      return 0xFFFFFFFFu;
    case D3DBLEND_SRCCOLOR:
      return s;
    case D3DBLEND_INVSRCCOLOR:
      return ~s;
    case D3DBLEND_SRCALPHA:
      return sa * 0x01010101u;
    case D3DBLEND_INVSRCALPHA:
      return (255 - sa) * 0x01010101u;
    case D3DBLEND_DESTALPHA:
      return da * 0x01010101u;
    case D3DBLEND_INVDESTALPHA:
      return (255 - da) * 0x01010101u;
    case D3DBLEND_DESTCOLOR:
      return d;
    case D3DBLEND_INVDESTCOLOR:
      return ~d;
    case D3DBLEND_SRCALPHASAT: {
      std::uint32_t f8 = std::min(sa, 255 - da);
      return 0xFF000000u | f8 * 0x00010101u;
    }
    default:
      return 0xFFFFFFFFu;
  }
}

// Any blend, any format, any colour-write mask: dest read, factors, operation, masked write.
void OutputGeneric(const RasterState& st, const Batch& b, std::uint8_t* row, D3DFORMAT fmt, int bpp) {
  std::uint32_t wmask = 0;
  if (st.colorWrite & D3DCOLORWRITEENABLE_RED) wmask |= 0x00FF0000u;
  if (st.colorWrite & D3DCOLORWRITEENABLE_GREEN) wmask |= 0x0000FF00u;
  if (st.colorWrite & D3DCOLORWRITEENABLE_BLUE) wmask |= 0x000000FFu;
  if (st.colorWrite & D3DCOLORWRITEENABLE_ALPHA) wmask |= 0xFF000000u;
  DWORD sb = st.srcBlend, db = st.destBlend, op = st.blendOp;
  if (sb == D3DBLEND_BOTHSRCALPHA) sb = D3DBLEND_SRCALPHA, db = D3DBLEND_INVSRCALPHA;
  if (sb == D3DBLEND_BOTHINVSRCALPHA) sb = D3DBLEND_INVSRCALPHA, db = D3DBLEND_SRCALPHA;
  for (int i = 0; i < b.n; ++i) {
    if (!b.mask[i]) continue;
    std::uint8_t* p = row + i * bpp;
    std::uint32_t d = UnpackPixel(fmt, p), s = b.color[i], out = s;
    if (st.blend) {
      std::uint32_t fs = Factor(sb, s, d), fd = Factor(db, s, d);
      out = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        int cs = static_cast<int>(Mul8(s >> sh & 255, fs >> sh & 255));
        int cd = static_cast<int>(Mul8(d >> sh & 255, fd >> sh & 255));
        int c;
        switch (op) {
          case D3DBLENDOP_SUBTRACT:
            c = cs - cd;
            break;
          case D3DBLENDOP_REVSUBTRACT:
            c = cd - cs;
            break;
          case D3DBLENDOP_MIN:
            c = std::min(static_cast<int>(s >> sh & 255), static_cast<int>(d >> sh & 255));
            break;
          case D3DBLENDOP_MAX:
            c = std::max(static_cast<int>(s >> sh & 255), static_cast<int>(d >> sh & 255));
            break;
          default:
            c = cs + cd;
            break;
        }
        out |= Clamp255(c) << sh;
      }
    }
    out = (out & wmask) | (d & ~wmask);
    PackPixel(fmt, out, p);
  }
}

inline int DepthWrite(const Batch& b, float* zrow) {
  int n = 0;
  for (int i = 0; i < b.n; ++i)
    if (b.mask[i]) zrow[i] = b.z[i], ++n;
  return n;
}

void ApplyFog(Batch& b, std::uint32_t fogColor) {
  const std::uint32_t fr = fogColor >> 16 & 255, fg = fogColor >> 8 & 255, fb = fogColor & 255;
  for (int i = 0; i < b.n; ++i) {
    std::uint32_t f = b.fog[i], nf = 255 - f, c = b.color[i];
    std::uint32_t r = Mul8(c >> 16 & 255, f) + Mul8(fr, nf), g = Mul8(c >> 8 & 255, f) + Mul8(fg, nf);
    std::uint32_t bl = Mul8(c & 255, f) + Mul8(fb, nf);
    b.color[i] = (c & 0xFF000000u) | std::min(r, 255u) << 16 | std::min(g, 255u) << 8 | std::min(bl, 255u);
  }
}

// ---- the per-draw pipeline --------------------------------------------------------------------

struct Pipeline {
  const RasterState* st;
  const ColorTarget* ct;
  const DepthTarget* dt;
  bool depthTest, depthWrite;
  bool needTex, textured, needDiffuse;
  InterpFn interp[2][2];  // [perspective][gouraud]
  SampleFn magSample, minSample[16];
  int bpp;
  enum { kOpaque32, kBlend32, kGeneric } out;
  std::uint32_t tfactor[kBatch];
  std::uint32_t white[kBatch];
  std::uint32_t zero[kBatch];
  bool fastCombine;
  int colorKind, alphaKind;
  FusedFn fused;  // the whole span in one kernel, or null for the staged loops
  FusedState fs;
  // A blended fused draw whose primitives can have one alpha throughout (the alpha reads no
  // texel): at 255 the blend gives the source, so those primitives draw without the blend.
  FusedFn fusedOpaque = nullptr;
  // The depth test and write alone, where a fused draw writes depth: for primitives whose colour
  // cannot show.
  FusedFn fusedDepthOnly = nullptr;
  // Whether a primitive's colour replaces the target's at every pixel it covers, whatever the
  // target held (no pixel fails the depth test, every channel written, the blend leaves nothing of
  // the target): never, always, or where the primitive's one alpha is 255.
  enum { kNoOverwrite, kOverwrites, kOverwritesAt255 } overwrite = kNoOverwrite;
};

bool UsesTexture(DWORD op, DWORD a1, DWORD a2) {
  if (op == D3DTOP_DISABLE) return false;
  if (op == D3DTOP_BLENDTEXTUREALPHA) return true;
  bool use1 = op != D3DTOP_SELECTARG2 && (a1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
  bool use2 = op != D3DTOP_SELECTARG1 && (a2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
  return use1 || use2;
}

// Resolves a stage argument to an array of the batch; modifiers are applied into `scratch`.
const std::uint32_t* Arg(const Pipeline& pl, const Batch& b, DWORD arg, std::uint32_t* scratch) {
  const std::uint32_t* src;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE:
      src = pl.textured ? b.tex : pl.white;
      break;
    case D3DTA_TFACTOR:
      src = pl.tfactor;
      break;
    case D3DTA_SPECULAR:
      src = pl.zero;
      break;
    default:
      src = b.diffuse;
      break;  // DIFFUSE, CURRENT (stage 0) and TEMP
  }
  if (!(arg & (D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE))) return src;
  for (int i = 0; i < b.n; ++i) {
    std::uint32_t c = src[i];
    if (arg & D3DTA_COMPLEMENT) c = ~c;
    if (arg & D3DTA_ALPHAREPLICATE) c = (c >> 24) * 0x01010101u;
    scratch[i] = c;
  }
  return scratch;
}

float BatchLod(const RasterState& st, const Prim& pr, const Batch& b) {
  const float cx = static_cast<float>(b.lx) + 0.5f * static_cast<float>(b.ln - 1) - pr.xr;
  const float cy = static_cast<float>(b.y) - pr.yr;
  const Plane& U = pr.p[kPU];
  const Plane& V = pr.p[kPV];
  float dudx = U.dx, dudy = U.dy, dvdx = V.dx, dvdy = V.dy;
  if (pr.perspective) {
    const Plane& W = pr.p[kPW];
    float w = PlaneAt(W, cx, cy);
    if (w == 0.0f) return 0.0f;
    float u = PlaneAt(U, cx, cy) / w, v = PlaneAt(V, cx, cy) / w;
    dudx = (U.dx - u * W.dx) / w, dudy = (U.dy - u * W.dy) / w;
    dvdx = (V.dx - v * W.dx) / w, dvdy = (V.dy - v * W.dy) / w;
  }
  const float tw = static_cast<float>(st.levels[0].width), th = static_cast<float>(st.levels[0].height);
  float lx = (dudx * tw) * (dudx * tw) + (dvdx * th) * (dvdx * th);
  float ly = (dudy * tw) * (dudy * tw) + (dvdy * th) * (dvdy * th);
  float rho2 = std::max(lx, ly);
  if (!(rho2 > 0.0f)) return -100.0f;
  return 0.5f * std::log2(rho2) + st.lodBias;
}

void Sample(const Pipeline& pl, const Prim& pr, Batch& b) {
  const RasterState& st = *pl.st;
  bool mip = st.levelCount > 1 && st.mipFilter != D3DTEXF_NONE;
  bool needLod = mip || st.magFilter != st.minFilter;
  float lod = needLod ? BatchLod(st, pr, b) : 0.0f;
  if (lod <= 0.0f) {
    pl.magSample(st.levels[0], b.u, b.v, b.n, b.tex);
    return;
  }
  if (!mip) {
    pl.minSample[0](st.levels[0], b.u, b.v, b.n, b.tex);
    return;
  }
  const int last = st.levelCount - 1;
  if (st.mipFilter == D3DTEXF_POINT) {
    int level = std::min(FloorInt(lod + 0.5f), last);
    pl.minSample[level](st.levels[level], b.u, b.v, b.n, b.tex);
    return;
  }
  int l0 = std::min(FloorInt(lod), last), l1 = std::min(l0 + 1, last);
  std::uint32_t f = static_cast<std::uint32_t>(ToInt((lod - static_cast<float>(FloorInt(lod))) * 256.0f));
  pl.minSample[l0](st.levels[l0], b.u, b.v, b.n, b.tex);
  if (l1 == l0 || f == 0) return;
  std::uint32_t second[kBatch];
  pl.minSample[l1](st.levels[l1], b.u, b.v, b.n, second);
  for (int i = 0; i < b.n; ++i) b.tex[i] = Lerp2(b.tex[i], second[i], std::min(f, 256u));
}

std::uint64_t RunBatch(const Pipeline& pl, const Prim& pr, Batch& b) {
  const RasterState& st = *pl.st;
  float* zrow = nullptr;
  int live = b.n;
  if (pl.depthTest || pl.depthWrite) {
    zrow = pl.dt->bits + static_cast<std::ptrdiff_t>(b.y) * pl.dt->pitch + b.x;
    const float dx0 = static_cast<float>(b.lx) - pr.xr, dy = static_cast<float>(b.y) - pr.yr;
    const float z0 = PlaneAt(pr.p[kPZ], dx0, dy), zd = pr.p[kPZ].dx;
    const int off = b.x - b.lx;
    for (int i = 0; i < b.n; ++i) b.z[i] = std::clamp(z0 + zd * static_cast<float>(i + off), 0.0f, 1.0f);
  }
  if (pl.depthTest) {
    live = DepthTest(st.zFunc, b, zrow);
    if (!live) return 0;
  } else {
    std::memset(b.mask, 1, static_cast<std::size_t>(b.n));
  }
  pl.interp[pr.perspective][pr.gouraud](pr, b);
  if (pl.needTex && pl.textured) Sample(pl, pr, b);

  std::uint32_t s1[kBatch], s2[kBatch];
  if (pl.fastCombine) {
    std::uint32_t s3[kBatch], s4[kBatch];
    CombineSse(pl.colorKind, pl.alphaKind, Arg(pl, b, st.colorArg1, s1), Arg(pl, b, st.colorArg2, s2),
               Arg(pl, b, st.alphaArg1, s3), Arg(pl, b, st.alphaArg2, s4), b.color, b.n);
  } else {
    {
      const std::uint32_t* a1 = Arg(pl, b, st.colorArg1, s1);
      const std::uint32_t* a2 = Arg(pl, b, st.colorArg2, s2);
      ApplyOp<true>(st.colorOp, a1, a2, pl.textured ? b.tex : pl.white, b.diffuse, b.color, b.n);
    }
    const std::uint32_t* a1 = Arg(pl, b, st.alphaArg1, s1);
    const std::uint32_t* a2 = Arg(pl, b, st.alphaArg2, s2);
    ApplyOp<false>(st.alphaOp, a1, a2, pl.textured ? b.tex : pl.white, b.diffuse, b.color, b.n);
  }
  if (st.alphaTest) {
    live = AlphaTest(st.alphaFunc, b, st.alphaRef);
    if (!live) return 0;
  }
  if (pl.depthWrite) DepthWrite(b, zrow);
  if (st.fog) ApplyFog(b, st.fogColor);
  std::uint8_t* row = pl.ct->bits + static_cast<std::ptrdiff_t>(b.y) * pl.ct->pitch + b.x * pl.bpp;
  switch (pl.out) {
    case Pipeline::kOpaque32:
      Opaque32(b, reinterpret_cast<std::uint32_t*>(row));
      break;
    case Pipeline::kBlend32:
      BlendSrcAlpha32(b, reinterpret_cast<std::uint32_t*>(row));
      break;
    default:
      OutputGeneric(st, b, row, pl.ct->format, pl.bpp);
      break;
  }
  return static_cast<std::uint64_t>(live);
}

// The alpha that every pixel of the primitive gets from the stage, or -1 where it may vary (a texel,
// Gouraud alphas, an operation other than a select or a modulate).
int ConstantAlpha(const Pipeline& pl, const Prim& pr) {
  const RasterState& st = *pl.st;
  if (pr.gouraud && !st.flat) return -1;
  const int diffuse = static_cast<int>(pr.flatColor >> 24);
  if (st.alphaOp == D3DTOP_DISABLE) return diffuse;
  // As Arg resolves an argument: the texture reads white where none is bound.
  auto arg = [&](DWORD a) {
    int v;
    switch (a & D3DTA_SELECTMASK) {
      case D3DTA_TEXTURE:
        if (pl.textured) return -1;
        v = 255;
        break;
      case D3DTA_TFACTOR:
        v = static_cast<int>(st.textureFactor >> 24);
        break;
      case D3DTA_SPECULAR:
        v = 0;
        break;
      default:
        v = diffuse;
        break;
    }
    return (a & D3DTA_COMPLEMENT) ? 255 - v : v;
  };
  const int kind = ModShift(st.alphaOp), a1 = arg(st.alphaArg1), a2 = arg(st.alphaArg2);
  if (kind == -1) return a1;
  if (kind == -2) return a2;
  if (kind < 0 || a1 < 0 || a2 < 0) return -1;
  return static_cast<int>(std::min<std::uint32_t>(
      255, Mul8(static_cast<std::uint32_t>(a1), static_cast<std::uint32_t>(a2)) << kind));
}
// One alpha through the draw's alpha test, as the staged loops test a pixel.
bool AlphaPasses(const RasterState& st, int alpha) {
  if (!st.alphaTest) return true;
  Batch b;
  b.n = 1;
  b.mask[0] = 1;
  b.color[0] = static_cast<std::uint32_t>(alpha) << 24;
  return AlphaTest(st.alphaFunc, b, st.alphaRef) == 1;
}

// How a set-up triangle is drawn: its form, whether it overwrites, what becomes of its pixels that a
// later primitive overwrites. False when it draws nothing at all.
bool Classify(Prim& pr, const Pipeline& pl, bool drawEverything) {
  const RasterState& st = *pl.st;
  pr.form = kFormDraw;
  pr.hidden = kKeep;
  pr.overwrites = false;
  if (drawEverything) return true;
  const int alpha = ConstantAlpha(pl, pr);
  const bool alphaPasses =
      alpha >= 0 ? AlphaPasses(st, alpha) : !st.alphaTest || st.alphaFunc == D3DCMP_ALWAYS;
  // A pixel that fails the alpha test changes nothing, not even depth.
  if (alpha >= 0 && !alphaPasses) return false;
  if (pl.out == Pipeline::kBlend32 && alpha == 0) {
    // Blended at alpha 0 the target stays as it was: only a depth write is left.
    if (!pl.depthWrite) return false;
    if (pl.fusedDepthOnly) pr.form = kFormDepthOnly;
  } else if (pl.fusedOpaque && alpha == 255) {
    pr.form = kFormOpaque;  // the blend gives the source
  }
  pr.overwrites = alphaPasses && (pl.overwrite == Pipeline::kOverwrites ||
                                  (pl.overwrite == Pipeline::kOverwritesAt255 && alpha == 255));
  if (pr.form != kFormDepthOnly) {
    if (!pl.depthWrite)
      pr.hidden = kLeaveOut;
    else if (pl.fusedDepthOnly && alphaPasses)  // the depth-only kernel runs no alpha test
      pr.hidden = kDepthOnly;
  }
  return true;
}

// The span [xl, xr] of row y, cut into batches of kBatch from xl; only [from, to] is drawn (by
// `fused`, the draw's kernel or one of its constant-alpha forms, or else by the staged loops).
// The pixels of the row from `begin` up to `edge` are the caller's alone (its tile's).
std::uint64_t DrawSpan(const Pipeline& pl, FusedFn fused, const Prim& pr, int y, int xl, int xr, int from,
                       int to, int begin, int edge) {
  if (fused) {
    std::uint32_t* row =
        reinterpret_cast<std::uint32_t*>(pl.ct->bits + static_cast<std::ptrdiff_t>(y) * pl.ct->pitch);
    edge = std::min(edge, pl.ct->width);
    std::uint64_t written = 0;
    for (int x = xl + std::max(0, (from - xl) / kBatch * kBatch); x <= to; x += kBatch) {
      const int bx = std::max(x, from), n = std::min(x + kBatch - 1, std::min(xr, to)) - bx + 1;
      written += static_cast<std::uint64_t>(
          fused(pl.fs, pr, y, x, bx, n, row + bx, std::max(0, bx - begin), std::max(n, edge - bx)));
    }
    return written;
  }
  Batch b;
  b.y = y;
  std::uint64_t n = 0;
  for (int x = xl + std::max(0, (from - xl) / kBatch * kBatch); x <= to; x += kBatch) {
    b.lx = x;
    b.ln = std::min(kBatch, xr - x + 1);
    b.x = std::max(x, from);
    b.n = std::min(x + b.ln - 1, to) - b.x + 1;
    n += RunBatch(pl, pr, b);
  }
  return n;
}

// The argument is the texture (true) or the diffuse colour (false); any other is not fused.
bool FusedArg(DWORD arg, bool* tex) {
  if (arg & (D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) return false;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE:
      *tex = true;
      return true;
    case D3DTA_TFACTOR:
    case D3DTA_SPECULAR:
      return false;
    default:
      *tex = false;  // DIFFUSE, CURRENT (stage 0) and TEMP
      return true;
  }
}

// Chooses the fused kernel where the state is one it covers.
void PickFusedKernel(Pipeline& pl, const RasterState& st, PixelPath path) {
  pl.fused = pl.fusedOpaque = pl.fusedDepthOnly = nullptr;
  if (pl.out == Pipeline::kGeneric) return;
  if (!pl.needTex || !pl.fastCombine) return;
  // Without a texture the stage reads white (the kernel's white sampling), as one white texel
  // would wherever u and v fall.
  static const std::uint32_t kWhiteTexel = 0xFFFFFFFFu;
  static const MipLevel kWhite{&kWhiteTexel, 1, 1};
  const bool mip = pl.textured && st.levelCount > 1 && st.mipFilter != D3DTEXF_NONE;
  if (mip || (pl.textured && st.magFilter != st.minFilter)) return;  // only level 0, with the mag filter
  FusedState& fs = pl.fs;
  const MipLevel& lv = pl.textured ? st.levels[0] : kWhite;
  const int au = pl.textured ? AddrKind(st.addressU, lv.width) : kWrapPow2;
  const int av = pl.textured ? AddrKind(st.addressV, lv.height) : kWrapPow2;
  if ((au != kWrapPow2 && au != kClamp) || (av != kWrapPow2 && av != kClamp)) return;
  if (!FusedArg(st.colorArg1, &fs.color1Tex) || !FusedArg(st.colorArg2, &fs.color2Tex) ||
      !FusedArg(st.alphaArg1, &fs.alpha1Tex) || !FusedArg(st.alphaArg2, &fs.alpha2Tex))
    return;
  fs.texels = lv.texels;
  fs.width = lv.width;
  fs.height = lv.height;
  fs.wrapU = au == kWrapPow2;
  fs.wrapV = av == kWrapPow2;
  fs.flat = st.flat;
  fs.colorKind = pl.colorKind;
  fs.alphaKind = pl.alphaKind;
  // An argument the operation does not read does not count when comparing colour and alpha.
  auto operands = [](int kind, bool a1, bool a2) {
    if (kind == -1) return std::pair<int, int>(a1, a1);
    if (kind == -2) return std::pair<int, int>(a2, a2);
    return std::pair<int, int>(std::min<int>(a1, a2), std::max<int>(a1, a2));  // modulate is symmetric
  };
  const auto co = operands(fs.colorKind, fs.color1Tex, fs.color2Tex);
  const auto ao = operands(fs.alphaKind, fs.alpha1Tex, fs.alpha2Tex);
  fs.sameResult = co == ao && (fs.colorKind == fs.alphaKind || (fs.colorKind < 0 && fs.alphaKind < 0));
  fs.shareProduct = co == ao && fs.colorKind >= 0 && fs.alphaKind >= 0;
  fs.depthTest = pl.depthTest;
  fs.depthWrite = pl.depthWrite;
  if (pl.depthTest) {
    fs.zbits = pl.dt->bits;
    fs.zpitch = pl.dt->pitch;
    fs.zFunc = st.zFunc;
  }
  fs.alphaTest = st.alphaTest;
  if (st.alphaTest) {
    fs.alphaRef = static_cast<std::int32_t>(std::min<std::uint32_t>(st.alphaRef, 256));
    fs.alphaFunc = st.alphaFunc;
  }
  fs.fog = st.fog;
  fs.fogColor = st.fogColor;
  const Sampling sampling = !pl.textured                     ? kWhiteTexture
                            : st.magFilter == D3DTEXF_LINEAR ? kLinearSampled
                                                             : kPointSampled;
  const bool tested = pl.depthTest || st.alphaTest || st.fog;
  pl.fused = PickFused(path, sampling, pl.out == Pipeline::kBlend32, tested);
  if (pl.fused && pl.out == Pipeline::kBlend32) pl.fusedOpaque = PickFused(path, sampling, false, tested);
  if (pl.fused && pl.depthWrite) pl.fusedDepthOnly = PickDepthOnly(path);
}

void BuildPipeline(Pipeline& pl, const RasterState& st, const ColorTarget& ct, const DepthTarget* dt,
                   PixelPath path) {
  pl.st = &st;
  pl.ct = &ct;
  pl.dt = dt;
  pl.depthTest = dt && st.zTest;
  pl.depthWrite = dt && st.zTest && st.zWrite;
  pl.textured = st.levelCount > 0;
  pl.needTex = UsesTexture(st.colorOp, st.colorArg1, st.colorArg2) ||
               (st.alphaOp != D3DTOP_DISABLE && UsesTexture(st.alphaOp, st.alphaArg1, st.alphaArg2));
  bool gouraud = !st.flat;
  bool tex = pl.needTex && pl.textured;
  for (int p = 0; p < 2; ++p)
    for (int g = 0; g < 2; ++g) pl.interp[p][g] = PickInterp(p, g && gouraud, tex, st.fog);
  if (pl.textured) {
    int w0 = st.levels[0].width, h0 = st.levels[0].height;
    pl.magSample =
        PickSample(st.magFilter == D3DTEXF_LINEAR, AddrKind(st.addressU, w0), AddrKind(st.addressV, h0));
    for (int i = 0; i < st.levelCount; ++i) {
      int w = st.levels[i].width, h = st.levels[i].height;
      pl.minSample[i] =
          PickSample(st.minFilter == D3DTEXF_LINEAR, AddrKind(st.addressU, w), AddrKind(st.addressV, h));
    }
  }
  pl.colorKind = ModShift(st.colorOp);
  pl.alphaKind = ModShift(st.alphaOp);
  pl.fastCombine = pl.colorKind >= -2 && pl.alphaKind >= -2;
  pl.bpp = BytesPerPixel(ct.format);
  bool is32 = ct.format == D3DFMT_A8R8G8B8 || ct.format == D3DFMT_X8R8G8B8;
  bool fullWrite = (st.colorWrite & 0xF) == 0xF;
  bool plainBlend = st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_INVSRCALPHA &&
                    st.blendOp == D3DBLENDOP_ADD;
  bool opaque = !st.blend || (st.srcBlend == D3DBLEND_ONE && st.destBlend == D3DBLEND_ZERO &&
                              st.blendOp == D3DBLENDOP_ADD);
  if (is32 && fullWrite && opaque)
    pl.out = Pipeline::kOpaque32;
  else if (is32 && fullWrite && plainBlend)
    pl.out = Pipeline::kBlend32;
  else
    pl.out = Pipeline::kGeneric;
  for (int i = 0; i < kBatch; ++i)
    pl.tfactor[i] = st.textureFactor, pl.white[i] = 0xFFFFFFFFu, pl.zero[i] = 0;
  PickFusedKernel(pl, st, path);
  // Compare functions outside the named ones pass every pixel, as "always" does.
  const bool everyDepthPasses =
      !pl.depthTest || st.zFunc == D3DCMP_ALWAYS || st.zFunc < D3DCMP_NEVER || st.zFunc > D3DCMP_ALWAYS;
  const bool srcAlpha = (st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_INVSRCALPHA) ||
                        st.srcBlend == D3DBLEND_BOTHSRCALPHA;
  pl.overwrite = Pipeline::kNoOverwrite;
  if (everyDepthPasses && fullWrite && pl.bpp > 0) {
    if (opaque)
      pl.overwrite = Pipeline::kOverwrites;
    else if (srcAlpha && st.blendOp == D3DBLENDOP_ADD)
      pl.overwrite = Pipeline::kOverwritesAt255;
  }
}

}  // namespace

// One queued draw: its state, targets and the pipeline chosen from them.
struct DrawState {
  RasterState st;
  ColorTarget ct;
  DepthTarget dt;
  bool hasDepth = false;
  Pipeline pl;
  std::uint32_t planeMask = 0;  // bit k: plane k is read by the pixel stages
};

// ---- pixel formats ----------------------------------------------------------------------------

int BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
      return 2;
    case D3DFMT_P8:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_R3G3B2:
      return 1;
    default:
      return 0;
  }
}

std::uint32_t UnpackPixel(D3DFORMAT format, const std::uint8_t* p) {
  std::uint32_t v;
  switch (format) {
    case D3DFMT_A8R8G8B8:
      std::memcpy(&v, p, 4);
      return v;
    case D3DFMT_X8R8G8B8:
      std::memcpy(&v, p, 4);
      return v | 0xFF000000u;
    case D3DFMT_R8G8B8:
      return 0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    default:
      break;
  }
  std::uint16_t h;
  switch (format) {
    case D3DFMT_R5G6B5:
      std::memcpy(&h, p, 2);
      return 0xFF000000u | Expand5(h >> 11) << 16 | Expand6(h >> 5 & 63) << 8 | Expand5(h & 31);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      std::memcpy(&h, p, 2);
      std::uint32_t a = (format == D3DFMT_X1R5G5B5 || (h & 0x8000)) ? 0xFF000000u : 0;
      return a | Expand5(h >> 10 & 31) << 16 | Expand5(h >> 5 & 31) << 8 | Expand5(h & 31);
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
      std::memcpy(&h, p, 2);
      std::uint32_t a = format == D3DFMT_X4R4G4B4 ? 255u : Expand4(h >> 12);
      return a << 24 | Expand4(h >> 8 & 15) << 16 | Expand4(h >> 4 & 15) << 8 | Expand4(h & 15);
    }
    case D3DFMT_A8L8:
      std::memcpy(&h, p, 2);
      return static_cast<std::uint32_t>(h >> 8) << 24 | (h & 255) * 0x010101u;
    case D3DFMT_A8:
      return static_cast<std::uint32_t>(p[0]) << 24;
    case D3DFMT_L8:
      return 0xFF000000u | p[0] * 0x010101u;
    default:
      return 0;
  }
}

void PackPixel(D3DFORMAT format, std::uint32_t c, std::uint8_t* p) {
  const std::uint32_t a = c >> 24, r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
  std::uint16_t h;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      std::memcpy(p, &c, 4);
      return;
    case D3DFMT_R8G8B8:
      p[0] = static_cast<std::uint8_t>(b), p[1] = static_cast<std::uint8_t>(g),
      p[2] = static_cast<std::uint8_t>(r);
      return;
    case D3DFMT_R5G6B5:
      h = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
      break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      h = static_cast<std::uint16_t>((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
      break;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      h = static_cast<std::uint16_t>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
      break;
    case D3DFMT_A8L8:
      h = static_cast<std::uint16_t>(a << 8 | g);
      break;
    case D3DFMT_A8:
      p[0] = static_cast<std::uint8_t>(a);
      return;
    case D3DFMT_L8:
      p[0] = static_cast<std::uint8_t>(g);
      return;
    default:
      return;
  }
  std::memcpy(p, &h, 2);
}

// ---- primitive set-up -------------------------------------------------------------------------

Rasterizer::Rasterizer() = default;
Rasterizer::~Rasterizer() { delete workers_; }

void Rasterizer::SetThreads(int count) {
  count = std::max(1, count);
  if (count == threads_) return;
  Flush();
  delete workers_;
  workers_ = nullptr;
  threads_ = count;
  if (count > 1) workers_ = new TileWorkers(count);
}

void Rasterizer::SetRecorder(RasterRecorder* recorder) {
  Flush();
  recorder_ = recorder;
  if (recorder_) recorder_->Start(st_, ct_, hasDepth_ ? &dt_ : nullptr);
}

void Rasterizer::Begin(const RasterState& state, const ColorTarget& color, const DepthTarget* depth) {
  if (recorder_) recorder_->Begin(state, color, depth);
  st_ = state;
  hasDepth_ = depth && depth->bits && depth->width >= color.width && depth->height >= color.height;
  ct_ = color;
  dt_ = hasDepth_ ? *depth : DepthTarget{};
  st_.clipX0 = std::max(st_.clipX0, 0);
  st_.clipY0 = std::max(st_.clipY0, 0);
  st_.clipX1 = std::min(st_.clipX1, color.width);
  st_.clipY1 = std::min(st_.clipY1, color.height);
  // Draws in a row with the same state (sprites, one triangle each) share one snapshot.
  if (drawCount_ > 0) {
    const DrawState& last = *draws_[static_cast<std::size_t>(drawCount_ - 1)];
    if (last.st == st_ && last.ct == ct_ && last.hasDepth == hasDepth_ && last.dt == dt_) return;
  }
  QueueDrawState();
}

void Rasterizer::BeginAgain() {
  if (recorder_) recorder_->BeginAgain();
  // The last queued snapshot is the last Begin's; after a flush it is queued anew.
  if (drawCount_ == 0) QueueDrawState();
}

void Rasterizer::QueueDrawState() {
  planeMask_ = 1u << kPW;
  if (static_cast<std::size_t>(drawCount_) == draws_.size()) draws_.push_back(std::make_unique<DrawState>());
  DrawState& d = *draws_[static_cast<std::size_t>(drawCount_++)];
  d.st = st_;
  d.ct = ct_;
  d.dt = dt_;
  d.hasDepth = hasDepth_;
  BuildPipeline(d.pl, d.st, d.ct, hasDepth_ ? &d.dt : nullptr, path_);
  // Only the planes that this draw's pixel stages read are set up.
  if (d.pl.depthTest || d.pl.depthWrite) planeMask_ |= 1u << kPZ;
  if (!d.st.flat) planeMask_ |= 1u << kPR | 1u << kPG | 1u << kPB | 1u << kPA;
  if (d.st.fog) planeMask_ |= 1u << kPF;
  if (d.pl.needTex && (d.pl.textured || d.pl.fused)) planeMask_ |= 1u << kPU | 1u << kPV;
  d.planeMask = planeMask_;
}

Prim& Rasterizer::NewPrim() {
  // Slots are reused as they are: whoever fills one writes every field that is read.
  // They come in blocks that never move, made without zero-filling.
  if (static_cast<std::size_t>(primCount_) == slots_.size() * kSlotBlock) {
    slots_.emplace_back(new Slot[kSlotBlock]);
    rects_.resize(slots_.size() * kSlotBlock);
  }
  return SlotAt(primCount_++).prim;
}

void Rasterizer::SetPlanes(Prim& pr, std::uint32_t planeMask, const RVertex* v[3], float x0, float y0,
                           float det, const float fx[3], const float fy[3]) {
  pr.xr = x0;
  pr.yr = y0;
  const float w0 = v[0]->rhw;
  pr.perspective = !(v[1]->rhw == w0 && v[2]->rhw == w0);
  auto attr = [&](int vi, int k) -> float {
    const RVertex& q = *v[vi];
    float a;
    switch (k) {
      case kPZ:
        return q.z;
      case kPW:
        return q.rhw;
      case kPR:
        a = q.c[0];
        break;
      case kPG:
        a = q.c[1];
        break;
      case kPB:
        a = q.c[2];
        break;
      case kPA:
        a = q.c[3];
        break;
      case kPF:
        a = q.fog;
        break;
      case kPU:
        a = q.u;
        break;
      default:
        a = q.v;
        break;
    }
    return pr.perspective ? a * q.rhw : a;
  };
  const float ex1 = fx[1] - fx[0], ey1 = fy[1] - fy[0], ex2 = fx[2] - fx[0], ey2 = fy[2] - fy[0];
  const float inv = det != 0.0f ? 1.0f / det : 0.0f;
  std::uint32_t used = planeMask;
  if (!pr.gouraud) used &= ~(1u << kPR | 1u << kPG | 1u << kPB | 1u << kPA);
  for (int k = 0; k < kPlaneCount; ++k) {
    if (!(used >> k & 1)) continue;  // never read by this draw's pixel stages
    float a0 = attr(0, k), d1 = attr(1, k) - a0, d2 = attr(2, k) - a0;
    Plane& p = pr.p[k];
    p.a0 = a0;
    if (det != 0.0f) {
      p.dx = (d1 * ey2 - d2 * ey1) * inv;
      p.dy = (d2 * ex1 - d1 * ex2) * inv;
    } else {
      p.dx = p.dy = 0.0f;
    }
  }
}

static bool Finite(const RVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void Rasterizer::Queue(const Prim& pr) {
  NewPrim() = pr;
  rects_[static_cast<std::size_t>(primCount_ - 1)] = {
      static_cast<std::int16_t>(pr.x0 / kTile), static_cast<std::int16_t>(pr.y0 / kTile),
      static_cast<std::int16_t>(pr.x1 / kTile), static_cast<std::int16_t>(pr.y1 / kTile)};
}

void Rasterizer::Triangle(const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& flat) {
  if (recorder_) recorder_->Triangle(a, b, c, flat);
  // Only queued here: the set-up runs at the flush, spread over the workers.
  Prim& pr = NewPrim();
  pr.triangle = true;
  pr.clear = false;
  pr.pending = true;
  pr.draw = drawCount_ - 1;
  TriInput& in = SlotAt(primCount_ - 1).input;
  in.v[0] = a;
  in.v[1] = b;
  in.v[2] = c;
  std::memcpy(in.flat, flat.c, sizeof in.flat);
  ++pendingCount_;
}

void Rasterizer::SetUpTriangle(int index) {
  Slot& slot = SlotAt(index);
  Prim& pr = slot.prim;
  TileRect& rect = rects_[static_cast<std::size_t>(index)];
  rect = {0, 1, 0, 0};  // empty until the triangle proves to draw something
  pr.pending = false;
  pr.y0 = 0;
  pr.y1 = -1;
  const TriInput& in = slot.input;
  const DrawState& d = *draws_[static_cast<std::size_t>(pr.draw)];
  const RasterState& st = d.st;
  const RVertex &a = in.v[0], &b = in.v[1], &c = in.v[2];
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  const RVertex* v[3] = {&a, &b, &c};
  std::int64_t X[3], Y[3];
  float fx[3], fy[3];
  for (int i = 0; i < 3; ++i) {
    // Coordinates beyond the fixed-point range are clipped away before they get here.
    X[i] = static_cast<std::int64_t>(std::llrint(static_cast<double>(v[i]->x) * kSub));
    Y[i] = static_cast<std::int64_t>(std::llrint(static_cast<double>(v[i]->y) * kSub));
    fx[i] = static_cast<float>(X[i]) / kSub;
    fy[i] = static_cast<float>(Y[i]) / kSub;
  }
  std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return;
  // Positive area is clockwise on the screen (y grows downwards).
  if (st.cull == D3DCULL_CCW && area < 0) return;
  if (st.cull == D3DCULL_CW && area > 0) return;
  int order[3] = {0, 1, 2};
  if (area < 0) std::swap(order[1], order[2]);
  for (int i = 0; i < 3; ++i) {
    int p = order[i], q = order[(i + 1) % 3];
    Edge& e = pr.e[i];
    e.a = Y[p] - Y[q];
    e.b = X[q] - X[p];
    e.c = -(e.a * X[p] + e.b * Y[p]);
    bool topLeft = e.a > 0 || (e.a == 0 && e.b > 0);
    e.bias = topLeft ? 0 : -1;
  }
  std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  std::int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  std::int64_t y0 = std::max<std::int64_t>(CeilDiv(minY, kSub), st.clipY0);
  std::int64_t y1 = std::min<std::int64_t>(FloorDiv(maxY, kSub), st.clipY1 - 1);
  std::int64_t x0 = std::max<std::int64_t>(CeilDiv(minX, kSub), st.clipX0);
  std::int64_t x1 = std::min<std::int64_t>(FloorDiv(maxX, kSub), st.clipX1 - 1);
  if (y0 > y1 || x0 > x1) return;
  pr.y0 = static_cast<int>(y0);
  pr.y1 = static_cast<int>(y1);
  pr.x0 = static_cast<int>(x0);
  pr.x1 = static_cast<int>(x1);
  float det = static_cast<float>(static_cast<double>(area) / (kSub * kSub));
  const float* f = in.flat;
  pr.flatColor = ToByte(f[3]) << 24 | ToByte(f[0]) << 16 | ToByte(f[1]) << 8 | ToByte(f[2]);
  // One colour on every vertex interpolates to itself: skip the per-pixel colour work.
  pr.gouraud = false;
  for (int i = 0; i < 4; ++i) pr.gouraud |= a.c[i] != f[i] || b.c[i] != f[i] || c.c[i] != f[i];
  SetPlanes(pr, d.planeMask, v, fx[0], fy[0], det, fx, fy);
  if (!Classify(pr, d.pl, drawEverything_)) return;
  rect = {static_cast<std::int16_t>(pr.x0 / kTile), static_cast<std::int16_t>(pr.y0 / kTile),
          static_cast<std::int16_t>(pr.x1 / kTile), static_cast<std::int16_t>(pr.y1 / kTile)};
}

void Rasterizer::Point(const RVertex& a) {
  if (recorder_) recorder_->Point(a);
  if (!Finite(a)) return;
  int x = FloorInt(a.x + 0.5f), y = FloorInt(a.y + 0.5f);
  if (x < st_.clipX0 || x >= st_.clipX1 || y < st_.clipY0 || y >= st_.clipY1) return;
  Prim pr;
  pr.triangle = false;
  const RVertex* v[3] = {&a, &a, &a};
  float fx[3] = {a.x, a.x, a.x}, fy[3] = {a.y, a.y, a.y};
  pr.gouraud = false;
  SetPlanes(pr, planeMask_, v, a.x, a.y, 0.0f, fx, fy);
  pr.perspective = false;
  pr.flatColor = ToByte(a.c[3]) << 24 | ToByte(a.c[0]) << 16 | ToByte(a.c[1]) << 8 | ToByte(a.c[2]);
  pr.pixFirst = static_cast<int>(pix_.size() / 2);
  pr.pixCount = 1;
  pr.draw = drawCount_ - 1;
  pr.y0 = pr.y1 = y;
  pr.x0 = pr.x1 = x;
  pix_.push_back(x);
  pix_.push_back(y);
  Queue(pr);
}

void Rasterizer::Line(const RVertex& a, const RVertex& b, bool lastPixel) {
  if (recorder_) recorder_->Line(a, b, lastPixel);
  if (!Finite(a) || !Finite(b)) return;
  // Pixels along the major axis, one per column (or row), centres at integer coordinates.
  const float dx = b.x - a.x, dy = b.y - a.y;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const float len = xMajor ? dx : dy;
  if (len == 0.0f) return;
  const float s0 = xMajor ? a.x : a.y, s1 = xMajor ? b.x : b.y;
  int i0 = FloorInt(s0 + 0.5f), i1 = FloorInt(s1 + 0.5f);
  int step = i1 >= i0 ? 1 : -1;
  if (!lastPixel) {
    if (i0 == i1) return;
    i1 -= step;
  }
  if (std::abs(i1 - i0) > 65536) return;
  Prim pr;
  pr.triangle = false;
  // Planes with their gradient along the line and none across it.
  const float l2 = dx * dx + dy * dy;
  const RVertex* v[2] = {&a, &b};
  pr.xr = a.x;
  pr.yr = a.y;
  pr.perspective = a.rhw != b.rhw;
  for (int k = 0; k < kPlaneCount; ++k) {
    float av[2];
    for (int j = 0; j < 2; ++j) {
      const RVertex& q = *v[j];
      float val;
      switch (k) {
        case kPZ:
          val = q.z;
          break;
        case kPW:
          val = q.rhw;
          break;
        case kPR:
          val = q.c[0];
          break;
        case kPG:
          val = q.c[1];
          break;
        case kPB:
          val = q.c[2];
          break;
        case kPA:
          val = q.c[3];
          break;
        case kPF:
          val = q.fog;
          break;
        case kPU:
          val = q.u;
          break;
        default:
          val = q.v;
          break;
      }
      if (pr.perspective && k != kPZ && k != kPW) val *= q.rhw;
      av[j] = val;
    }
    pr.p[k].a0 = av[0];
    pr.p[k].dx = (av[1] - av[0]) * dx / l2;
    pr.p[k].dy = (av[1] - av[0]) * dy / l2;
  }
  pr.flatColor = ToByte(a.c[3]) << 24 | ToByte(a.c[0]) << 16 | ToByte(a.c[1]) << 8 | ToByte(a.c[2]);
  pr.pixFirst = static_cast<int>(pix_.size() / 2);
  int count = 0, ymin = 1 << 30, ymax = -(1 << 30), xmin = 1 << 30, xmax = -(1 << 30);
  for (int i = i0;; i += step) {
    float t = (static_cast<float>(i) - s0) / len;
    float other = xMajor ? a.y + dy * t : a.x + dx * t;
    int o = FloorInt(other + 0.5f);
    int x = xMajor ? i : o, y = xMajor ? o : i;
    if (x >= st_.clipX0 && x < st_.clipX1 && y >= st_.clipY0 && y < st_.clipY1) {
      pix_.push_back(x);
      pix_.push_back(y);
      ++count;
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
    }
    if (i == i1) break;
  }
  if (!count) return;
  pr.pixCount = count;
  pr.draw = drawCount_ - 1;
  pr.y0 = ymin;
  pr.y1 = ymax;
  pr.x0 = xmin;
  pr.x1 = xmax;
  Queue(pr);
}

void Rasterizer::Clear(const ColorTarget* color, const std::uint8_t* pixel, const DepthTarget* depth, float z,
                       int x0, int y0, int x1, int y1) {
  if (recorder_) recorder_->Clear(color, pixel, depth, z, x0, y0, x1, y1);
  if (x0 >= x1 || y0 >= y1 || (!color && !depth)) return;
  ClearOp op{};
  if (color) {
    op.ct = *color;
    std::memcpy(op.pixel, pixel, sizeof op.pixel);
  }
  if (depth) op.dt = *depth;
  op.z = z;
  op.right = x1;
  op.bottom = y1;
  clears_.push_back(op);
  Prim pr;
  pr.triangle = false;
  pr.clear = true;
  pr.draw = static_cast<int>(clears_.size()) - 1;
  pr.x0 = x0;
  pr.y0 = y0;
  pr.x1 = x1 - 1;
  pr.y1 = y1 - 1;
  Queue(pr);
  if (inOrder_ || clears_.size() >= 1024) Flush();
}

void Rasterizer::ClearTile(const Prim& pr, int tx0, int ty0, int tx1, int ty1) const {
  const ClearOp& op = clears_[static_cast<std::size_t>(pr.draw)];
  const int x0 = std::max(pr.x0, tx0), x1 = std::min(pr.x1, tx1) + 1;
  const int y0 = std::max(pr.y0, ty0), y1 = std::min(pr.y1, ty1) + 1;
  if (x0 >= x1 || y0 >= y1) return;
  const int bpp = op.ct.bits ? BytesPerPixel(op.ct.format) : 0;
  std::uint32_t word;
  std::memcpy(&word, op.pixel, 4);
  // The depth buffer may be smaller than the colour target: only its own pixels are cleared.
  const int zx1 = std::min(x1, op.dt.width), zy1 = std::min(y1, op.dt.height);
  for (int y = y0; y < y1; ++y) {
    if (op.ct.bits) {
      std::uint8_t* row = op.ct.bits + static_cast<std::ptrdiff_t>(y) * op.ct.pitch;
      if (bpp == 4)
        std::fill_n(reinterpret_cast<std::uint32_t*>(row) + x0, x1 - x0, word);
      else
        for (int x = x0; x < x1; ++x) std::memcpy(row + x * bpp, op.pixel, static_cast<std::size_t>(bpp));
    }
    if (op.dt.bits && y < zy1 && x0 < zx1)
      std::fill(op.dt.bits + static_cast<std::ptrdiff_t>(y) * op.dt.pitch + x0,
                op.dt.bits + static_cast<std::ptrdiff_t>(y) * op.dt.pitch + zx1, op.z);
  }
}

namespace {

// floor((m + dm * row) / d) for the rows from 0 on, stepped with its remainder.
struct RowBound {
  std::int64_t q, r, d, dq, dr;
  void Start(std::int64_t m, std::int64_t dm, std::int64_t divisor) {
    d = divisor;
    q = FloorDiv(m, d);
    r = m - q * d;
    dq = FloorDiv(dm, d);
    dr = dm - dq * d;
  }
  void Step() {
    q += dq;
    r += dr;
    const bool carry = r >= d;
    r -= carry ? d : 0;
    q += carry;
  }
};
// The rows of a triangle with L left and R right bounds, as WalkRows.
template <int L, int R, class Row>
inline void WalkBounds(const RowBound* left, const RowBound* right, int ya, int yb, int clipX0, int clipX1,
                       Row& row) {
  RowBound l[L], r[R];
  std::copy_n(left, L, l);
  std::copy_n(right, R, r);
  const std::int64_t lo = clipX0, hi = clipX1 - 1;
  for (int y = ya;; ++y) {
    std::int64_t xl = lo, xr = hi;
    for (int i = 0; i < L; ++i) xl = std::max(xl, l[i].q);
    for (int i = 0; i < R; ++i) xr = std::min(xr, r[i].q);
    row(y, static_cast<int>(std::min(xl, hi + 1)), static_cast<int>(std::max(xr, lo - 1)));
    if (y == yb) break;
    for (int i = 0; i < L; ++i) l[i].Step();
    for (int i = 0; i < R; ++i) r[i].Step();
  }
}

// Walks the rows [ya, yb] of a set-up triangle: row(y, xl, xr) with the row's pixels [xl, xr]
// within [clipX0, clipX1) (none where xl > xr); rows that a horizontal edge leaves empty are not
// walked.
template <class Row>
inline void WalkRows(const Prim& pr, int ya, int yb, int clipX0, int clipX1, Row row) {
  // A row's pixels are those where a * X + k >= 0 for every edge, with k = b * Y + c + bias
  // growing by b * kSub a row. A horizontal edge (a == 0) holds on one run of rows.
  for (const Edge& e : pr.e) {
    if (e.a != 0) continue;
    const std::int64_t k0 = e.c + e.bias, dk = e.b * kSub;  // k on row y: dk * y + k0
    if (dk > 0)
      ya = static_cast<int>(std::max<std::int64_t>(ya, CeilDiv(-k0, dk)));
    else if (dk < 0)
      yb = static_cast<int>(std::min<std::int64_t>(yb, FloorDiv(k0, -dk)));
    else if (k0 < 0)
      return;
  }
  if (ya > yb) return;
  // Every other edge bounds the row from the left (a > 0) or the right (a < 0): the bound is
  // ceil(-k / (a * kSub)) or floor(k / (-a * kSub)), stepped row by row with its remainder, exactly
  // as dividing anew. A triangle has one or two of each.
  RowBound left[2], right[2];
  int lefts = 0, rights = 0;
  const std::int64_t Y0 = static_cast<std::int64_t>(ya) * kSub;
  for (const Edge& e : pr.e) {
    if (e.a == 0) continue;
    const std::int64_t k = e.b * Y0 + e.c + e.bias, dk = e.b * kSub;
    if (e.a > 0) {
      const std::int64_t d = e.a * kSub;
      left[lefts++ & 1].Start(-k + d - 1, -dk, d);  // ceil(-k / d) == floor((-k + d - 1) / d)
    } else {
      right[rights++ & 1].Start(k, dk, -e.a * kSub);
    }
  }
  if (lefts == 2)
    WalkBounds<2, 1>(left, right, ya, yb, clipX0, clipX1, row);
  else if (rights == 2)
    WalkBounds<1, 2>(left, right, ya, yb, clipX0, clipX1, row);
  else if (lefts == 1 && rights == 1)
    WalkBounds<1, 1>(left, right, ya, yb, clipX0, clipX1, row);
}

}  // namespace

// For each row of a tile, a run of pixels [l, r] (empty where l > r) that later primitives
// overwrite whatever the target holds: what an earlier primitive draws there cannot show.
struct Cover {
  std::int16_t l[kTile], r[kTile];
  void Clear() {
    std::fill_n(l, kTile, std::int16_t{1});
    std::fill_n(r, kTile, std::int16_t{0});
  }
  // Adds [a, b] to row `row`: joined where they touch, else the longer run kept (a cover need not
  // hold every overwritten pixel, only none that is not).
  bool Add(int row, int a, int b) {
    std::int16_t& cl = l[row];
    std::int16_t& cr = r[row];
    if (a > b) return false;
    if (cl > cr || (a <= cr + 1 && b >= cl - 1)) {
      if (cl <= cr) a = std::min<int>(a, cl), b = std::max<int>(b, cr);
    } else if (b - a <= cr - cl) {
      return false;
    }
    if (a == cl && b == cr) return false;
    cl = static_cast<std::int16_t>(a);
    cr = static_cast<std::int16_t>(b);
    return true;
  }
  // Whether every row of [ya, yb] (tile rows) holds [a, b].
  bool Holds(int ya, int yb, int a, int b) const {
    for (int y = ya; y <= yb; ++y)
      if (l[y] > a || r[y] < b) return false;
    return true;
  }
};

bool Rasterizer::FindCovers(const std::vector<int>& list, int tx0, int ty0, std::vector<Cover>& covers,
                            std::vector<std::int32_t>& coverOf) {
  // Nothing to find before the first primitive whose hidden pixels need not be drawn.
  std::size_t first = 0;
  while (first < list.size()) {
    const Prim& pr = SlotAt(list[first]).prim;
    if (!pr.clear && pr.triangle && pr.hidden != kKeep) break;
    ++first;
  }
  if (first + 1 >= list.size()) return false;
  covers.clear();
  coverOf.assign(list.size(), -1);
  Cover cover;
  cover.Clear();
  bool changed = false;
  const ColorTarget* target = nullptr;  // the colour target the cover is of
  const int tx1 = tx0 + kTile - 1, ty1 = ty0 + kTile - 1;
  for (std::size_t n = list.size() - 1; n >= first; --n) {
    const Prim& pr = SlotAt(list[n]).prim;
    if (pr.clear) {
      // A colour clear overwrites its rectangle.
      const ClearOp& op = clears_[static_cast<std::size_t>(pr.draw)];
      if (!op.ct.bits || BytesPerPixel(op.ct.format) == 0 || (target && !(*target == op.ct))) continue;
      target = &op.ct;
      const int ya = std::max(pr.y0, ty0), yb = std::min(pr.y1, ty1);
      for (int y = ya; y <= yb; ++y)
        changed |= cover.Add(y - ty0, std::max(pr.x0, tx0), std::min(pr.x1, tx1));
      continue;
    }
    if (!pr.triangle) continue;
    const DrawState& d = *draws_[static_cast<std::size_t>(pr.draw)];
    if (target && !(*target == d.ct)) continue;
    if (pr.hidden != kKeep && target) {
      if (changed) {
        covers.push_back(cover);
        changed = false;
      }
      if (!covers.empty()) coverOf[n] = static_cast<std::int32_t>(covers.size() - 1);
    }
    if (pr.overwrites && n > first) {
      target = &d.ct;
      const int ya = std::max(pr.y0, ty0), yb = std::min(pr.y1, ty1);
      if (ya <= yb)
        WalkRows(pr, ya, yb, d.st.clipX0, d.st.clipX1, [&](int y, int xl, int xr) {
          changed |= cover.Add(y - ty0, std::max(xl, tx0), std::min(xr, tx1));
        });
    }
    if (n == 0) break;
  }
  return !covers.empty();
}

void Rasterizer::RasterTile(int tile) {
  const int tx0 = (tile % tilesX_) * kTile, ty0 = (tile / tilesX_) * kTile;
  const int tx1 = tx0 + kTile - 1, ty1 = ty0 + kTile - 1;
  std::uint64_t drawn = 0, fused = 0;
  const std::vector<int>& list = tilePrims_[static_cast<std::size_t>(tile)];
  // What later primitives overwrite in this tile, for each primitive whose pixels there need not be
  // drawn (each worker has its own).
  thread_local std::vector<Cover> covers;
  thread_local std::vector<std::int32_t> coverOf;
  const bool hides = !drawEverything_ && FindCovers(list, tx0, ty0, covers, coverOf);
  for (std::size_t n = 0; n < list.size(); ++n) {
    // A tile's primitives lie scattered over the queue: fetch the ones ahead while this one draws.
    if (n + kPrefetch < list.size()) {
      const char* ahead = reinterpret_cast<const char*>(&SlotAt(list[n + kPrefetch]).prim);
      for (std::size_t line = 0; line < sizeof(Prim); line += 64) __builtin_prefetch(ahead + line);
    }
    const Prim& pr = SlotAt(list[n]).prim;
    if (pr.clear) {
      ClearTile(pr, tx0, ty0, tx1, ty1);
      continue;
    }
    const DrawState& d = *draws_[static_cast<std::size_t>(pr.draw)];
    const Pipeline& pl = d.pl;
    if (!pr.triangle) {
      for (int i = 0; i < pr.pixCount; ++i) {
        int x = pix_[2 * (pr.pixFirst + i)], y = pix_[2 * (pr.pixFirst + i) + 1];
        if (x >= tx0 && x <= tx1 && y >= ty0 && y <= ty1) {
          const std::uint64_t n = DrawSpan(pl, pl.fused, pr, y, x, x, x, x, x, x + 1);
          drawn += n;
          if (pl.fused) fused += n;
        }
      }
      continue;
    }
    const int ya = std::max(pr.y0, ty0), yb = std::min(pr.y1, ty1);
    if (ya > yb) continue;
    const FusedFn kernel = pr.form == kFormOpaque      ? pl.fusedOpaque
                           : pr.form == kFormDepthOnly ? pl.fusedDepthOnly
                                                       : pl.fused;
    // Pixels that a later primitive overwrites: left out, or only their depth written.
    const Cover* cover = hides && coverOf[n] >= 0 ? &covers[static_cast<std::size_t>(coverOf[n])] : nullptr;
    if (cover && pr.hidden == kLeaveOut &&
        cover->Holds(ya - ty0, yb - ty0, std::max(pr.x0, tx0), std::min(pr.x1, tx1)))
      continue;
    const FusedFn hiddenKernel = pr.hidden == kDepthOnly ? pl.fusedDepthOnly : nullptr;
    auto span = [&](FusedFn k, int y, int xl, int xr, int from, int to) {
      if (from > to) return;
      const std::uint64_t n = DrawSpan(pl, k, pr, y, xl, xr, from, to, tx0, tx1 + 1);
      drawn += n;
      if (k) fused += n;
    };
    WalkRows(pr, ya, yb, d.st.clipX0, d.st.clipX1, [&](int y, int xl, int xr) {
      const int from = std::max(xl, tx0), to = std::min(xr, tx1);
      if (from > to) return;
      if (cover) {
        const int l = cover->l[y - ty0], r = cover->r[y - ty0];
        if (l <= r && l <= to && r >= from) {
          span(kernel, y, xl, xr, from, l - 1);
          if (hiddenKernel) span(hiddenKernel, y, xl, xr, std::max(from, l), std::min(to, r));
          span(kernel, y, xl, xr, r + 1, to);
          return;
        }
      }
      span(kernel, y, xl, xr, from, to);
    });
  }
  __atomic_fetch_add(&pixels_, drawn, __ATOMIC_RELAXED);
  if (fused) __atomic_fetch_add(&fusedPixels_, fused, __ATOMIC_RELAXED);
}

void Rasterizer::EndDraw() {
  if (recorder_) recorder_->EndDraw();
  // A bounded queue: memory stays small however long nobody looks at the pixels.
  if (inOrder_ || primCount_ >= 65536 || pix_.size() >= (1u << 21) || drawCount_ >= 1024) Flush();
}

void Rasterizer::Bin() {
  // One pass over the queue in drawing order: a row of tiles per thread would read every
  // primitive's rectangle once per row.
  for (auto& list : tilePrims_) list.clear();
  for (int i = 0; i < primCount_; ++i) {
    const TileRect& r = rects_[static_cast<std::size_t>(i)];
    for (int ty = r.ty0; ty <= r.ty1; ++ty)
      for (int tx = r.tx0; tx <= r.tx1; ++tx)
        tilePrims_[static_cast<std::size_t>(ty * tilesX_ + tx)].push_back(i);
  }
}

namespace {
bool Overlaps(const void* bits, std::size_t bytes, const void* begin, const void* end) {
  const auto* p = static_cast<const std::uint8_t*>(bits);
  return p && p < static_cast<const std::uint8_t*>(end) &&
         static_cast<const std::uint8_t*>(begin) < p + bytes;
}
bool Overlaps(const ColorTarget& t, const void* begin, const void* end) {
  return Overlaps(t.bits, static_cast<std::size_t>(t.pitch) * static_cast<std::size_t>(t.height), begin, end);
}
bool Overlaps(const DepthTarget& t, const void* begin, const void* end) {
  return Overlaps(t.bits,
                  sizeof(float) * static_cast<std::size_t>(t.pitch) * static_cast<std::size_t>(t.height),
                  begin, end);
}
}  // namespace

bool Rasterizer::Touches(const void* begin, const void* end) const {
  if (primCount_ == 0) return false;
  for (int i = 0; i < drawCount_; ++i) {
    const DrawState& d = *draws_[static_cast<std::size_t>(i)];
    if (Overlaps(d.ct, begin, end) || (d.hasDepth && Overlaps(d.dt, begin, end))) return true;
    for (int l = 0; l < d.st.levelCount; ++l) {
      const MipLevel& m = d.st.levels[l];
      const std::size_t texels = static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height);
      if (Overlaps(m.texels, texels * sizeof(std::uint32_t), begin, end)) return true;
    }
  }
  for (const ClearOp& op : clears_)
    if (Overlaps(op.ct, begin, end) || Overlaps(op.dt, begin, end)) return true;
  return false;
}

void Rasterizer::Flush() {
  if (recorder_ && primCount_ > 0) recorder_->Flush();
  if (primCount_ == 0) {
    drawCount_ = 0;
    clears_.clear();
    return;
  }
  int width = 0, height = 0;
  for (int i = 0; i < drawCount_; ++i) {
    width = std::max(width, draws_[static_cast<std::size_t>(i)]->st.clipX1);
    height = std::max(height, draws_[static_cast<std::size_t>(i)]->st.clipY1);
  }
  for (const ClearOp& op : clears_) {
    width = std::max(width, op.right);
    height = std::max(height, op.bottom);
  }
  tilesX_ = (width + kTile - 1) / kTile;
  tilesY_ = (height + kTile - 1) / kTile;
  tilePrims_.resize(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_));
  // Workers to wake for `tiles` tiles, rounded: none for a small target such as a shadow texture.
  auto helpersFor = [&](std::size_t tiles) {
    const std::size_t per = everyTile_ ? 1 : kTilesPerThread;
    return workers_ == nullptr ? 0 : static_cast<int>((tiles + per / 2) / per) - 1;
  };
  // 1. The queued triangles set up, in runs of kSetUpRun, on every thread.
  if (pendingCount_ > 0) {
    const int runs = (primCount_ + kSetUpRun - 1) / kSetUpRun;
    auto setUp = [&](int run) {
      const int end = std::min(primCount_, (run + 1) * kSetUpRun);
      for (int i = run * kSetUpRun; i < end; ++i)
        if (SlotAt(i).prim.pending) SetUpTriangle(i);
    };
    const int helpers = helpersFor(tilePrims_.size());
    if (helpers > 0 && runs > 1)
      workers_->Run(runs, setUp, helpers, true);  // the tiles follow
    else
      for (int run = 0; run < runs; ++run) setUp(run);
    pendingCount_ = 0;
  }
  // 2. Each tile gathers its primitives, in drawing order.
  Bin();
  // 3. The tiles drawn, a thread for every kTilesPerThread tiles with something to draw; every
  // thread keeps to the same tiles from flush to flush.
  std::size_t busy = 0;
  for (const auto& list : tilePrims_) busy += !list.empty();
  const int tiles = static_cast<int>(tilePrims_.size());
  auto drawTile = [&](int t) {
    if (!tilePrims_[static_cast<std::size_t>(t)].empty()) RasterTile(t);
  };
  if (const int helpers = helpersFor(busy); helpers > 0)
    workers_->Run(tiles, drawTile, helpers);
  else
    for (int t = 0; t < tiles; ++t) drawTile(t);
  primCount_ = 0;
  pix_.clear();
  drawCount_ = 0;
  clears_.clear();
}

}  // namespace pelmo_d3d8
