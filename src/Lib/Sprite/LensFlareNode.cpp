// The lens-flare node: construction, texture and elements, the rays' set-up, the tint, and the
// per-frame placing of the elements along the flare line.
#include "Lib/Sprite/LensFlareNode.h"

#include <algorithm>
#include <cmath>

#include "GameRand.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

// Colours are kept as separate bytes and packed by the constructor with alpha 0, since Tinted
// supplies the alpha.
struct PresetElement {
  float position;
  std::uint32_t kind;
  float size;
  std::uint8_t r, g, b;
};

// The sun's flare: the sun itself (kind 4), then the rings and discs down the line.
constexpr PresetElement kPreset[CLensFlareNode::kPresetElements] = {
    {0.0f, 4, 0, 255, 255, 255},   {0.1001f, 3, 116, 38, 38, 48}, {0.5501f, 1, 28, 76, 96, 96},
    {0.7001f, 2, 86, 48, 38, 38},  {0.8001f, 1, 44, 48, 38, 38},  {0.9001f, 2, 28, 76, 76, 96},
    {0.9501f, 0, 16, 76, 96, 76},  {1.0501f, 0, 16, 76, 96, 76},  {1.1001f, 1, 44, 38, 38, 48},
    {1.1401f, 2, 160, 38, 38, 48}, {1.1601f, 1, 28, 38, 38, 48},  {1.1801f, 2, 58, 38, 48, 38},
};

// Turns angles counted in 4,096 steps per circle into radians.
constexpr float kTwoPiBy4096 = 0.0015339808f;
constexpr float kInvDistance = 0.2631579f;  // 1 / 3.8
constexpr float kTwoByPi = 0.63661975f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kMinDistance = 1.1920929e-7f;

std::uint32_t Channel(std::uint32_t rgba, int shift) { return rgba >> shift & 0xFF; }

// The three depth and blend settings the flare changes, put back on every way out.
class SavedGsState {
 public:
  SavedGsState() : zwrite_(GsState_IsZWrite()), ztest_(GsState_GetZTest()), blend_(GsState_GetBlend()) {}
  ~SavedGsState() {
    GsState_SetZWrite(zwrite_);
    GsState_SetZTest(ztest_);
    GsState_SetBlend(blend_);
  }

 private:
  bool zwrite_;
  int ztest_;
  int blend_;
};

}  // namespace

CLensFlareNode::CLensFlareNode(int withPreset)
    : m_fElevation(0.0f),
      m_nCount(0),
      m_Element{},
      m_nWhiteout(32),
      m_TintA(0xFFFFFF00u),
      m_TintB(0xFFFFFF00u),
      m_TintC(0),
      m_fConeCos(kConeCos),
      m_nRayCount(-1),
      m_fRayLength{},
      m_fRayBoost{},
      m_fRayAngle{},
      m_fRayWidthScale(10.0f),
      m_fRingSizeHigh(320.0f),
      m_fRingSizeLow(180.0f),
      m_fRingSize(0.0f),
      m_fRayBoostScale(50.0f),
      m_nHaloSegments(12),
      m_fSunSizeHigh(40.0f),
      m_fSunSizeLow(300.0f),
      m_bEnabled(1),
      m_pTexture(nullptr),
      m_vEye{0.0f, 0.0f, 0.0f, 1.0f},
      m_vSun{0.0f, 0.0f, 0.0f, 1.0f} {
  MatUnit(m_ViewMatrix);
  MakeRays(kRays);
  if (withPreset != 0) {
    for (const PresetElement& p : kPreset) {
      const std::uint32_t colour =
          std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8;
      AddElement(p.position, p.kind, p.size, colour);
    }
  }
  m_Halo.Setup(1, 6);
  m_Quad.Setup(2, 4);
  m_Whiteout.Setup(2, 4);
}

CLensFlareNode::~CLensFlareNode() {
  if (m_pTexture) Texture_Release(m_pTexture);
}

bool CLensFlareNode::SetTexture(const char* path) {
  // A second texture replaces the first, whose holder is given back.
  TexRecord* record = Texture_Load(path, path);
  // Released only after the load, so that choosing the same path again never leaves the record
  // without a holder. A failed load also drops the old texture.
  if (m_pTexture) Texture_Release(m_pTexture);
  m_pTexture = record;
  m_Quad.SetTexture(record, false);
  return record != nullptr;
}

// Elements are only ever appended, so an index returned here stays valid for the node's life.
int CLensFlareNode::AddElement(float position, std::uint32_t kind, float size, std::uint32_t colour) {
  if (m_nCount < 0 || m_nCount >= kMaxElements) return -1;
  CLensFlareElement& e = m_Element[m_nCount];
  e = CLensFlareElement{};
  e.position = position;
  e.kind = kind;
  e.size = size;
  e.colour = colour;
  return m_nCount++;
}

Matrix4* CLensFlareNode::GetViewMatrix() {
  MatCopy(m_ViewMatrix, HiPCamera_GetWorldView());
  return &m_ViewMatrix;
}

Vector4* CLensFlareNode::GetEye() {
  m_vEye = HiPCamera_GetPosition();
  return &m_vEye;
}

void CLensFlareNode::MakeRays(int n) {
  // The ray arrays hold 32; no ray at all leaves no circle to divide.
  n = std::clamp(n, 0, kMaxRays);
  // The initial count of -1 matches no clamped request, so the constructor's call always sets up
  // the primitive.
  if (n == m_nRayCount) return;
  m_nRayCount = n;
  if (n > 0) {
    const int step = 4096 / n;
    const int quarter = step / 4;
    for (int j = 0; j < n; ++j) {
      m_fRayLength[j] = static_cast<float>(GameRand() % 100) * 0.01f;
      // Spreads the rays evenly, then shifts each by up to a quarter step. For 23 rays the step is
      // 178 and the shift runs from -44 to 44 for a non-negative random number, so neighbours
      // never change places. With at most 32 rays step / 2 is at least 64, so the modulus is never
      // 0.
      const int place = 4096 * (j + 1) / n + GameRand() % (step / 2) - quarter;
      m_fRayAngle[j] = static_cast<float>(place) * kTwoPiBy4096;
    }
  }
  m_Rays.Setup(static_cast<std::uint32_t>(2 * n), 3);
}

// Blends from the low-sun values at f = 0 to the high-sun values at f = 1. At 0.5 the default ring
// size is 180 + 140 * 0.5 = 250 and the sun size 300 - 260 * 0.5 = 170.
void CLensFlareNode::UpdateTint(float f) {
  // The low byte is carried over because it belongs to the whitening, not to the tint.
  std::uint32_t c = m_TintC & 0xFF;
  for (int shift : {24, 16, 8}) {
    const float a = static_cast<float>(Channel(m_TintA, shift));
    const float b = static_cast<float>(Channel(m_TintB, shift));
    c |= (static_cast<std::uint32_t>(TruncInt(b + (a - b) * f)) & 0xFF) << shift;
  }
  m_TintC = c;
  m_fRingSize = m_fRingSizeLow + (m_fRingSizeHigh - m_fRingSizeLow) * f;
  const float sunSize = m_fSunSizeLow + (m_fSunSizeHigh - m_fSunSizeLow) * f;
  for (int i = 0; i < m_nCount; ++i)
    if (m_Element[i].kind == 4) m_Element[i].size = sunSize;
}

// Multiplies each colour channel by the tint and divides by 255: 96 under a tint of 128 gives 48.
// It reads m_TintC, so UpdateTint has to run earlier in the frame.
std::uint32_t CLensFlareNode::Tinted(const CLensFlareElement& element, int alpha) const {
  std::uint32_t out = static_cast<std::uint32_t>(alpha) & 0xFF;
  for (int shift : {24, 16, 8})
    out |= (Channel(element.colour, shift) * Channel(m_TintC, shift) / 255) << shift;
  return out;
}

