// The versus introduction's lightning bolts.
#include "GameSystem/VsThunder.h"

#include <cmath>

#include "Game/GameData/RandSlot.h"
#include "Lib/Utillty/RandomSeeds.h"

namespace {

constexpr std::uint32_t kTriangleStrip = 4;

int Draw7() { return RandSlot(g_RandomSeedSlots, CVsThunder::kRandSlot); }

Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

Vector4 Unit(const Vector4& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Two equal points have no direction; the zero vector avoids a division by zero and makes the
  // ribbon's width there zero.
  if (len == 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
  return {v.x / len, v.y / len, v.z / len, 1.0f};
}

}  // namespace

// At least two points are kept because Generate divides by the point count less one. Start and end
// are still equal here, so the closing Generate leaves the bolt dead until the owner sets both and
// calls Generate again.
CVsThunder::CVsThunder(int points, TexRecord* texture, const Vector4& view)
    : m_vView(view), m_nPoints(points < 2 ? 2 : points), m_aPoint(static_cast<std::size_t>(m_nPoints)) {
  m_Strip.SetupSingle(static_cast<std::uint32_t>(2 * m_nPoints - 2), kTriangleStrip, false);
  if (texture) m_Strip.SetTexture(texture);
  Matrix4 unit;
  MatUnit(unit);
  m_Strip.SetMatrix(unit);
  for (int i = 0; i < 2 * m_nPoints; ++i) {
    // The first coordinate runs across the ribbon; the second alternates 0, 1, 0 from pair to
    // pair, so the texture runs forth and back along the bolt.
    const float st[2] = {static_cast<float>(i % 2), i < 2 ? 0.0f : static_cast<float>((i / 2) % 2)};
    m_Strip.SetUV(static_cast<std::uint32_t>(i), st);
  }
  m_Strip.SetColorAll(0, 0, 0, 0);
  Generate();
}

CVsThunder::~CVsThunder() { m_Strip.Release(); }

float CVsThunder::HalfWidth(int draw) { return 0.38f + static_cast<float>(draw) * 6.714073e-06f; }

int CVsThunder::FadeAlpha(int a, int age, int life) {
  if (life <= 0) return 0;
  // The share of life left is squared: alpha 128 at age 30 of 60 gives 128 x 0.5 x 0.5 = 32. Past
  // the life the square would grow again, so age must not exceed it.
  const float left = static_cast<float>(life - age) / static_cast<float>(life);
  return static_cast<int>(std::floor(static_cast<float>(a) * left * left));
}

void CVsThunder::Generate() {
  if (m_vStart.x == m_vEnd.x && m_vStart.y == m_vEnd.y && m_vStart.z == m_vEnd.z) {
    m_bDead = 1;
    m_nAge = m_nLife;
    return;
  }
  m_bDead = 0;
  m_nAge = 0;
  m_fHalfWidth = HalfWidth(Draw7());
  const float parts = static_cast<float>(m_nPoints - 1);
  const Vector4 step{(m_vEnd.x - m_vStart.x) / parts, (m_vEnd.y - m_vStart.y) / parts,
                     (m_vEnd.z - m_vStart.z) / parts, 0.0f};
  Vector4 p = m_vStart;
  float j = m_fJitter;
  for (Vector4& point : m_aPoint) {
    const float x = j * (2.0f * static_cast<float>(Draw7()) / 32767.0f - 1.0f);
    const float y = j * (static_cast<float>(Draw7()) / 32767.0f - 1.0f);
    const float z = j * (2.0f * static_cast<float>(Draw7()) / 32767.0f - 1.0f);
    // The offset stays in p, so each point wanders on from the one before. The first point is
    // already one step from the start; with 5 points the fourth has made all 4 steps to the end,
    // and the fifth only gives PlaceRibbon a direction.
    p = {p.x + step.x + x, p.y + step.y + y, p.z + step.z + z, 1.0f};
    point = p;
    j += m_fJitterGrowth;
  }
  PlaceRibbon();
}

void CVsThunder::PlaceRibbon() {
  for (int i = 0; i + 1 < m_nPoints; ++i) {
    const Vector4& before = i == 0 ? m_vStart : m_aPoint[static_cast<std::size_t>(i - 1)];
    const Vector4& here = i == 0 ? m_vStart : m_aPoint[static_cast<std::size_t>(i)];
    const Vector4 d = Unit(Sub(before, m_aPoint[static_cast<std::size_t>(i + 1)]));
    const Vector4 v = Unit(Sub(m_vView, here));
    // The cross product of the bolt's direction and the line to the view point is at right angles
    // to both, which turns the ribbon's face to the viewer. It shortens as the bolt points towards
    // the viewer.
    const Vector4 w{m_fHalfWidth * (d.y * v.z - d.z * v.y), m_fHalfWidth * (d.z * v.x - d.x * v.z),
                    m_fHalfWidth * (d.x * v.y - d.y * v.x), 0.0f};
    const Vector4& p = m_aPoint[static_cast<std::size_t>(i)];
    const float lo[4] = {p.x - w.x, p.y - w.y, p.z - w.z, 1.0f};
    const float hi[4] = {p.x + w.x, p.y + w.y, p.z + w.z, 1.0f};
    m_Strip.SetXYZ(static_cast<std::uint32_t>(2 * i), lo);
    m_Strip.SetXYZ(static_cast<std::uint32_t>(2 * i + 1), hi);
  }
  ColourPairs(m_aucColour[3]);
}

void CVsThunder::ColourPairs(std::uint8_t alpha) {
  for (int pair = 0; pair < m_nPoints; ++pair) {
    // The outer pairs stay at alpha 0 so that the tips fade out. With 5 points only pairs 1 and 2
    // show; fewer than 4 points leave none visible.
    const bool inner = pair >= 1 && pair <= m_nPoints - 3;
    for (int k = 0; k < 2; ++k)
      m_Strip.SetRGBA(static_cast<std::uint32_t>(2 * pair + k), m_aucColour[0], m_aucColour[1],
                      m_aucColour[2], inner ? alpha : 0);
  }
}

void CVsThunder::Step() {
  // With a life of 60 the 60th call brings alpha to 0 and the 61st marks the bolt dead.
  if (m_nAge >= m_nLife) {
    m_bDead = 1;
    return;
  }
  ++m_nAge;
  ColourPairs(static_cast<std::uint8_t>(FadeAlpha(m_aucColour[3], m_nAge, m_nLife)));
}

void CVsThunder::Draw() {
  if (m_nAge <= m_nLife) m_Strip.Draw();
}
