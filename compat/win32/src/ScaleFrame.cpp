// Bilinear scaling of a frame into its place on the screen, in the same pass that produces the
// frame's rows: each source row is converted once and spread across an output row's width, and
// each output row blends the two spread rows it lies between.
// GCC 12's AVX-512 headers start some intrinsics from a deliberately undefined vector.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "win32/present.h"

namespace {

// Where output pixel i of n samples a source of size: the pixel centres aligned, in 16.16 fixed
// point, clamped to the first and last source pixel.
struct Sample {
  int index;
  int weight;  // 0..255, of the pixel after index
};

std::vector<Sample> Samples(int size, int n) {
  std::vector<Sample> out(static_cast<std::size_t>(n));
  const long long last = static_cast<long long>(size - 1) << 16;
  for (int i = 0; i < n; ++i) {
    long long fx = ((2LL * i + 1) * size << 16) / (2LL * n) - 32768;
    fx = std::clamp(fx, 0LL, last);
    out[static_cast<std::size_t>(i)] = {static_cast<int>(fx >> 16), static_cast<int>(fx >> 8 & 255)};
  }
  return out;
}

// A sample's weights for its pair of pixels, four channels each.
struct alignas(16) PairWeights {
  std::int16_t w[8];
};

// a * (256 - w) + b * w per colour channel of one pixel, as the vector forms compute it.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
  const std::uint32_t g = ((a & 0xFF00u) * (256 - w) + (b & 0xFF00u) * w) >> 8 & 0xFF00u;
  return rb | g;
}

// out = a * (256 - w) + b * w, per channel, over count pixels; w in 1..255.
void BlendRows(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)),
                                      8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
  for (; x < count; ++x) out[x] = Blend(a[x], b[x], static_cast<std::uint32_t>(w));
}

// One source row spread across the output's width. The source row holds one spare pixel past its
// end so that every sample reads a pair.
void SpreadRow(const std::uint32_t* src, const Sample* xs, const PairWeights* weights, std::uint32_t* out,
               int n) {
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 2 <= n; x += 2) {
    const __m128i p0 =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + xs[x].index)), zero);
    const __m128i p1 =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + xs[x + 1].index)), zero);
    const __m128i m0 = _mm_mullo_epi16(p0, _mm_load_si128(reinterpret_cast<const __m128i*>(weights[x].w)));
    const __m128i m1 =
        _mm_mullo_epi16(p1, _mm_load_si128(reinterpret_cast<const __m128i*>(weights[x + 1].w)));
    const __m128i sum =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sum, zero));
  }
  for (; x < n; ++x)
    out[x] = Blend(src[xs[x].index], src[xs[x].index + 1], static_cast<std::uint32_t>(xs[x].weight));
}

std::atomic<bool> narrowOnly{false};  // ScaleWithNarrowVectors

// The two row operations sixteen and eight pixels at a time where the processor has AVX-512 BW:
// the same sums and shifts as above, so the same bits.
bool UseWide() {
  static const bool has = __builtin_cpu_supports("avx512bw");
  return has && !narrowOnly.load(std::memory_order_relaxed);
}

__attribute__((target("avx512f,avx512bw"))) void BlendRowsWide(const std::uint32_t* a, const std::uint32_t* b,
                                                               int w, std::uint32_t* out, int count) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i wa = _mm512_set1_epi16(static_cast<short>(256 - w));
  const __m512i wb = _mm512_set1_epi16(static_cast<short>(w));
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m512i pa = _mm512_loadu_si512(a + x);
    const __m512i pb = _mm512_loadu_si512(b + x);
    const __m512i lo =
        _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(pa, zero), wa),
                                           _mm512_mullo_epi16(_mm512_unpacklo_epi8(pb, zero), wb)),
                          8);
    const __m512i hi =
        _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(pa, zero), wa),
                                           _mm512_mullo_epi16(_mm512_unpackhi_epi8(pb, zero), wb)),
                          8);
    _mm512_storeu_si512(out + x, _mm512_packus_epi16(lo, hi));
  }
  BlendRows(a + x, b + x, w, out + x, count - x);
}

