// The one copy of a presented frame into the window's frame, scaled there when the window asks.
#include "ScreenCopy.h"

// GCC 12's AVX-512 headers start some intrinsics from a deliberately undefined vector.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstring>

#include "Raster.h"

namespace pelmo_d3d8 {

void ScreenRamp::Set(const D3DGAMMARAMP& ramp) {
  identity = true;
  for (int i = 0; i < 256; ++i) {
    // The display takes the high byte of each 16-bit entry.
    red[i] = static_cast<std::uint8_t>(ramp.red[i] >> 8);
    green[i] = static_cast<std::uint8_t>(ramp.green[i] >> 8);
    blue[i] = static_cast<std::uint8_t>(ramp.blue[i] >> 8);
    red32[i] = static_cast<std::uint32_t>(red[i]) << 16;
    green32[i] = static_cast<std::uint32_t>(green[i]) << 8;
    blue32[i] = blue[i];
    identity = identity && red[i] == i && green[i] == i && blue[i] == i;
  }
}

namespace {

struct RowJob {
  const ScreenSource* src;
  bool throughRamp;
};

bool CpuHasVbmi() {
  static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
  return has;
}

// X8R8G8B8 words through the ramp sixteen at a time, where the processor has AVX-512 VBMI: every
// byte looks up its channel's table by two byte permutes of 128 entries each, its top bit picking
// one. Returns how many pixels it did (a multiple of sixteen); the caller does the rest.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int RampWordsVbmi(const ScreenRamp& ramp,
                                                                         const std::uint8_t* in,
                                                                         std::uint32_t* out, int n) {
  __m512i b[4], g[4], r[4];  // each table as four quarters of 64 entries
  for (int q = 0; q < 4; ++q) {
    b[q] = _mm512_loadu_si512(ramp.blue.data() + 64 * q);
    g[q] = _mm512_loadu_si512(ramp.green.data() + 64 * q);
    r[q] = _mm512_loadu_si512(ramp.red.data() + 64 * q);
  }
  // Bytes of a word: blue, green, red, unused (shown as 0, as the scalar form leaves it).
  const __mmask64 green = 0x2222222222222222ull, red = 0x4444444444444444ull;
  const __m512i rgb = _mm512_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m512i c = _mm512_loadu_si512(in + static_cast<std::ptrdiff_t>(x) * 4);
    __m512i lo = _mm512_permutex2var_epi8(b[0], c, b[1]);
    lo = _mm512_mask_blend_epi8(green, lo, _mm512_permutex2var_epi8(g[0], c, g[1]));
    lo = _mm512_mask_blend_epi8(red, lo, _mm512_permutex2var_epi8(r[0], c, r[1]));
    __m512i hi = _mm512_permutex2var_epi8(b[2], c, b[3]);
    hi = _mm512_mask_blend_epi8(green, hi, _mm512_permutex2var_epi8(g[2], c, g[3]));
    hi = _mm512_mask_blend_epi8(red, hi, _mm512_permutex2var_epi8(r[2], c, r[3]));
    const __m512i v = _mm512_mask_blend_epi8(_mm512_movepi8_mask(c), lo, hi);
    _mm512_storeu_si512(out + x, _mm512_and_si512(v, rgb));
  }
  return x;
}

// Row y of the source as X8R8G8B8 words, through the ramp when asked.
void WriteRow(int y, std::uint32_t* out, void* context) {
  const RowJob& job = *static_cast<const RowJob*>(context);
  const ScreenSource& src = *job.src;
  const ScreenRamp& ramp = *src.ramp;
  const bool word = src.format == D3DFMT_X8R8G8B8 || src.format == D3DFMT_A8R8G8B8;
  const int bpp = BytesPerPixel(src.format);
  const std::uint8_t* row = src.bits + static_cast<std::size_t>(y) * src.pitch;
  if (word && !job.throughRamp) {
    std::memcpy(out, row, static_cast<std::size_t>(src.width) * 4);  // the alpha byte is not shown
    return;
  }
  if (word) {  // the common case of a ramp: no unpacking, no shifts of the looked-up bytes
    for (int x = CpuHasVbmi() ? RampWordsVbmi(ramp, row, out, src.width) : 0; x < src.width; ++x) {
      std::uint32_t c;
      std::memcpy(&c, row + x * 4, 4);
      out[x] = ramp.red32[c >> 16 & 255] | ramp.green32[c >> 8 & 255] | ramp.blue32[c & 255];
    }
    return;
  }
  for (int x = 0; x < src.width; ++x) {
    std::uint32_t c = UnpackPixel(src.format, row + x * bpp);
    if (job.throughRamp)
      c = static_cast<std::uint32_t>(ramp.red[c >> 16 & 255]) << 16 |
          static_cast<std::uint32_t>(ramp.green[c >> 8 & 255]) << 8 | ramp.blue[c & 255];
    out[x] = c;
  }
}

}  // namespace

void CopyToScreen(const win32::FrameTarget& target, void* context) {
  const ScreenSource& src = *static_cast<const ScreenSource*>(context);
  RowJob job{&src, target.applyRamp && !src.ramp->identity};
  if (target.width != src.width || target.height != src.height) {
    // Scaled while it is converted: one pass over the frame into its place on the screen.
    win32::ScaleFrame(target, src.width, src.height, WriteRow, &job);
    return;
  }
  auto* outBase = reinterpret_cast<std::uint8_t*>(target.pixels);
  for (int y = 0; y < src.height; ++y)
    WriteRow(y, reinterpret_cast<std::uint32_t*>(outBase + static_cast<std::size_t>(y) * target.pitchBytes),
             &job);
}

}  // namespace pelmo_d3d8
