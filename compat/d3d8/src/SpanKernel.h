#pragma once
// The fused span kernel: for the common states (one texture level, wrapped or clamped, point or
// bilinear; select or modulate of texture and diffuse; opaque or SRCALPHA-blended 32-bit target;
// depth test and write, alpha test and fog in the tested form) interpolation, sampling, combining
// and output run four, eight or sixteen pixels at a time without leaving registers. Same
// operations as the staged loops, same bits.
#include <cstdint>

#include "Raster.h"

namespace pelmo_d3d8 {

// What the kernel needs of a draw's state, resolved once per draw.
struct FusedState {
  const std::uint32_t* texels = nullptr;
  int width = 0, height = 0;
  bool wrapU = true, wrapV = true;  // power-of-two wrap, else clamp
  bool flat = false;
  int colorKind = 0, alphaKind = 0;          // -1 arg1, -2 arg2, 0..2 modulate shifted left
  bool color1Tex = true, color2Tex = false;  // the argument is the texture (else the diffuse)
  bool alpha1Tex = true, alpha2Tex = false;
  bool shareProduct = false;  // colour and alpha modulate the same pair: one product, two shifts
  bool sameResult = false;    // colour and alpha are the same operation on the same arguments
  // The tests and fog of the tested kernel. A compare function other than the seven named ones
  // passes every pixel, as D3DCMP_ALWAYS does.
  float* zbits = nullptr;  // the depth buffer, when depth is tested
  int zpitch = 0;          // floats
  bool depthTest = false, depthWrite = false;
  DWORD zFunc = D3DCMP_ALWAYS;
  bool alphaTest = false;
  std::int32_t alphaRef = 0;  // at most 256: an alpha never reaches it
  DWORD alphaFunc = D3DCMP_ALWAYS;
  bool fog = false;
  std::uint32_t fogColor = 0;
};

// Pixels [x, x + n) of row y (n <= 64), interpolated from the batch that starts at lx. Returns
// how many pixels passed the tests and were written. The `lead` pixels before dst and the `room`
// pixels from dst on (at least n) are the caller's alone: a vector within them is read and written
// whole (the pixels around the span written back as they were) instead of lane by lane, and the
// vectors start at multiples of their width in the row where the lead allows.
using FusedFn = int (*)(const FusedState& fs, const Prim& pr, int y, int lx, int x, int n, std::uint32_t* dst,
                        int lead, int room);

// How the kernel reads the texture: one texel, four, or none where no texture is bound (white).
enum Sampling { kPointSampled, kLinearSampled, kWhiteTexture };

bool CpuHasAvx2();
bool CpuHasAvx512();  // F, BW, DQ and VL, as the sixteen-wide kernel uses them
// The kernel for the path (kAuto: the widest the processor has); null for kStaged or where the
// path cannot run. `tested`: the kernel that runs the depth and alpha tests and fog.
FusedFn PickFused(PixelPath path, Sampling sampling, bool blend, bool tested);
// The depth test and write alone, colours untouched: for a layer blended at alpha 0 that writes
// depth. The same depth values and compares as the tested kernel.
FusedFn PickDepthOnly(PixelPath path);

namespace sse2 {
FusedFn Pick(Sampling sampling, bool blend, bool tested);
FusedFn DepthOnly();
}  // namespace sse2
namespace avx2 {
FusedFn Pick(Sampling sampling, bool blend, bool tested);
FusedFn DepthOnly();
}  // namespace avx2
namespace avx512 {
FusedFn Pick(Sampling sampling, bool blend, bool tested);
FusedFn DepthOnly();
}  // namespace avx512

}  // namespace pelmo_d3d8
