// The computer golfer's target list and its choice of target.
#include "Game/GameMain/ComTargets.h"

#include <algorithm>
#include <cmath>

#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr float kTop = 2000.0f;
constexpr float kBottom = -2000.0f;

float HorizontalDistance(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float Distance(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Surfaces a route point is never kept on: nothing, the tee, water, trees and the other hazards.
bool Skipped(int a) {
  switch (a) {
    case 0:
    case 1:
    case 9:
    case 10:
    case 40:
    case 41:
    case 42:
    case 45:
    case 51:
      return true;
    default:
      return (a >= 13 && a <= 26) || (a >= 28 && a <= 36);
  }
}

bool GreenOrFairway(int a) { return a >= 2 && a <= 6; }

// A landing there is lost: nothing, water, thin water, sea.
bool WetLanding(int a) { return a == 0 || a == 24 || a == 35 || a == 45; }

// Where a following entry may move the choice: green, collar, fairways, the cup.
bool Nearer(int a) { return (a >= 2 && a <= 5) || a == 16 || a == 17; }

}  // namespace

bool ComTargets_JitterSurface(int attribute, int par) {
  return attribute == 2 || (par != 3 && attribute >= 3 && attribute <= 5);
}

void ComTargetList::Build(ComWorld& world, const Vector4& cup, const Vector4* points, int pointCount) {
  for (Entry& e : m_aEntry) e = Entry{};
  m_aEntry[0] = Entry{cup, kComCupAttribute};
  m_nCount = 1;
  m_nChosen = 0;
  for (int i = 0; i < pointCount; ++i) {
    if (m_nCount >= kCapacity) {
      AppLog("round: %d route points left out of the computer's targets\n", pointCount - i);
      break;
    }
    const Vector4& p = points[i];
    ComGroundHit first;
    if (!world.Ground(p.x, p.z, kTop, kBottom, &first) || Skipped(first.attribute)) continue;
    Entry entry{first.point, first.attribute};
    if (!GreenOrFairway(first.attribute)) {
      // Under a rough or bunker point may lie the ground the route meant: the lower face is kept
      // when it is nearer the height of the entry kept last.
      ComGroundHit second;
      const float last = m_aEntry[m_nCount - 1].point.y;
      if (world.Ground(p.x, p.z, first.point.y - 2.0f, kBottom, &second) &&
          std::fabs(second.point.y - last) < std::fabs(first.point.y - last))
        entry = Entry{second.point, second.attribute};
    }
    entry.point.w = 1.0f;
    m_aEntry[m_nCount++] = entry;
  }
}

bool ComTargetList::SlopeAccepts(int* k) const {
  for (;;) {
    bool moved = false;
    int compared = 0;
    for (int e = *k - 1; compared < 10; --e, ++compared) {
      // The next earlier entry would be the cup.
      if (e <= 0) return true;
      const Vector4& at = m_aEntry[*k].point;
      const Vector4& earlier = m_aEntry[e].point;
      const float h = HorizontalDistance(at, earlier);
      const float rise = std::max(earlier.y - at.y, 0.0f);
      if (h * 0.33f <= rise) {
        // A steep slope behind: try the entry after it, but never past the list's last entry.
        if (*k + 1 >= m_nCount) return false;
        ++*k;
        moved = true;
        break;
      }
      if (h > 20.0f) return true;
    }
    if (!moved) return false;
  }
}

int ComTargetList::Choose(ComWorld& world, const Shot& shot, Vector4* target) {
  const Vector4& s = shot.start;
  const float d0 = Distance(m_aEntry[0].point, s);
  float reach = (static_cast<float>(shot.level) * 0.005f + 0.975f) * shot.clubDistance;
  if (reach < d0 && shot.lastShotFlag) reach = reach * 0.9f;
  m_aEntry[0].attribute = kComCupAttribute;
  int j = 0;
  if (shot.clubKind != 2 && shot.clubKind != 3) {
    if (reach < d0) {
      for (int k = 0; k < m_nCount; ++k) {
        const Vector4& p = m_aEntry[k].point;
        const float up = p.y - s.y;
        if (up > 30.0f) continue;
        float h = HorizontalDistance(p, s);
        if (up > 0.0f) h = h * (1.0f + 0.02f * up);
        if (h < reach) {
          j = k;
          break;
        }
      }
    }
    bool accepted = false;
    while (j < m_nCount - 1 && !accepted) {
      const Vector4 p{s.x, s.y + 0.5f, s.z, 1.0f};
      const Vector4& t = m_aEntry[j].point;
      const float up = t.y - p.y;
      if ((Distance(p, t) > 200.0f && up > 17.0f) || up > 25.0f) {
        ++j;
        continue;
      }
      const float dx = t.x - p.x, dy = t.y - p.y, dz = t.z - p.z;
      const Vector4 q{p.x + 0.6f * dx, p.y + 17.5f, p.z + 0.6f * dz, 1.0f};
      const Vector4 m{p.x + 0.9f * dx, p.y + 0.9f * dy + 10.0f, p.z + 0.9f * dz, 1.0f};
      if (world.Blocked(p, q) || world.Blocked(q, m)) {
        ++j;
        continue;
      }
      ComGroundHit landing;
      if (!world.Ground(m.x, m.z, m.y, kBottom, &landing) || WetLanding(landing.attribute)) {
        ++j;
        continue;
      }
      int k = j;
      accepted = SlopeAccepts(&k);
      j = k + 1;
    }
    // The entry after the last one accepted may lie past the list: the last entry is taken then.
    j = std::min(j, m_nCount - 1);
    if (j != 0 && shot.par != 3) {
      const Vector4 at = m_aEntry[j].point;
      for (int i = j + 1; i <= j + 9 && i < m_nCount - 1; ++i) {
        if (Distance(m_aEntry[i].point, at) > 15.0f) break;
        if (Nearer(m_aEntry[i].attribute)) {
          j = i;
          break;
        }
      }
    }
  }
  m_nChosen = j;
  *target = m_aEntry[j].point;
  return j;
}
