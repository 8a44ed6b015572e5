#pragma once
// The farthest depth stored in each 8 x 8 block of a tile, learnt from the depth buffer when first
// asked and forgotten wherever a write may have raised it: a span of a LESS or LESSEQUAL layer whose
// nearest depth lies behind a block's farthest fails the test in every pixel of that block, so its
// pixels need not be drawn. Local to one tile's pass over its primitives, on one thread.
#include <cmath>
#include <cstdint>

#include <xmmintrin.h>

#include "Raster.h"

namespace pelmo_d3d8 {

class CoarseDepth {
 public:
  static constexpr int kShift = 3, kSize = 1 << kShift;  // blocks of kSize x kSize pixels

  CoarseDepth(int tileX, int tileY, int tileSize) : tx0_(tileX), ty0_(tileY), across_(tileSize >> kShift) {}

  // The buffer the next questions are about; another one than before starts with nothing known.
  void Use(const DepthTarget& dt) {
    if (dt.bits == dt_.bits && dt.pitch == dt_.pitch) return;
    dt_ = dt;
    Forget();
  }
  // Depth written somewhere in the tile, or in [x0, x1] x [y0, y1] of it: the blocks there are
  // learnt again from memory when next asked.
  void Forget() { known_ = 0; }
  void Forget(int x0, int y0, int x1, int y1) {
    const int bx0 = Column(x0), bx1 = Column(x1), by0 = Row(y0), by1 = Row(y1);
    const std::uint64_t row = ((std::uint64_t{1} << (bx1 - bx0 + 1)) - 1) << bx0;
    for (int by = by0; by <= by1; ++by) known_ &= ~(row << (by * across_));
  }

  // The block column and row of a pixel of the tile.
  int Column(int x) const { return (x - tx0_) >> kShift; }
  int Row(int y) const { return (y - ty0_) >> kShift; }

  // Whether every pixel of the block (bx, by) of the tile in [x0, x1] x [y0, y1] fails the depth
  // compare `func` (LESS or LESSEQUAL) against the stored depth, for depth from `plane` (anchored
  // at xr, yr) clamped to [0, 1] as the span loops compute it.
  bool Hidden(int bx, int by, DWORD func, const Plane& plane, float xr, float yr, int x0, int x1, int y0,
              int y1) {
    const double a0 = plane.a0, dx = plane.dx, dy = plane.dy;
    const double ax = x0 - static_cast<double>(xr), bx1 = x1 - static_cast<double>(xr);
    const double ay = y0 - static_cast<double>(yr), by1 = y1 - static_cast<double>(yr);
    const double nearest = a0 + (dx >= 0 ? dx * ax : dx * bx1) + (dy >= 0 ? dy * ay : dy * by1);
    // The loops step in float from a batch start up to 64 pixels before x0: a margin of many
    // roundings of the largest terms keeps the bound below every value they compute. A plane of
    // one depth is computed exactly.
    const double size = std::fabs(a0) + std::fabs(dx) * (std::fmax(std::fabs(ax), std::fabs(bx1)) + 128.0) +
                        std::fabs(dy) * std::fmax(std::fabs(ay), std::fabs(by1));
    const double low = dx == 0 && dy == 0 ? a0 : nearest - 1e-5 * size;
    if (!std::isfinite(low)) return false;
    // Compared in double: each pixel's depth, clamped as the loops clamp it, is at least `z`.
    const double z = std::fmin(std::fmax(low, 0.0), 1.0);
    const double far = Farthest(bx + by * across_);
    return func == D3DCMP_LESS ? z >= far : z > far;
  }

 private:
  // The farthest stored depth of the block; a NaN fails every LESS and LESSEQUAL compare, so it
  // counts as nearer than anything.
  float Farthest(int block) {
    const std::uint64_t bit = std::uint64_t{1} << block;
    if (known_ & bit) return far_[block];
    const int x0 = tx0_ + (block % across_) * kSize, y0 = ty0_ + (block / across_) * kSize;
    const int x1 = x0 + kSize < dt_.width ? x0 + kSize : dt_.width;
    const int y1 = y0 + kSize < dt_.height ? y0 + kSize : dt_.height;
    float far;
    if (x1 - x0 == kSize) {
      // max(v, far) keeps far where v is NaN.
      __m128 m = _mm_set1_ps(-INFINITY);
      for (int y = y0; y < y1; ++y) {
        const float* row = dt_.bits + static_cast<std::ptrdiff_t>(y) * dt_.pitch + x0;
        m = _mm_max_ps(_mm_loadu_ps(row), m);
        m = _mm_max_ps(_mm_loadu_ps(row + 4), m);
      }
      m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
      m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
      far = _mm_cvtss_f32(m);
    } else {
      far = -INFINITY;
      for (int y = y0; y < y1; ++y) {
        const float* row = dt_.bits + static_cast<std::ptrdiff_t>(y) * dt_.pitch;
        for (int x = x0; x < x1; ++x) far = row[x] > far ? row[x] : far;
      }
    }
    far_[block] = far;
    known_ |= bit;
    return far;
  }

  int tx0_, ty0_, across_;
  DepthTarget dt_;
  std::uint64_t known_ = 0;
  float far_[64];
};

}  // namespace pelmo_d3d8
