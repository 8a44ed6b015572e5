// Which width of the fused span kernel runs: the widest the processor has, or the one a test asks.
#include "SpanKernel.h"

namespace pelmo_d3d8 {

bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool CpuHasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  return has;
}

namespace {

// The kernels of one width: its Pick and DepthOnly.
struct Width {
  FusedFn (*pick)(Sampling, bool, bool);
  FusedFn (*depthOnly)();
};

// The width for the path, or none where the processor cannot run it (or for the staged loops).
const Width* WidthFor(PixelPath path) {
  static const Width kSse2{sse2::Pick, sse2::DepthOnly}, kAvx2{avx2::Pick, avx2::DepthOnly},
      kAvx512{avx512::Pick, avx512::DepthOnly};
  switch (path) {
    case PixelPath::kStaged:
      return nullptr;
    case PixelPath::kSse2:
      return &kSse2;
    case PixelPath::kAvx2:
      return CpuHasAvx2() ? &kAvx2 : nullptr;
    case PixelPath::kAvx512:
      return CpuHasAvx512() ? &kAvx512 : nullptr;
    default:
      return CpuHasAvx512() ? &kAvx512 : CpuHasAvx2() ? &kAvx2 : &kSse2;
  }
}

}  // namespace

FusedFn PickFused(PixelPath path, Sampling sampling, bool blend, bool tested) {
  const Width* w = WidthFor(path);
  return w ? w->pick(sampling, blend, tested) : nullptr;
}

FusedFn PickDepthOnly(PixelPath path) {
  const Width* w = WidthFor(path);
  return w ? w->depthOnly() : nullptr;
}

}  // namespace pelmo_d3d8
