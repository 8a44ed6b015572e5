// The fused span kernel eight pixels at a time (AVX2), chosen at run time where the processor
// has it. Only the width differs from the SSE2 form: the same operations give the same bits.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "SpanKernel.h"

// Everything below is compiled for AVX2 (no FMA: a fused multiply-add would round differently).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace pelmo_d3d8::avx2 {
namespace {

constexpr int kLanes = 8;
using VI = __m256i;
using VF = __m256;
#define F(name) _mm256_##name

inline VI ZeroI() { return _mm256_setzero_si256(); }
inline VI AndI(VI a, VI b) { return _mm256_and_si256(a, b); }
inline VI OrI(VI a, VI b) { return _mm256_or_si256(a, b); }
inline VI AndNotI(VI a, VI b) { return _mm256_andnot_si256(a, b); }
inline VI LoadI(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void StoreI(std::uint32_t* p, VI v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
// Pixels [from, to) of the eight from p, by masked loads and stores.
inline VI PartMask(int from, int to) {
  const VI lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(from), lane),
                             _mm256_cmpgt_epi32(_mm256_set1_epi32(to), lane));
}
inline VI LoadPart(const std::uint32_t* p, int from, int to) {
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), PartMask(from, to));
}
inline void StorePart(std::uint32_t* p, VI v, int from, int to) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), PartMask(from, to), v);
}
inline VF CmpNeqF(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }
inline VF AndF(VF a, VF b) { return _mm256_and_ps(a, b); }
inline VI CastI(VF a) { return _mm256_castps_si256(a); }
inline VF CastF(VI a) { return _mm256_castsi256_ps(a); }
inline VI CmpLtF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
inline VI CmpLeF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LE_OQ)); }
inline VI CmpEqF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_EQ_OQ)); }
inline VI CmpGtI(VI a, VI b) { return _mm256_cmpgt_epi32(a, b); }
inline VI CmpEqI(VI a, VI b) { return _mm256_cmpeq_epi32(a, b); }
inline int MoveMask(VI mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)); }
inline VI Set1x64(long long v) { return _mm256_set1_epi64x(v); }
// i held to [0, last].
inline VI ClampI(VI i, VI last) {
  return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
}
inline VI Iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
// floor(x) of values already within +-1e9 (no NaN): rounded down, then converted exactly.
inline VI FloorI(VF x) {
  return _mm256_cvttps_epi32(_mm256_round_ps(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}
#define ALWAYS_INLINE __attribute__((always_inline))
inline VI Fetch(const std::uint32_t* texels, VI y, VI x, int width) {
  const VI index = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(width)), x);
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
}

#include "SpanKernelBody.inc"

#undef F
#undef ALWAYS_INLINE

}  // namespace

FusedFn Pick(Sampling sampling, bool blend, bool tested) { return PickKernel(sampling, blend, tested); }
FusedFn DepthOnly() { return DepthOnlyK; }

}  // namespace pelmo_d3d8::avx2

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif
