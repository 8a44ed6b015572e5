// The fused span kernel sixteen pixels at a time (AVX-512 F, BW, DQ and VL), chosen at run time
// where the processor has it. Only the width differs from the narrower forms: the same operations
// give the same bits. Compares yield masks here; the shared body keeps them as vectors of lanes.

// GCC 12's AVX-512 headers start some intrinsics from a deliberately undefined vector.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "SpanKernel.h"

// Everything below is compiled for AVX-512 (no FMA: a fused multiply-add would round differently,
// and the build turns contraction off).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl"))), \
                             apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512dq,avx512vl")
#endif

namespace pelmo_d3d8::avx512 {
namespace {

constexpr int kLanes = 16;
using VI = __m512i;
using VF = __m512;
#define F(name) _mm512_##name

inline VI ZeroI() { return _mm512_setzero_si512(); }
inline VI AndI(VI a, VI b) { return _mm512_and_si512(a, b); }
inline VI OrI(VI a, VI b) { return _mm512_or_si512(a, b); }
inline VI AndNotI(VI a, VI b) { return _mm512_andnot_si512(a, b); }
inline VI LoadI(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
inline void StoreI(std::uint32_t* p, VI v) { _mm512_storeu_si512(p, v); }
// Pixels [from, to) of the sixteen from p, by masked loads and stores (the others untouched).
inline __mmask16 PartMask(int from, int to) { return static_cast<__mmask16>((1u << to) - (1u << from)); }
inline VI LoadPart(const std::uint32_t* p, int from, int to) {
  return _mm512_maskz_loadu_epi32(PartMask(from, to), p);
}
inline void StorePart(std::uint32_t* p, VI v, int from, int to) {
  _mm512_mask_storeu_epi32(p, PartMask(from, to), v);
}
inline VI Lanes(__mmask16 m) { return _mm512_movm_epi32(m); }
inline VF CmpNeqF(VF a, VF b) { return _mm512_castsi512_ps(Lanes(_mm512_cmp_ps_mask(a, b, _CMP_NEQ_UQ))); }
inline VF AndF(VF a, VF b) { return _mm512_and_ps(a, b); }
inline VI CastI(VF a) { return _mm512_castps_si512(a); }
inline VF CastF(VI a) { return _mm512_castsi512_ps(a); }
inline VI CmpLtF(VF a, VF b) { return Lanes(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ)); }
inline VI CmpLeF(VF a, VF b) { return Lanes(_mm512_cmp_ps_mask(a, b, _CMP_LE_OQ)); }
inline VI CmpEqF(VF a, VF b) { return Lanes(_mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ)); }
inline VI CmpGtI(VI a, VI b) { return Lanes(_mm512_cmpgt_epi32_mask(a, b)); }
inline VI CmpEqI(VI a, VI b) { return Lanes(_mm512_cmpeq_epi32_mask(a, b)); }
inline int MoveMask(VI mask) { return _mm512_movepi32_mask(mask); }
inline VI Set1x64(long long v) { return _mm512_set1_epi64(v); }
// i held to [0, last].
inline VI ClampI(VI i, VI last) {
  return _mm512_min_epi32(_mm512_max_epi32(i, _mm512_setzero_si512()), last);
}
inline VI Iota() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
// floor(x) of values already within +-1e9 (no NaN): rounded down, then converted exactly.
inline VI FloorI(VF x) {
  return _mm512_cvttps_epi32(_mm512_roundscale_ps(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}
#define ALWAYS_INLINE __attribute__((always_inline))
inline VI Fetch(const std::uint32_t* texels, VI y, VI x, int width) {
  const VI index = _mm512_add_epi32(_mm512_mullo_epi32(y, _mm512_set1_epi32(width)), x);
  return _mm512_i32gather_epi32(index, texels, 4);
}

// The texels at (x, y) and (x + 1, y) of every pixel, where x + 1 lies in the row: read as one
// 64-bit word each, by single loads (cheaper than a gather of sixteen), then parted into left and
// right.
ALWAYS_INLINE inline void FetchPairs(const std::uint32_t* texels, VI y, VI x, int width, VI* left,
                                     VI* right) {
  const VI index = _mm512_add_epi32(_mm512_mullo_epi32(y, _mm512_set1_epi32(width)), x);
  alignas(64) std::int32_t at[16];
  _mm512_store_si512(at, index);
  auto two = [texels, &at](int k) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at[k])),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at[k + 1])));
  };
  auto eight = [&two](int k) {
    const __m256i a = _mm256_inserti128_si256(_mm256_castsi128_si256(two(k)), two(k + 2), 1);
    const __m256i b = _mm256_inserti128_si256(_mm256_castsi128_si256(two(k + 4)), two(k + 6), 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(a), b, 1);
  };
  const VI lo = eight(0);
  const VI hi = eight(8);
  const VI even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  *left = _mm512_permutex2var_epi32(lo, even, hi);
  *right = _mm512_permutex2var_epi32(lo, _mm512_add_epi32(even, _mm512_set1_epi32(1)), hi);
}
#define FETCH_PAIRS

#include "SpanKernelBody.inc"

#undef F
#undef ALWAYS_INLINE
#undef FETCH_PAIRS

}  // namespace

FusedFn Pick(Sampling sampling, bool blend, bool tested) { return PickKernel(sampling, blend, tested); }
FusedFn DepthOnly() { return DepthOnlyK; }

}  // namespace pelmo_d3d8::avx512

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif
