// The generator's relief, tee ground, fairway with its mounds, and bunkers along the fairway.
#include <cmath>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "HoleEdit/scene/HoleEditResource.h"

using namespace autogene;

namespace {

// Shapes the heights, the tee ground, the fairway and its bunkers. MakeRelief sets the basic
// heights in strips, and MakeFairway then derives a left and a right edge from tee, targets and
// pin, fills the area between them and raises mounds beside it. The edge arrays run from tee to
// pin and are shared: MakeBunkers and the cart path read them, so MakeFairway has to come first.
constexpr std::int8_t kReliefProfile[4][8] = {{16, 10, 4, 4, 8, 8, 6, 6},
                                              {16, 10, 8, 8, 8, 8, 10, 10},
                                              {16, 10, 10, 14, 14, 16, 18, 20},
                                              {16, 10, 10, 14, 16, 18, 16, 14}};
constexpr std::int32_t kReliefBase[3] = {50, 100, 200};
constexpr std::int32_t kTeeMark = 22;

}  // namespace

void HoleEditCommandAutoGene::MakeRelief() {
  const std::int32_t W = m_pHole->m_sWidth, L = m_pHole->m_sLength;
  const std::int8_t* p = kReliefProfile[Rand() & 3];
  const float s = static_cast<float>(Rand() % 200 + kReliefBase[m_nRelief]) * 0.01f;
  const float step = static_cast<float>(L) * 0.0166666675f;
  // The strips run across the full width, starting at the tee end and moving toward -z. A length
  // of 600 makes each 10 deep, the first from z = 300 to 290.
  Vector4 a = V(static_cast<float>(-W / 2), static_cast<float>(L / 2));
  Vector4 b = V(static_cast<float>(W / 2), static_cast<float>(L / 2) - step);
  for (std::int32_t i = 0; i < 60; ++i) {
    // Spreads 60 strips over the seven gaps between eight profile values. The last strip has t =
    // 6.88, so k + 1 never exceeds 7.
    const float t = static_cast<float>(i) * 0.116666667f;
    const std::int32_t k = static_cast<std::int32_t>(t);
    // Linear between two profile values. For the first profile and i = 6, t is 0.7 and the value
    // 16 - 6 * 0.7 = 11.8; with s = 1.5 the height becomes 885.
    const float v =
        (static_cast<float>(p[k + 1] - p[k]) * (t - static_cast<float>(k)) + static_cast<float>(p[k])) * s;
    const std::int32_t height = static_cast<std::int32_t>(v * 50.0f);
    // The cap is applied before the value is narrowed to 16 bits.
    HoleEditCommandSetHeight(a, b,
                             static_cast<std::int16_t>(height > GRID_HEIGHT_MAX ? GRID_HEIGHT_MAX : height))
        .Exec(*m_pHole);
    a.z -= step;
    b.z -= step;
  }
}

void HoleEditCommandAutoGene::MakeTeeGround() {
  const Vector4 tee = m_pHole->m_vTee;
  // Eight wide and four deep, with the tee in the middle of the edge facing the pin.
  m_vTeeBoxMin = V(tee.x - 4.0f, tee.z);
  m_vTeeBoxMax = V(tee.x + 4.0f, tee.z + 4.0f);
  HoleEditCommandPaint(m_vTeeBoxMin, m_vTeeBoxMax, SURFACE_TEEGROUND, false).Exec(*m_pHole);
  const float scale = HoleEditResource::GetObjectScale(kTeeMark);
  // The two marks stand 2 either side of the tee and 2 ahead of it, toward the pin.
  PlaceObject({tee.x - 2.0f, tee.y, tee.z - 2.0f, 1.0f}, kTeeMark, scale);
  PlaceObject({tee.x + 2.0f, tee.y, tee.z - 2.0f, 1.0f}, kTeeMark, scale);
}

// Points beyond kMaxEdge are dropped without notice, which keeps the arrays within bounds.
void HoleEditCommandAutoGene::AppendEdge(bool left, const Vector4& point) {
  std::int32_t& count = left ? m_nLeftCount : m_nRightCount;
  if (count < kMaxEdge) (left ? m_vLeftEdge : m_vRightEdge)[count++] = point;
}

void HoleEditCommandAutoGene::MakeFairway() {
  const HoleEditData& hole = *m_pHole;
  // Room for the tee, at most two targets and the pin; n ends up between 2 and 4.
  Vector4 P[4];
  std::int32_t n = 0;
  P[n++] = V(hole.m_vTee.x, hole.m_vTee.z);
  for (std::int32_t t = 0; t < 2 && IsSet(hole.m_vTarget[t]); ++t)
    P[n++] = V(hole.m_vTarget[t].x, hole.m_vTarget[t].z);
  P[n++] = V(hole.m_vPin.x, hole.m_vPin.z);
  // The start moves a little toward the next point, in x and then in z.
  P[0].x += (P[1].x - P[0].x) * (static_cast<float>(Rand() % 120 + 150) * 0.001f);
  // A separate draw from the one for x. Each moves the start by 15 to 26.9 percent of the way, so
  // it need not lie on the straight line to the next point.
  P[0].z += (P[1].z - P[0].z) * (static_cast<float>(Rand() % 120 + 150) * 0.001f);
  Vector4 D[3];
  for (std::int32_t k = 0; k + 1 < n; ++k) D[k] = Normalize(Sub(P[k + 1], P[k]));
  m_nLeftCount = m_nRightCount = 0;
  const float w = static_cast<float>(Rand() % 6 + 4);
  // Adding the perpendicular gives the left edge, subtracting it the right one. With w from 4 to 9
  // the fairway starts 8 to 18 wide.
  AppendEdge(true, Add(P[0], Scale(Perp(D[0]), w)));
  AppendEdge(false, Sub(P[0], Scale(Perp(D[0]), w)));
  if (n >= 3) {
    if (n == 4 && Length(Sub(P[1], P[2])) <= 20.0f) {
      for (std::int32_t k = 0; k + 2 < n; ++k) {
        const Vector4 u = Scale(Normalize(Add(D[k], D[k + 1])), static_cast<float>(Rand() % 15 + 15));
        AppendEdge(true, Add(P[k + 1], u));
        AppendEdge(false, Sub(P[k + 1], u));
      }
    } else {
      for (std::int32_t j = 1; j + 1 < n; ++j) {
        const Vector4 a = Normalize(Sub(P[j], P[j - 1])), b = Normalize(Sub(P[j + 1], P[j]));
        const Vector4 m = Normalize(Add(a, b));
        // The sign tells which way the fairway bends. Heading toward -z, a = (0, -1), and turning
        // toward -x, b = (-1, 0), gives c = 1: a left bend, whose outer side is the right. A
        // straight run gives 0 and is treated the same way.
        const float c = a.z * b.x - b.z * a.x;
        const Vector4 side = Scale(Perp(m), static_cast<float>(Rand() % 15 + 15));
        const Vector4 along = Scale(m, 12.0f);
        // The outer side of the bend gets two points 24 m apart.
        if (c < 0.0f) {
          AppendEdge(true, Add(Sub(P[j], along), side));
          AppendEdge(true, Add(Add(P[j], along), side));
          AppendEdge(false, Sub(P[j], side));
        } else {
          AppendEdge(false, Sub(Sub(P[j], along), side));
          AppendEdge(false, Sub(Add(P[j], along), side));
          AppendEdge(true, Add(P[j], side));
        }
      }
    }
  }
  const float w2 = static_cast<float>(Rand() % 6 + 4);
  AppendEdge(true, Add(P[n - 1], Scale(Perp(D[n - 2]), w2)));
  AppendEdge(false, Sub(P[n - 1], Scale(Perp(D[n - 2]), w2)));

  // Both ends are closed before filling, because FillArea stops only at cells that already have
  // the fill kind.
  DrawLine(m_vLeftEdge[0], m_vRightEdge[0], SURFACE_FAIRWAY);
  DrawLine(m_vLeftEdge[m_nLeftCount - 1], m_vRightEdge[m_nRightCount - 1], SURFACE_FAIRWAY);
  for (std::int32_t i = 0; i + 1 < m_nLeftCount; ++i)
    DrawLine(m_vLeftEdge[i], m_vLeftEdge[i + 1], SURFACE_FAIRWAY);
  for (std::int32_t i = 0; i + 1 < m_nRightCount; ++i)
    DrawLine(m_vRightEdge[i], m_vRightEdge[i + 1], SURFACE_FAIRWAY);
  // Seeds at every target and in each stretch between points, so a part pinched off at a bend is
  // filled as well. A seed that is already fairway returns at once. With no targets only the last
  // fill runs.
  for (std::int32_t k = 0; k + 2 < n; ++k) {
    FillArea(P[k + 1], SURFACE_FAIRWAY);
    FillArea(Mid(P[k], P[k + 1]), SURFACE_FAIRWAY);
  }
  FillArea(Mid(P[n - 2], P[n - 1]), SURFACE_FAIRWAY);
  // Takes off the two corners at the tee end. Done after the fill, as gaps in the outline could
  // let it spill out.
  SetCellKind(m_vLeftEdge[0], SURFACE_ROUGH);
  SetCellKind(m_vRightEdge[0], SURFACE_ROUGH);
  MoundsAlong(m_vLeftEdge, m_nLeftCount, true);
  MoundsAlong(m_vRightEdge, m_nRightCount, false);
}

void HoleEditCommandAutoGene::MoundsAlong(const Vector4* points, std::int32_t count, bool left) {
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const Vector4 start = points[i], end = points[i + 1];
    // One candidate spot per 14 of length: a stretch of 50 has three, at 0, 14 and 28. Stretches
    // shorter than 14 get none.
    const std::int32_t cnt = static_cast<std::int32_t>(Length(Sub(end, start)) * 0.0714285746f);
    const Vector4 dir = Normalize(Sub(end, start));
    for (std::int32_t k = 0; k < cnt; ++k) {
      // On average one spot in five gets a mound; the others use up only this one draw.
      if (Rand() % 5 != 0) continue;
      Vector4 q = Add(start, Scale(dir, static_cast<float>(k * 14)));
      const float sideways = static_cast<float>(Rand() % 20 + 4);
      // Pushes the mound 4 to 23 away from the fairway, toward -x on the left and +x on the right.
      q.x += left ? -sideways : sideways;
      q.z += static_cast<float>(Rand() % 3);
      const float h = static_cast<float>(Rand() % 300 + 100) * 0.01f;
      HoleEditCommandRaise(q, 30.0f, h * 50.0f).Exec(*m_pHole);
    }
  }
}

void HoleEditCommandAutoGene::MakeBunkers() {
  // The right edge goes first; swapping the two calls would hand each edge different random draws.
  BunkersAlong(m_vRightEdge, m_nRightCount, true);
  BunkersAlong(m_vLeftEdge, m_nLeftCount, false);
}

void HoleEditCommandAutoGene::BunkersAlong(const Vector4* E, std::int32_t c, bool right) {
  // An edge of two points (a par 3) has no inner points to choose between: no bunkers, no draws.
  if (c < 3) return;
  for (std::int32_t i = 0; i + 1 < c; ++i) {
    // The chance per stretch is 1 in c - 2: with three points each stretch gets a bunker, with
    // four about half of them do.
    if (Rand() % (c - 2) != 0) continue;
    const Vector4 d = Sub(E[i + 1], E[i]);
    float f;
    // The first stretch places its bunker at 0.7 to 0.9 of its length, well away from the tee.
    if (i == 0)
      f = static_cast<float>(Rand() % 3 + 7) * 0.1f;
    else if (Rand() % 2 == 0)
      f = 0.0f;
    else
      f = static_cast<float>(Rand() % 102) * 0.01f;
    // An f of 0 stands for the end of the stretch, not its start.
    const Vector4 q = f == 0.0f ? E[i + 1] : Add(E[i], Scale(d, f));
    float shift;
    // Near the end of the last stretch the bunker is moved outward by 2 or 3, away from the middle
    // of the fairway. Elsewhere it shifts by -2 to 1.
    if (i == c - 2 && f >= 0.8f) {
      const float s = static_cast<float>(Rand() % 2 + 2);
      shift = right ? s : -s;
    } else {
      shift = static_cast<float>(Rand() % 4 - 2);
    }
    // World position to cell, four units to a cell: x = 10 gives 134 * 0.25 = 33.5, column 33.
    const std::int32_t column = TruncIndex((q.x + shift + 124.0f) * 0.25f);
    const std::int32_t row = TruncIndex((q.z + 320.0f) * 0.25f);
    const std::int32_t shape = Rand() % 6;
    const std::int32_t orientation = Rand() & 3;
    StampBunker(column, row, shape, orientation);
  }
}
