// Bilinear scaling of a frame into its place on the screen, in the same pass that produces the
// frame's rows: each source row is converted once and spread across an output row's width, and
// each output row blends the two spread rows it lies between.
#include <emmintrin.h>

#include <algorithm>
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

}  // namespace

namespace win32 {

void ScaleFrame(const FrameTarget& target, int width, int height, FrameRow row, void* context) {
  if (width <= 0 || height <= 0 || target.width <= 0 || target.height <= 0 || !row) return;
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
    SpreadRow(line.data(), xs.data(), weights.data(), out, target.width);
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
    BlendRows(upper, lower, s.weight, out, target.width);
  }
}

}  // namespace win32
