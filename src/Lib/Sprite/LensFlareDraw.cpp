// The lens flare's element drawing: textured quads, the ring of rays, the sun's halo and the screen
// whitening, all in screen coordinates about the centre.
#include <algorithm>
#include <cmath>

#include "GameRand.h"
#include "Lib/HiG/GsState.h"
#include "Lib/Sprite/LensFlareNode.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kFlareDepth = 65064.0f;
constexpr float kRimDepth = 65080.0f;
constexpr float kWhiteoutDepth = 65048.0f;

void Put(CPrimitiveNode& node, std::uint32_t i, float x, float y, float z) {
  const float xyz[3] = {x, y, z};
  node.SetXYZ(i, xyz);
}

}  // namespace

// Draws a square about the element's centre in one flat colour.
void CLensFlareNode::DrawQuad(const CLensFlareElement& e, int alpha, int size) {
  GsState_SetBlend(GS_BLEND_ADD_ALPHA);
  // Integer halving makes odd sizes one pixel smaller: 29 gives 14 on each side, 28 in all.
  const int h = size / 2;
  // Element positions count from the top left of a 640 by 448 screen, while the primitives count
  // from its centre: (320, 100) becomes (0, -124).
  const float x = e.screenX - 320.0f, y = e.screenY - 224.0f;
  const float top = std::trunc(y - static_cast<float>(h)), bottom = std::trunc(y + static_cast<float>(h));
  const float left = x - static_cast<float>(h), right = x + static_cast<float>(h);
  Put(m_Quad, 0, left, top, kFlareDepth);
  Put(m_Quad, 1, right, top, kFlareDepth);
  Put(m_Quad, 2, left, bottom, kFlareDepth);
  Put(m_Quad, 3, right, bottom, kFlareDepth);
  // The texture holds four element pictures side by side.
  const float u0 = 64.0f * static_cast<float>(e.kind % 4) / 256.0f, u1 = u0 + 0.25f;
  // Kind 3, for example, spans u from 0.75 to 1, over the full height.
  const float st[4][2] = {{u0, 0.0f}, {u1, 0.0f}, {u0, 1.0f}, {u1, 1.0f}};
  const std::uint32_t colour = Tinted(e, alpha);
  for (std::uint32_t i = 0; i < 4; ++i) {
    m_Quad.SetUV(i, st[i]);
    m_Quad.SetColor32(i, colour);
  }
  m_Quad.SetTextureClamp(0, 0, 0, 1, 0, 1);
  m_Quad.Draw();
}

