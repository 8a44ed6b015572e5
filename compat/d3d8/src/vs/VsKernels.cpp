/*
 * Executes one vertex shader instruction at a time over a whole batch. KernelFor maps an opcode to
 * a function, and the caller runs that function with a KernelArgs holding one array per register
 * component. A null destination pointer marks a masked-off component, which is left untouched.
 * Instructions with a single scalar result compute it once, into the first written component, and
 * copy it to the others. No state is kept between calls: what a kernel reads and writes is reached
 * through its arguments.
 */
#include "VsKernels.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "vs/VsTokens.h"

// Loops over one batch. Kernels may run in place (destination = source array, same element), so
// the loops carry no dependence between elements.
#define VS_LOOP _Pragma("GCC ivdep") for (int i = 0; i < kBatch; ++i)

namespace vs {

namespace {

// Stands in for the result at zero input in Rcp and Rsq, and negated in Log and Logp, so that none
// of them depends on a division by zero or a log of zero.
constexpr float kInf = std::numeric_limits<float>::infinity();

void Mov(const KernelArgs& k) {
  for (int c = 0; c < 4; ++c)
    if (float* d = k.d[c]) {
      const float* a = k.a[c];
      VS_LOOP d[i] = a[i];
    }
}

// mov a0.x: floor, kept far out of the constant file when the value does not fit.
void MovA0(const KernelArgs& k) {
  const float* a = k.a[0];
  for (int i = 0; i < kBatch; ++i) {
    const float f = std::floor(a[i]);
    // 2.7 gives 2 and -0.5 gives -1. NaN fails both comparisons and, like a value beyond 65536,
    // becomes 1048576. The test also keeps the cast away from floats that int32_t cannot hold,
    // where it is undefined.
    k.a0[i] = (f >= -65536.0f && f <= 65536.0f) ? static_cast<int32_t>(f) : 1 << 20;
  }
}

template <typename F>
void Binary(const KernelArgs& k, F f) {
  for (int c = 0; c < 4; ++c)
    if (float* d = k.d[c]) {
      const float* a = k.a[c];
      const float* b = k.m[0][c];
      VS_LOOP d[i] = f(a[i], b[i]);
    }
}

void Add(const KernelArgs& k) {
  Binary(k, [](float a, float b) { return a + b; });
}
void Sub(const KernelArgs& k) {
  Binary(k, [](float a, float b) { return a - b; });
}
void Mul(const KernelArgs& k) {
  Binary(k, [](float a, float b) { return a * b; });
}
void Min(const KernelArgs& k) {
  // A NaN on either side makes the comparison false and selects b; Max does the same.
  Binary(k, [](float a, float b) { return a < b ? a : b; });
}
void Max(const KernelArgs& k) {
  Binary(k, [](float a, float b) { return a >= b ? a : b; });
}
void Slt(const KernelArgs& k) {
  Binary(k, [](float a, float b) { return a < b ? 1.0f : 0.0f; });
}
void Sge(const KernelArgs& k) {
  // Comparisons with NaN are false, so Slt and Sge both give 0 for it rather than opposite
  // answers.
  Binary(k, [](float a, float b) { return a >= b ? 1.0f : 0.0f; });
}

void Mad(const KernelArgs& k) {
  for (int c = 0; c < 4; ++c)
    if (float* d = k.d[c]) {
      const float* a = k.a[c];
      const float* b = k.m[0][c];
      const float* e = k.c[c];
      VS_LOOP d[i] = a[i] * b[i] + e[i];
    }
}

void Frc(const KernelArgs& k) {
  for (int c = 0; c < 4; ++c)
    if (float* d = k.d[c]) {
      const float* a = k.a[c];
      // Floor rounds down, so negative input still gives a positive fraction: -1.25 - (-2) = 0.75.
      VS_LOOP d[i] = a[i] - std::floor(a[i]);
    }
}

// The result lands in the first written component and is copied to the others.
void Replicate(const KernelArgs& k, const float* from) {
  // The source array is skipped because memcpy must not be given overlapping ranges.
  for (int c = 0; c < 4; ++c)
    if (k.d[c] && k.d[c] != from) std::memcpy(k.d[c], from, sizeof(float) * kBatch);
}

float* FirstWritten(const KernelArgs& k) {
  // Returns null only for an empty write mask. The callers use the result unchecked, which holds
  // because ReadDest rejects such a mask during translation.
  for (int c = 0; c < 4; ++c)
    if (k.d[c]) return k.d[c];
  return nullptr;
}

// Scalar instructions take their operand from the fourth swizzled component, so a source that
// replicates one component delivers it here whichever one it names.
template <typename F>
void Scalar(const KernelArgs& k, F f) {
  float* d = FirstWritten(k);
  const float* w = k.a[3];
  VS_LOOP d[i] = f(w[i]);
  Replicate(k, d);
}

void Rcp(const KernelArgs& k) {
  // -0.0f also compares equal to zero, so both zeros give positive infinity.
  Scalar(k, [](float f) { return f == 0.0f ? kInf : 1.0f / f; });
}
void Rsq(const KernelArgs& k) {
  Scalar(k, [](float f) {
    // The sign is dropped first: -4 gives 0.5 rather than NaN.
    f = std::fabs(f);
    return f == 0.0f ? kInf : 1.0f / std::sqrt(f);
  });
}
void Exp(const KernelArgs& k) {
  Scalar(k, [](float f) { return std::exp2(f); });
}
void Log(const KernelArgs& k) {
  Scalar(k, [](float f) {
    f = std::fabs(f);
    return f == 0.0f ? -kInf : std::log2(f);
  });
}

void Dp3(const KernelArgs& k) {
  float* d = FirstWritten(k);
  const float *ax = k.a[0], *ay = k.a[1], *az = k.a[2];
  const float *bx = k.m[0][0], *by = k.m[0][1], *bz = k.m[0][2];
  VS_LOOP d[i] = ax[i] * bx[i] + ay[i] * by[i] + az[i] * bz[i];
  Replicate(k, d);
}

void Dp4(const KernelArgs& k) {
  float* d = FirstWritten(k);
  const float *ax = k.a[0], *ay = k.a[1], *az = k.a[2], *aw = k.a[3];
  const float *bx = k.m[0][0], *by = k.m[0][1], *bz = k.m[0][2], *bw = k.m[0][3];
  VS_LOOP d[i] = ax[i] * bx[i] + ay[i] * by[i] + az[i] * bz[i] + aw[i] * bw[i];
  Replicate(k, d);
}

// Row r of the matrix macros: one dot product per written component.
template <int Cols, int Rows>
void Matrix(const KernelArgs& k) {
  const float *ax = k.a[0], *ay = k.a[1], *az = k.a[2], *aw = k.a[3];
  // Row r fills component r, so k.m[r] must be set for each written row. The 3x2 form stops after
  // y and leaves z and w alone even if they have destinations.
  for (int r = 0; r < Rows; ++r)
    if (float* d = k.d[r]) {
      const float *bx = k.m[r][0], *by = k.m[r][1], *bz = k.m[r][2], *bw = k.m[r][3];
      if constexpr (Cols == 4) {
        VS_LOOP d[i] = ax[i] * bx[i] + ay[i] * by[i] + az[i] * bz[i] + aw[i] * bw[i];
      } else {
        (void)aw;
        (void)bw;
        VS_LOOP d[i] = ax[i] * bx[i] + ay[i] * by[i] + az[i] * bz[i];
      }
    }
}

void Set(float* d, float v) {
  if (d) VS_LOOP d[i] = v;
}

void Lit(const KernelArgs& k) {
  const float *x = k.a[0], *y = k.a[1], *w = k.a[3];
  if (float* d = k.d[1]) VS_LOOP d[i] = x[i] > 0.0f ? x[i] : 0.0f;
  if (float* d = k.d[2])
    for (int i = 0; i < kBatch; ++i) {
      // The power is clamped to +-127.9961; the specular term needs both x and y positive.
      constexpr float kMaxPower = 127.9961f;
      float power = w[i];
      // A power of 200 becomes 127.9961. NaN fails both tests and passes through unchanged.
      if (power < -kMaxPower)
        power = -kMaxPower;
      else if (power > kMaxPower)
        power = kMaxPower;
      d[i] = (x[i] > 0.0f && y[i] > 0.0f) ? std::pow(y[i], power) : 0.0f;
    }
  Set(k.d[0], 1.0f);
  Set(k.d[3], 1.0f);
}

// Builds (1, a.y*b.y, a.z, b.w). For a distance of 2, with a.y = a.z = 4 and b.y = b.w = 0.5, that
// is (1, 2, 4, 0.5): the terms for distance attenuation.
void Dst(const KernelArgs& k) {
  if (float* d = k.d[1]) {
    const float *a = k.a[1], *b = k.m[0][1];
    VS_LOOP d[i] = a[i] * b[i];
  }
  if (float* d = k.d[2]) std::memcpy(d, k.a[2], sizeof(float) * kBatch);
  if (float* d = k.d[3]) std::memcpy(d, k.m[0][3], sizeof(float) * kBatch);
  Set(k.d[0], 1.0f);
}

// Partial-precision 2^w: the low mantissa bits of z are cleared, as the reduced-precision form gives.
float Truncated(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  // Clears 8 of the 23 stored mantissa bits, which rounds toward zero; infinities have those bits
  // clear already and stay as they are.
  bits &= 0xFFFFFF00u;
  std::memcpy(&f, &bits, 4);
  return f;
}

// For w = 2.5 the result is x = 4, y = 0.5, z about 5.657 and w = 1, so x * 2^y approximates z.
void Expp(const KernelArgs& k) {
  const float* w = k.a[3];
  if (float* d = k.d[2])
    for (int i = 0; i < kBatch; ++i) d[i] = Truncated(std::exp2(w[i]));
  if (float* d = k.d[1])
    for (int i = 0; i < kBatch; ++i) d[i] = w[i] - std::floor(w[i]);
  if (float* d = k.d[0])
    for (int i = 0; i < kBatch; ++i) d[i] = std::exp2(std::floor(w[i]));
  Set(k.d[3], 1.0f);
}

void Logp(const KernelArgs& k) {
  const float* w = k.a[3];
  float* dx = k.d[0];
  float* dy = k.d[1];
  float* dz = k.d[2];
  for (int i = 0; i < kBatch; ++i) {
    // Taking the absolute value clears the sign bit, so the shift below yields the exponent field
    // alone.
    const float v = std::fabs(w[i]);
    float x = -kInf, y = 1.0f, z = -kInf;
    if (v != 0.0f) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      // Exponent and mantissa of |w|, as the hardware's partial log gives them.
      x = static_cast<float>(static_cast<int>(bits >> 23) - 127);
      // Forcing the exponent field to 127 makes the mantissa read as a float from 1 up to but not
      // including 2. For |w| = 10: x = 3, y = 1.25, z about 3.32.
      const uint32_t mantissa = (bits & 0x7FFFFFu) | 0x3F800000u;
      std::memcpy(&y, &mantissa, 4);
      z = Truncated(std::log2(v));
    }
    if (dz) dz[i] = z;
    if (dy) dy[i] = y;
    if (dx) dx[i] = x;
  }
  Set(k.d[3], 1.0f);
}

// Both forms of mov share one opcode; a set a0 pointer selects the address register form, which
// ignores k.d.
void Dispatch(const KernelArgs& k) {
  if (k.a0)
    MovA0(k);
  else
    Mov(k);
}

}  // namespace

