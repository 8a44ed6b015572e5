// The generator's hard rough beside the fairway with its trees, and the outer lines beyond it that
// the out-of-bounds border follows.
#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "HoleEdit/scene/HoleEditResource.h"

using namespace autogene;

namespace {

// Picked with Rand() % 14, so a kind listed twice comes up about twice as often as kinds 3 and 4.
constexpr std::int32_t kTreeKinds[14] = {3, 0, 0, 2, 2, 4, 6, 6, 7, 7, 8, 8, 9, 9};
// Indexed by m_nRelief, which must be 0 to 2. With 0..169 added and scaled by 0.01, setting 0
// gives mound heights of 0.30 to 1.99.
constexpr std::int32_t kTreeMoundBase[3] = {30, 50, 70};

}  // namespace

// Points past kMaxOuter are dropped. An edge of ten points has nine segments and adds 18, so it
// fits.
void HoleEditCommandAutoGene::AppendOuter(bool left, const Vector4& point) {
  std::int32_t& count = left ? m_nLeftOuterCount : m_nRightOuterCount;
  if (count < kMaxOuter) (left ? m_vLeftOuter : m_vRightOuter)[count++] = point;
}

// Both sides draw from one random state, so swapping them would change the hole, and FixOuterLines
// needs both lines finished.
void HoleEditCommandAutoGene::MakeRough() {
  m_nLeftOuterCount = m_nRightOuterCount = 0;
  RoughAlongEdge(true);
  RoughAlongEdge(false);
  FixOuterLines();
}

void HoleEditCommandAutoGene::RoughAlongEdge(bool left) {
  const Vector4* E = left ? m_vLeftEdge : m_vRightEdge;
  const std::int32_t c = left ? m_nLeftCount : m_nRightCount;
  const Vector4 pin = m_pHole->m_vPin;
  // Points away from the fairway: for a segment running toward -z, Perp gives -x, the left; the
  // right side takes the opposite.
  const auto out = [left](const Vector4& v) { return left ? Perp(v) : Scale(Perp(v), -1.0f); };
  std::int32_t bend = 0;
  for (std::int32_t i = 0; i < c; ++i) {
    Vector4 A, B, C, D;
    if (i < c - 1) {
      // Between 5 and 24.5 percent of the segment's length, trimmed from its ends.
      const float s = static_cast<float>(Rand() % 40 + 10) * Length(Sub(E[i], E[i + 1])) * 0.005f;
      A = E[i], B = E[i + 1];
      Vector4 u = Normalize(Sub(B, A));
      // On the left, a segment heading +x followed by one heading -x at more than 45 degrees to
      // its line folds the outer side onto itself. The value 2 keeps this patch to the first part
      // of its segment; the decrement below leaves 1, which starts the next patch at its own
      // midpoint and so keeps the two apart.
      if (bend == 0 && i < c - 2 && (left ? u.x > 0.0f : u.x < 0.0f)) {
        const Vector4 w = Sub(E[i + 2], E[i + 1]);
        if ((left ? w.x < 0.0f : w.x > 0.0f) && std::fabs(VecInnerProduct(Normalize(w), u)) < 0.70710678f)
          bend = 2;
      }
      u = Scale(u, s);
      if (bend == 1) {
        A = Mid(A, B);
        B = Sub(B, u);
      } else if (bend == 2) {
        A = Add(A, u);
        B = Mid(B, A);
      } else {
        A = Add(A, u);
        B = Sub(B, u);
      }
      C = A, D = B;
      const bool wide = m_nSide == (left ? 0 : 1);
      const float nearD = wide ? 40.0f : 30.0f, farD = wide ? 60.0f : 50.0f;
      const Vector4 p = out(Normalize(u));
      // Taken while C and D still lie on the edge. The outer line runs 80 out on the m_nSide side
      // and 70 on the other.
      AppendOuter(left, Add(C, Scale(p, farD + 20.0f)));
      AppendOuter(left, Add(D, Scale(p, farD + 20.0f)));
      // From here A and D are the near corners and C and B the far ones, so A, C, B, D goes round
      // the patch without crossing.
      A = Add(A, Scale(p, nearD)), D = Add(D, Scale(p, nearD));
      C = Add(C, Scale(p, farD)), B = Add(B, Scale(p, farD));
    } else {
      const float sx = left ? -30.0f : 30.0f;
      A = Add(pin, V(sx, -25.0f)), C = Add(pin, V(sx, -43.0f));
      B = Add(pin, V(0.0f, -53.0f)), D = Add(pin, V(0.0f, -35.0f));
    }
    if (bend > 0) --bend;
    DrawLine(A, C, SURFACE_HARD_ROUGH);
    DrawLine(C, B, SURFACE_HARD_ROUGH);
    DrawLine(B, D, SURFACE_HARD_ROUGH);
    DrawLine(D, A, SURFACE_HARD_ROUGH);
    FillArea(Scale(Add(Add(A, C), Add(B, D)), 0.25f), SURFACE_HARD_ROUGH);
    SetCellKind(A, SURFACE_ROUGH);
    SetCellKind(C, SURFACE_ROUGH);
    // On the last patch B and D lie at the pin's x, on the seam with the other side's patch, so
    // they keep the hard rough.
    if (i < c - 1) SetCellKind(B, SURFACE_ROUGH), SetCellKind(D, SURFACE_ROUGH);

    const Vector4 v = Sub(A, D);
    const Vector4 across = Normalize(V(-v.z, v.x));
    Vector4 pos = Mid(D, B);
    // About one tree per 8 units: a length of 100 gives 12, or 9 at par 5. A short patch gives 0,
    // and the loop that divides by cnt does not run.
    std::int32_t cnt = static_cast<std::int32_t>(Length(v) * 0.125f);
    if (m_pHole->m_nPar == 5) cnt = cnt * 4 / 5;
    const float h = static_cast<float>(Rand() % 170 + kTreeMoundBase[m_nRelief]) * 0.01f;
    for (std::int32_t t = 0; t < cnt; ++t) {
      // The mound is raised even when PlaceObject then refuses the tree.
      HoleEditCommandRaise(pos, 30.0f, h * 50.0f).Exec(*m_pHole);
      const std::int32_t kind = kTreeKinds[Rand() % 14];
      const Vector4 at = Add(pos, Scale(across, static_cast<float>(Rand() % 20 - 10)));
      const float scale =
          static_cast<float>(Rand() % 20 + 100) * 0.01f * HoleEditResource::GetObjectScale(kind);
      PlaceObject(at, kind, scale);
      pos = Add(pos, Scale(v, 1.0f / static_cast<float>(cnt)));
    }
  }
}