// Finds the flare line from camera and sun, leaves early when the sun is outside the cone, then
// sets the tint, projects all the elements, draws them in order and whitens the screen last.
void CLensFlareNode::Draw() {
  if (m_bEnabled != 1) return;
  // Must be built before the first state change below, since it records the settings it will
  // restore.
  SavedGsState saved;
  GsState_SetZWrite(false);
  GsState_SetZTest(1);

  Matrix4 m;
  // GetViewMatrix also refreshes m_ViewMatrix, which the projection further down uses. The inverse
  // holds the camera's view axis in row 2 and its position in row 3.
  MatInverse(m, *GetViewMatrix());
  const Vector4 forward{m.m[2][0], m.m[2][1], m.m[2][2], 1.0f};
  const Vector4 eye{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
  const Vector4& sun = m_vSun;
  const Vector4 toSun{sun.x - eye.x, sun.y - eye.y, sun.z - eye.z, 1.0f};
  const float distance = Vec3_Length(toSun) * kInvDistance;
  if (distance < kMinDistance) return;

  // Q: the point of the view axis the flare line runs through.
  const Vector4 q{eye.x + forward.x * distance, eye.y + forward.y * distance, eye.z + forward.z * distance,
                  1.0f};
  // Runs from the sun to Q, so position 0 lies at the sun, 1 at Q, and the preset's values above 1
  // lie beyond the axis on the other side.
  const Vector4 line{q.x - sun.x, q.y - sun.y, q.z - sun.z, 1.0f};
  Vector4 dir{-line.x, -line.y, -line.z, 1.0f};
  const float dirLength = Vec3_Length(dir);
  if (dirLength > 0.0f) dir.x /= dirLength, dir.y /= dirLength, dir.z /= dirLength;
  const float c = dir.x * forward.x + dir.y * forward.y + dir.z * forward.z;
  // c is the cosine of the angle between the view axis and the direction from Q to the sun: 1 when
  // the sun is straight ahead. The negated test also leaves when c is not a number.
  if (!(c >= m_fConeCos)) return;
  const float t = c - m_fConeCos;

  // The sun's angle above the horizontal, seen from the world origin (0 for a sun at the origin).
  m_fElevation = std::atan2(std::fabs(sun.y), std::sqrt(sun.x * sun.x + sun.z * sun.z)) * kHalfPi;
  // m_fElevation holds the angle times pi / 2. This factor undoes that, so UpdateTint receives the
  // plain angle in radians.
  UpdateTint(m_fElevation * kTwoByPi);

  // Both alphas grow from 0 at the cone's edge. Straight ahead with the default cone, t is about
  // 0.577 and a is 110; for a sun on the horizon a2 is then only 16. The quads use a2, the rays
  // the mean of the two.
  const int a = std::min(128, TruncInt(t * 192.0f));
  const int a2 = std::min(128, TruncInt((m_fElevation * 0.5411268f + 0.15f) * t * 192.0f));

  const float* projection = reinterpret_cast<const float*>(CCameraNode::GetCurrent());
  for (int i = 0; i < m_nCount; ++i) {
    CLensFlareElement& e = m_Element[i];
    const Vector4 p{sun.x + e.position * line.x, sun.y + e.position * line.y, sun.z + e.position * line.z,
                    1.0f};
    Vector4 screen;
    ProjectPerspectiveCam(screen, m_ViewMatrix, p, projection);
    // Projected positions are centred, so half the screen is added to count from the top left.
    e.screenX = screen.x + 320.0f;
    e.screenY = screen.y + 224.0f;
    e.depth = screen.z;
  }

  const float d = 1.0f - c;
  for (int i = 0; i < m_nCount; ++i) {
    CLensFlareElement& e = m_Element[i];
    e.screenX = static_cast<float>(TruncInt(e.screenX));
    e.screenY = static_cast<float>(TruncInt(e.screenY));
    // Elements further down the line shrink as the sun leaves the centre: at c = 0.9, position
    // 1.1801 scales size 58 by about 0.882 to 51.
    const float shrink = 1.0f - d * e.position;
    const float s = shrink * e.size;
    // Quads are tested with a margin of half their size, so that one centred just off the screen
    // still shows its edge: size 40 is kept from x = -20 to 660.
    if (e.kind == 4) {
      // The sun is drawn wherever it lies, the rays reaching in from off the screen.
      if (e.depth > 0.0f) {
        DrawRays(e, (a + a2) / 2, TruncInt(shrink * m_fRingSize * 0.5f));
        DrawHalo(e, TruncInt(s));
      }
    } else if (-s / 2 <= e.screenX && e.screenX <= 640.0f + s / 2 && -s / 2 <= e.screenY &&
               e.screenY <= 448.0f + s / 2 && e.depth > 0.0f) {
      DrawQuad(e, a2, TruncInt(s));
    }
  }

  const int w = m_nWhiteout;
  const int k = TruncInt(c * 4096.0f);
  // Whitening begins near the axis and grows with c. With m_nWhiteout at 32 the threshold is 3968,
  // so k = 4032 gives 64 * 96 / 128 = 48 and k = 4096 gives 96.
  if (k > 4096 - 4 * w) {
    // Keeps the division valid when m_nWhiteout is 0.
    const int divisor = 4 * w != 0 ? 4 * w : 1;
    const int alpha = (k - (4096 - 4 * w)) * std::min(128, 3 * w) / divisor;
    // Only the alpha byte changes; the whitening keeps the colour that UpdateTint chose this
    // frame.
    m_TintC = (m_TintC & 0xFFFFFF00u) | (static_cast<std::uint32_t>(alpha) & 0xFF);
    DrawWhiteout();
  }
}
