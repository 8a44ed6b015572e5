#pragma once
// A vertical wall quad (four corners in order) and the moving-sphere test against one, shared by the
// out-of-bounds areas and the course's boundary walls.
#include "Lib/Collision/CollisionResult.h"
#include "qmk/console/VuMath.h"

struct WallQuad {
  Vector4 c[4];
};

// Tests the sphere (radius *sphere.m_radius) moving from *move.m_start to *move.m_end against the
// quad: its face, then the edges c0-c1, c1-c2, c2-c0 and the corners c0, c1, c2. A contact is recorded
// only when its move fraction is below the result's distance. True when one was recorded.
bool WallQuad_TestSphere(const WallQuad& quad, const CSphere& sphere, const CSegmentPtrs& move,
                         CCollisionResult& result);