void HoleEditCommandAutoGene::FixOuterLines() {
  if (m_nLeftCount < 1 || m_nRightCount < 1 || m_nLeftOuterCount < 1 || m_nRightOuterCount < 1) return;
  const float leftReach = m_nSide == 0 ? 90.0f : 80.0f, rightReach = m_nSide == 1 ? 90.0f : 80.0f;
  // Moves an end only when it is too near the edge: with edge x 0 and reach 80, an outer x of -70
  // becomes -80 at the edge's z, while -95 stays.
  const auto endLeft = [&](const Vector4& edge, Vector4& outer) {
    const Vector4 t = V(edge.x - leftReach, edge.z);
    if (outer.x > t.x) outer = t;
  };
  const auto endRight = [&](const Vector4& edge, Vector4& outer) {
    const Vector4 t = V(edge.x + rightReach, edge.z);
    if (outer.x < t.x) outer = t;
  };
  endLeft(m_vLeftEdge[0], m_vLeftOuter[0]);
  endRight(m_vRightEdge[0], m_vRightOuter[0]);
  endLeft(m_vLeftEdge[m_nLeftCount - 1], m_vLeftOuter[m_nLeftOuterCount - 1]);
  endRight(m_vRightEdge[m_nRightCount - 1], m_vRightOuter[m_nRightOuterCount - 1]);
  // Folds: a line that turns back toward the tee is pulled outward at the turn.
  for (const bool left : {true, false}) {
    Vector4* line = left ? m_vLeftOuter : m_vRightOuter;
    const std::int32_t count = left ? m_nLeftOuterCount : m_nRightOuterCount;
    // Moving a pair can fold it against a neighbour, so a second pass follows if the first changed
    // anything.
    for (std::int32_t pass = 0; pass < 2; ++pass) {
      bool changed = false;
      for (std::int32_t j = 1; j + 1 < count; ++j) {
        if (!(line[j].z < line[j + 1].z)) continue;
        Vector4 m = Mid(line[j], line[j + 1]);
        m.x += left ? -20.0f : 20.0f;
        // Both points become one, so the pair no longer rises in z: x -70 and -90 on the left meet
        // at -100.
        line[j] = line[j + 1] = m;
        changed = true;
      }
      if (!changed) break;
    }
  }
}
