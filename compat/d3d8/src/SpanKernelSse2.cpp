// The fused span kernel four pixels at a time (SSE2, every x86-64 processor).
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "SpanKernel.h"

namespace pelmo_d3d8::sse2 {
namespace {

constexpr int kLanes = 4;
using VI = __m128i;
using VF = __m128;
#define F(name) _mm_##name

inline VI ZeroI() { return _mm_setzero_si128(); }
inline VI AndI(VI a, VI b) { return _mm_and_si128(a, b); }
inline VI OrI(VI a, VI b) { return _mm_or_si128(a, b); }
inline VI AndNotI(VI a, VI b) { return _mm_andnot_si128(a, b); }
inline VI LoadI(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreI(std::uint32_t* p, VI v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Pixels [from, to) of the four from p (the others read as 0, or left as they are).
inline VI LoadPart(const std::uint32_t* p, int from, int to) {
  alignas(16) std::uint32_t t[4] = {};
  std::memcpy(t + from, p + from, static_cast<std::size_t>(to - from) * 4);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(t));
}
inline void StorePart(std::uint32_t* p, VI v, int from, int to) {
  alignas(16) std::uint32_t t[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(t), v);
  std::memcpy(p + from, t + from, static_cast<std::size_t>(to - from) * 4);
}
inline VF CmpNeqF(VF a, VF b) { return _mm_cmpneq_ps(a, b); }
inline VF AndF(VF a, VF b) { return _mm_and_ps(a, b); }
inline VI CastI(VF a) { return _mm_castps_si128(a); }
inline VF CastF(VI a) { return _mm_castsi128_ps(a); }
inline VI CmpLtF(VF a, VF b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
inline VI CmpLeF(VF a, VF b) { return _mm_castps_si128(_mm_cmple_ps(a, b)); }
inline VI CmpEqF(VF a, VF b) { return _mm_castps_si128(_mm_cmpeq_ps(a, b)); }
inline VI CmpGtI(VI a, VI b) { return _mm_cmpgt_epi32(a, b); }
inline VI CmpEqI(VI a, VI b) { return _mm_cmpeq_epi32(a, b); }
inline int MoveMask(VI mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask)); }
inline VI Set1x64(long long v) { return _mm_set1_epi64x(v); }
// i held to [0, last], by selects (SSE2 has no 32-bit minimum or maximum).
inline VI ClampI(VI i, VI last) {
  i = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), i), i);
  const VI over = _mm_cmpgt_epi32(i, last);
  return _mm_or_si128(_mm_and_si128(over, last), _mm_andnot_si128(over, i));
}
inline VI Iota() { return _mm_setr_epi32(0, 1, 2, 3); }
// floor(x) of values already within +-1e9: truncated, then one less where that went up.
inline VI FloorI(VF x) {
  const VI t = _mm_cvttps_epi32(x);
  return _mm_sub_epi32(
      t, _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), x)), _mm_set1_epi32(1)));
}
#define ALWAYS_INLINE __attribute__((always_inline))
// Texels at (x, y) of a level `width` texels wide; coordinates already addressed.
inline VI Fetch(const std::uint32_t* texels, VI y, VI x, int width) {
  alignas(16) std::int32_t ys[4], xs[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(ys), y);
  _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
  return _mm_setr_epi32(
      static_cast<int>(texels[ys[0] * width + xs[0]]), static_cast<int>(texels[ys[1] * width + xs[1]]),
      static_cast<int>(texels[ys[2] * width + xs[2]]), static_cast<int>(texels[ys[3] * width + xs[3]]));
}

#include "SpanKernelBody.inc"

#undef F
#undef ALWAYS_INLINE

}  // namespace

FusedFn Pick(Sampling sampling, bool blend, bool tested) { return PickKernel(sampling, blend, tested); }
FusedFn DepthOnly() { return DepthOnlyK; }

}  // namespace pelmo_d3d8::sse2
