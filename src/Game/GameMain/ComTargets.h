#pragma once
// Where a computer golfer aims: the hole's route points dropped onto the ground, kept with the cup in
// front, and the choice among them of the first the golfer reaches with a clear line of flight, a dry
// landing and no steep slope behind. The course is asked through ComWorld so that the choice can be
// tried on any ground.
#include <cstdint>

#include "qmk/console/VuMath.h"

// A vertical query's nearest hit: the point and the surface attribute (a coloured face's colour
// attribute).
struct ComGroundHit {
  Vector4 point{0, 0, 0, 1};
  int attribute = 0;
};

class ComWorld {
 public:
  virtual ~ComWorld() = default;
  // The ground's first face on the vertical segment at x, z from height `top` down to `bottom`.
  virtual bool Ground(float x, float z, float top, float bottom, ComGroundHit* hit) = 0;
  // The segment meets the ground or an object of the course.
  virtual bool Blocked(const Vector4& from, const Vector4& to) = 0;
};

// The attribute of the cup's bottom, the list's first entry.
constexpr int kComCupAttribute = 17;

class ComTargetList {
 public:
  static constexpr int kCapacity = 1024;
  struct Entry {
    Vector4 point{0, 0, 0, 0};
    std::int32_t attribute = 0;
  };
  // What the choice reads of the golfer and its shot.
  struct Shot {
    Vector4 start{0, 0, 0, 1};  // S, the trajectory's start point
    float clubDistance = 0.0f;
    int level = 0;
    bool lastShotFlag = false;  // the golfer's last computer shot went out of bounds or into water
    int clubKind = 0;
    int par = 4;
  };

  // Entry 0 the cup, then the route points that land on playable ground, in their order. Points
  // beyond the list's room are left out after one log line.
  void Build(ComWorld& world, const Vector4& cup, const Vector4* points, int pointCount);
  // The chosen entry's index (also kept as the chosen index) and its point.
  int Choose(ComWorld& world, const Shot& shot, Vector4* target);
  // The target moved to a random green (or, off a par 3, fairway or collar) spot within r, n tries;
  // the draws come from next(). False, target unchanged, when none was found.
  template <class Draw>
  bool Jitter(ComWorld& world, float r, int n, int par, Vector4* target, Draw next) const;

  int Count() const { return m_nCount; }
  int Chosen() const { return m_nChosen; }
  void SetChosen(int j) { m_nChosen = j; }
  const Entry& At(int i) const { return m_aEntry[i]; }

 private:
  bool SlopeAccepts(int* k) const;

  Entry m_aEntry[kCapacity];
  std::int32_t m_nCount = 0;
  std::int32_t m_nChosen = 0;
};

// The surfaces a jittered target may move onto.
bool ComTargets_JitterSurface(int attribute, int par);

template <class Draw>
bool ComTargetList::Jitter(ComWorld& world, float r, int n, int par, Vector4* target, Draw next) const {
  for (int i = 0; i < n; ++i) {
    const float x = target->x + (-r + 2.0f * r * static_cast<float>(next()) / 32767.0f);
    const float z = target->z + (-r + 2.0f * r * static_cast<float>(next()) / 32767.0f);
    ComGroundHit hit;
    if (world.Ground(x, z, target->y + 2.0f, target->y - 5.0f, &hit) &&
        ComTargets_JitterSurface(hit.attribute, par)) {
      *target = hit.point;
      return true;
    }
  }
  return false;
}

// The round's list, as the last hole set-up built it and the last plan chose from it.
const ComTargetList& GameMain_ComTargetList();
// The round's list built on another world (a hole's test ground).
void GameMain_BuildComTargets(ComWorld& world, const Vector4& cup, const Vector4* points, int pointCount);
// The ground the round's planner asks instead of the loaded course's (null: the course's).
void GameMain_SetComWorld(ComWorld* world);
