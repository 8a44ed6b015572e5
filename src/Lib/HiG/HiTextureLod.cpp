// Texture level of detail: the K of a geometry's TEX1 from the ratio of its triangles' screen area
// to their texel area at the camera's focal length.
#include "Lib/HiG/HiTextureLod.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;

bool g_override = false;
float g_overrideValue = 0.0f;

// The fourth word of a position carries flag bits, not a number, so it is copied without
// conversion.
std::uint32_t FlagWord(const float* position) {
  std::uint32_t word;
  std::memcpy(&word, position + 3, 4);
  return word;
}

// Averages the screen-to-texel length ratio over the strip's triangles and stores minus its log2
// as K. TEX1 keeps its old K when no triangle counts.
void UpdateGeometry(const HiPLodGeometry& g, float focal2) {
  if (g.positions == nullptr || g.st == nullptr || g.tex1 == nullptr || g.count < 3) return;
  const Matrix4 unit = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const Matrix4& m = g.matrix ? *g.matrix : unit;
  double sum = 0.0;
  int triangles = 0;
  int inStrip = 0;
  Vector4 p[3];
  const float* st[3] = {};
  for (int v = 0; v < g.count; ++v) {
    const float* position = g.positions + 4 * v;
    // A flagged vertex starts a new strip: it counts as the first, so no triangle joins it to the
    // vertices before.
    if (FlagWord(position) & 0x8000u) inStrip = 0;
    p[0] = p[1];
    p[1] = p[2];
    st[0] = st[1];
    st[1] = st[2];
    MatApply(p[2], m, Vector4{position[0], position[1], position[2], 1.0f});
    st[2] = g.st + static_cast<std::ptrdiff_t>(g.stStride) * v;
    if (++inStrip < 3) continue;
    Vector4 e1, e2, n;
    VecSub(e1, p[1], p[0]);
    VecSub(e2, p[2], p[0]);
    VecOuterProduct(n, e1, e2);
    const float area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2.0f;
    const float s0 = st[0][0], t0 = st[0][1], s1 = st[1][0], t1 = st[1][1], s2 = st[2][0], t2 = st[2][1];
    // Shoelace formula for the triangle in texture coordinates, scaled by the texture's size to
    // give texels.
    const float texels = std::fabs(s0 * t1 - s1 * t0 + s1 * t2 - s2 * t1 + s2 * t0 - s0 * t2) / 2.0f *
                         g.texWidth * g.texHeight;
    // Leaves out degenerate triangles and those covering a texel or less, which also keeps the
    // divisor from zero.
    if (area > 0.0f && texels > 1.0f) {
      // The root turns an area ratio into a length ratio: area 2, focal2 80000 and 10000 texels
      // give 4, so K is -2.
      sum += std::sqrt(area * focal2 / texels);
      ++triangles;
    }
  }
  if (triangles == 0) return;
  float k = g_override ? g_overrideValue : -std::log2(static_cast<float>(sum / triangles));
  if (!std::isfinite(k)) return;
  k = std::fmax(-4096.0f, std::fmin(k, 4096.0f));  // keeps the conversion defined; the field takes 12 bits
  // K is fixed point with four fraction bits, in two's complement: -2 becomes -32, stored as
  // 0xFE0.
  const auto field = static_cast<std::uint64_t>(static_cast<std::int64_t>(k * 16.0f)) & 0xFFFu;
  *g.tex1 = (*g.tex1 & ~(std::uint64_t{0xFFF} << 32)) | (field << 32);
}

}  // namespace

void HiPMicro_UpdateTextureLodOf(const HiPLodGeometry* geometries, int count, float fov, float width,
                                 float height) {
  const float t = 2.0f * std::tan(fov * kPi / 360.0f);
  // Square of the focal length in pixels, with fov the horizontal angle in degrees: 90 degrees at
  // 640 by 448 gives t = 2 and 102400, which is 320 squared.
  const float focal2 = (width * height) / (t * (height / width) * t);
  for (int i = 0; i < count; ++i) UpdateGeometry(geometries[i], focal2);
}

void HiPMicro_SetLodOverride(bool on, float value) {
  // Takes effect at the next update; K values already written stay as they are.
  g_override = on;
  g_overrideValue = value;
}