// Returns null for an opcode without a kernel. Each opcode that TranslateShader puts into a
// program has a case here, so an opcode added to SourceCount needs one too.
Kernel KernelFor(uint16_t opcode) {
  switch (opcode) {
    case kOpMov:
      return Dispatch;
    case kOpAdd:
      return Add;
    case kOpSub:
      return Sub;
    case kOpMad:
      return Mad;
    case kOpMul:
      return Mul;
    case kOpRcp:
      return Rcp;
    case kOpRsq:
      return Rsq;
    case kOpDp3:
      return Dp3;
    case kOpDp4:
      return Dp4;
    case kOpMin:
      return Min;
    case kOpMax:
      return Max;
    case kOpSlt:
      return Slt;
    case kOpSge:
      return Sge;
    case kOpExp:
      return Exp;
    case kOpLog:
      return Log;
    case kOpLit:
      return Lit;
    case kOpDst:
      return Dst;
    case kOpFrc:
      return Frc;
    case kOpM4x4:
      return Matrix<4, 4>;
    case kOpM4x3:
      return Matrix<4, 3>;
    case kOpM3x4:
      return Matrix<3, 4>;
    case kOpM3x3:
      return Matrix<3, 3>;
    case kOpM3x2:
      return Matrix<3, 2>;
    case kOpExpp:
      return Expp;
    case kOpLogp:
      return Logp;
    default:
      return nullptr;
  }
}

}  // namespace vs