// Eight output pixels: their eight pairs read as 64-bit words (a gather is slower than the loads),
// widened in order so that the weights of four pixels line up with each half.
__attribute__((target("avx512f,avx512bw"))) void SpreadRowWide(const std::uint32_t* src, const Sample* xs,
                                                               const PairWeights* weights, std::uint32_t* out,
                                                               int n) {
  static_assert(sizeof(PairWeights) == 16);
  const __m512i pick = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
  auto pairs = [src, xs](int x) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + xs[x].index)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + xs[x + 1].index)));
  };
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i p0 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(x)), pairs(x + 2), 1);
    const __m256i p1 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(x + 4)), pairs(x + 6), 1);
    const __m512i m0 = _mm512_mullo_epi16(_mm512_cvtepu8_epi16(p0), _mm512_loadu_si512(weights + x));
    const __m512i m1 = _mm512_mullo_epi16(_mm512_cvtepu8_epi16(p1), _mm512_loadu_si512(weights + x + 4));
    // Each pixel's two products summed in the low half of its 128 bits, then the four pixels'
    // sums of both halves brought together in order.
    const __m512i s0 = _mm512_add_epi16(m0, _mm512_bsrli_epi128(m0, 8));
    const __m512i s1 = _mm512_add_epi16(m1, _mm512_bsrli_epi128(m1, 8));
    const __m512i sum = _mm512_srli_epi16(_mm512_permutex2var_epi64(s0, pick, s1), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm512_cvtepi16_epi8(sum));
  }
  SpreadRow(src, xs + x, weights + x, out + x, n - x);
}

}  // namespace

namespace win32 {

void ScaleWithNarrowVectors(bool narrow) { narrowOnly.store(narrow, std::memory_order_relaxed); }

void ScaleFrame(const FrameTarget& target, int width, int height, FrameRow row, void* context) {
  if (width <= 0 || height <= 0 || target.width <= 0 || target.height <= 0 || !row) return;
  const bool wide = UseWide();
  const std::vector<Sample> xs = Samples(width, target.width);
  const std::vector<Sample> ys = Samples(height, target.height);
  // Per output column: the weights of its pair, four channels each.
  std::vector<PairWeights> weights(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto w = static_cast<std::int16_t>(xs[i].weight), v = static_cast<std::int16_t>(256 - w);
    weights[i] = PairWeights{{v, v, v, v, w, w, w, w}};
  }
  // The source row being converted (with a spare pixel so that the last sample's pair stays
  // inside) and the two spread rows the current output row blends: spreading each source row once
  // is fewer gathers than spreading each output row when the frame grows.
  const std::size_t n = static_cast<std::size_t>(target.width);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(width) + 1, 0);
  std::vector<std::uint32_t> spread(n * 2, 0);
  std::uint32_t* upper = spread.data();
  std::uint32_t* lower = upper + n;
  int upperY = -1, lowerY = -1;
  auto load = [&](int y, std::uint32_t* out) {
    row(y, line.data(), context);
    line[static_cast<std::size_t>(width)] = line[static_cast<std::size_t>(width) - 1];
    (wide ? SpreadRowWide : SpreadRow)(line.data(), xs.data(), weights.data(), out, target.width);
  };
  auto* outBase = reinterpret_cast<std::uint8_t*>(target.pixels);
  for (int y = 0; y < target.height; ++y) {
    const Sample s = ys[static_cast<std::size_t>(y)];
    const int nextY = std::min(s.index + 1, height - 1);
    if (upperY != s.index) {
      if (lowerY == s.index) {
        std::swap(upper, lower);
        std::swap(upperY, lowerY);
      } else {
        load(s.index, upper);
        upperY = s.index;
      }
    }
    auto* out = reinterpret_cast<std::uint32_t*>(outBase + static_cast<std::size_t>(y) * target.pitchBytes);
    if (s.weight == 0 || nextY == s.index) {
      std::copy_n(upper, n, out);
      continue;
    }
    if (lowerY != nextY) {
      load(nextY, lower);
      lowerY = nextY;
    }
    (wide ? BlendRowsWide : BlendRows)(upper, lower, s.weight, out, target.width);
  }
}

}  // namespace win32