// Works in two passes: the first gives each ray a boost by how near its index is to the favoured
// direction, the second draws each ray as two triangles that fade from the centre outwards.
void CLensFlareNode::DrawRays(const CLensFlareElement& e, int alpha, int r) {
  GsState_SetBlend(GS_BLEND_ADD_ALPHA);
  const int n = m_nRayCount;
  if (n <= 0) return;
  const int dx = TruncInt(e.screenX - 320.0f), dy = TruncInt(e.screenY - 224.0f);
  const float distance = std::min(400.0f, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
  // The direction from the element to the screen centre picks the rays that grow longest.
  float phi = std::atan2(static_cast<float>(dy), static_cast<float>(dx)) + kPi;
  // Adding pi gives 0 to a full turn inclusive. Wrapping the full turn to 0 keeps k below n.
  if (phi >= kTwoPi) phi -= kTwoPi;
  if (phi < 0.0f) phi += kTwoPi;
  const int k = TruncInt(static_cast<float>(n) * phi / kTwoPi);
  const int half = n / 2;
  for (int i = 0; i < n; ++i) {
    int m = i - k;
    if (m > half) m -= n;
    if (m < -half) m += n;
    // m is the shorter way round the circle from ray k. With n = 23, k = 20 and i = 1, m goes from
    // -19 to 4, so w = 11 - 4 = 7. At distance 400 and boost scale 50 that ray gets about 6.1, and
    // ray k itself 9. Testing w > 0 also avoids dividing by a half of 0 when there is one ray.
    const int w = half - std::abs(m);
    m_fRayBoost[i] =
        w > 0 ? 1.0f + static_cast<float>(w) * distance / (static_cast<float>(half) * m_fRayBoostScale)
              : 1.0f;
  }

  const float cx = e.screenX - 320.0f, cy = e.screenY - 224.0f;
  const std::uint32_t centre = Tinted(e, alpha);
  // A low sun gives broad rays: at elevation 0 and width scale 10 the divisor is 2, so the
  // half-width is half the length until the cap of r / 4 takes over.
  const float widthDivisor = (m_fElevation * 0.5092958f + 0.2f) * m_fRayWidthScale;
  for (int j = 0; j < n; ++j) {
    // The lengths wander a little from frame to frame.
    float& factor = m_fRayLength[j];
    // The factor is kept between frames, so each length drifts on from its last value. The clamp
    // also lifts rays that MakeRays started below a quarter.
    factor = std::clamp(factor + static_cast<float>(GameRand() % 11 - 5) * 0.01f, 0.25f, 1.0f);
    const float length = static_cast<float>(r / 2) * m_fRayBoost[j] * factor;
    const float width = std::min(length / widthDivisor, static_cast<float>(r / 4));
    const float theta = m_fRayAngle[j];
    const float tx = cx + length * std::cos(theta), ty = cy + length * std::sin(theta);
    const float e1x = cx + width * std::cos(theta - kHalfPi), e1y = cy + width * std::sin(theta - kHalfPi);
    const float e2x = cx + width * std::cos(theta + kHalfPi), e2y = cy + width * std::sin(theta + kHalfPi);
    // Six vertices per ray must match the 2 * n triangles set up by MakeRays.
    const std::uint32_t v = 6 * static_cast<std::uint32_t>(j);
    Put(m_Rays, v + 0, cx, cy, kRimDepth);
    Put(m_Rays, v + 1, e1x, e1y, kRimDepth);
    Put(m_Rays, v + 2, tx, ty, kRimDepth);
    Put(m_Rays, v + 3, cx, cy, kRimDepth);
    Put(m_Rays, v + 4, tx, ty, kRimDepth);
    Put(m_Rays, v + 5, e2x, e2y, kRimDepth);
    // Only the two centre vertices carry colour; the edges and the tip are 0, which adds nothing
    // under additive blending.
    for (std::uint32_t i = 0; i < 6; ++i) m_Rays.SetColor32(v + i, i == 0 || i == 3 ? centre : 0);
  }
  m_Rays.Draw();
}

// Sets no blend mode of its own: Draw calls DrawRays first, which sets additive blending even when
// there are no rays.
void CLensFlareNode::DrawHalo(const CLensFlareElement& e, int size) {
  const int segments = std::max(1, m_nHaloSegments);
  m_Halo.Setup(static_cast<std::uint32_t>(segments), 5);
  const int radius = size / 2;
  const float x = e.screenX - 320.0f, y = e.screenY - 224.0f;
  Put(m_Halo, 0, x, y, kFlareDepth);
  m_Halo.SetColor32(0, Tinted(e, 128));
  // One more rim vertex than segments: with 12 segments the thirteenth falls on the first again
  // and closes the circle.
  for (int i = 1; i <= segments + 1; ++i) {
    const float angle = static_cast<float>(i - 1) * kTwoPi / static_cast<float>(segments);
    Put(m_Halo, static_cast<std::uint32_t>(i), x + static_cast<float>(TruncInt(radius * std::cos(angle))),
        y + static_cast<float>(TruncInt(radius * std::sin(angle))), kRimDepth);
    m_Halo.SetColor32(static_cast<std::uint32_t>(i), 0);
  }
  m_Halo.Draw();
}

// Covers the whole screen with m_TintC, whose alpha Draw must have set just before.
void CLensFlareNode::DrawWhiteout() {
  GsState_SetBlend(GS_BLEND_ADD_ALPHA);
  Put(m_Whiteout, 0, -320.0f, -224.0f, kWhiteoutDepth);
  Put(m_Whiteout, 1, 320.0f, -224.0f, kWhiteoutDepth);
  Put(m_Whiteout, 2, -320.0f, 224.0f, kWhiteoutDepth);
  Put(m_Whiteout, 3, 320.0f, 224.0f, kWhiteoutDepth);
  m_Whiteout.SetColorAll(m_TintC);
  m_Whiteout.Draw();
}
