// The wall sphere test (face, edges, corners and the early outs), the walls' earliest contact and
// the collision exclusion table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Course/BoundaryWalls.h"
#include "Game/Course/CollisionHits.h"
#include "Game/Course/WallQuad.h"

namespace {

// A vertical wall 10 high (y -5..5) from p to q on the ground; its face looks to the left of p->q
// seen from above with z up the page and x to the right: p->q along +x faces +z.
WallQuad Quad(float px, float pz, float qx, float qz) {
  return WallQuad{{{px, 5.0f, pz, 1.0f}, {qx, 5.0f, qz, 1.0f}, {qx, -5.0f, qz, 1.0f}, {px, -5.0f, pz, 1.0f}}};
}
// x 0..10 in the plane z = 0, facing +z.
WallQuad Wall() { return Quad(0, 0, 10, 0); }

struct Move {
  Vector4 s, e;
  float r;
  CCollisionResult result;
  Move(Vector4 start, Vector4 end, float radius) : s(start), e(end), r(radius) {
    CollisionResult_Prepare(result);
  }
  CSphere Sphere() { return CSphere{&s, &r}; }
  CSegmentPtrs Segment() { return CSegmentPtrs{&s, &e}; }
  bool Test(const WallQuad& q) { return WallQuad_TestSphere(q, Sphere(), Segment(), result); }
};

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

}  // namespace

TEST(WallQuad, SphereTestTable) {
  struct Case {
    const char* what;
    Vector4 s, e;
    bool hit;
    int kind;
    float t;
    Vector4 centre, touch, normal;
  };
  const float cornerT = (5.0f - std::sqrt(1.0f - 0.72f)) / 10.0f;
  const float cornerZ = 5.0f - cornerT * 10.0f;
  const float cornerLen = std::sqrt(0.72f + cornerZ * cornerZ);
  const Case cases[] = {
      {"face", V(5, 0, 10), V(5, 0, -10), true, kContactFace, 0.45f, V(5, 0, 1), V(5, 0, 0), V(0, 0, 1)},
      {"face reached only at the end", V(5, 0, 10), V(5, 0, 1), true, kContactFace, 1.0f, V(5, 0, 1),
       V(5, 0, 0), V(0, 0, 1)},
      {"moving along the normal", V(5, 0, 0.5f), V(5, 0, 10), false},
      {"starting more than r behind", V(5, 0, -2), V(5, 0, -10), false},
      {"ending more than r in front", V(5, 0, 10), V(5, 0, 2), false},
      {"starting within 0.95 r: no face", V(5, 0, 0.5f), V(5, 0, -5), false},
      {"starting within 0.95 r touches the top edge", V(5, 5.6f, 0.9f), V(5, 5.6f, -5), true, kContactEdge,
       0.1f / 5.9f, V(5, 5.6f, 0.8f), V(5, 5, 0), V(0, 0.6f, 0.8f)},
      {"beside the face: corner c1", V(10.6f, 5.6f, 5), V(10.6f, 5.6f, -5), true, kContactVertex, cornerT,
       V(10.6f, 5.6f, cornerZ), V(10, 5, 0), V(0.6f / cornerLen, 0.6f / cornerLen, cornerZ / cornerLen)},
      {"beside the face below: no test of c3", V(-0.6f, -5.6f, 5), V(-0.6f, -5.6f, -5), false},
      {"passing wide", V(20, 0, 10), V(20, 0, -10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Move m(c.s, c.e, 1.0f);
    EXPECT_EQ(m.Test(Wall()), c.hit);
    if (!c.hit) {
      EXPECT_EQ(m.result.m_distance, kNoHit);
      continue;
    }
    EXPECT_EQ(m.result.m_kind, c.kind);
    EXPECT_NEAR(m.result.m_distance, c.t, 1e-5f);
    const Vector4* got[] = {&m.result.m_position, &m.result.m_contact, &m.result.m_normal};
    const Vector4* want[] = {&c.centre, &c.touch, &c.normal};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(got[k]->x, want[k]->x, 1e-4f) << k;
      EXPECT_NEAR(got[k]->y, want[k]->y, 1e-4f) << k;
      EXPECT_NEAR(got[k]->z, want[k]->z, 1e-4f) << k;
    }
  }
}

TEST(WallQuad, LaterContactDoesNotReplaceAnEarlierOne) {
  Move m(V(5, 0, 10), V(5, 0, -10), 1.0f);
  m.result.m_distance = 0.2f;
  EXPECT_FALSE(m.Test(Wall()));
  EXPECT_FLOAT_EQ(m.result.m_distance, 0.2f);
}

TEST(BoundaryWalls, WithoutWallsNothingIsHit) {
  CBoundaryWalls walls;
  Move m(V(5, 0, 10), V(5, 0, -10), 1.0f);
  EXPECT_FALSE(walls.HitTest(m.Sphere(), m.Segment(), m.result));
  EXPECT_EQ(walls.GetCount(), 0);
}

TEST(BoundaryWalls, EarliestOfSeveralWallsWins) {
  // The far wall is tested first; the near one's earlier contact replaces it.
  const WallQuad quads[] = {Quad(0, -3, 10, -3), Wall()};
  CBoundaryWalls walls;
  walls.SetWalls(quads, 2);
  Move m(V(5, 0, 10), V(5, 0, -10), 1.0f);
  ASSERT_TRUE(walls.HitTest(m.Sphere(), m.Segment(), m.result));
  EXPECT_FLOAT_EQ(m.result.m_distance, 0.45f);
  EXPECT_FLOAT_EQ(m.result.m_position.z, 1.0f);
}

TEST(BoundaryWalls, EqualFractionsKeepTheFirstWallTested) {
  // A diagonal move meets the wall z = 0 (facing +z) and the wall x = 0 (facing +x) at the same
  // fraction; the normal tells which one was kept.
  const WallQuad alongX = Quad(-20, 0, 20, 0);
  const WallQuad alongZ = Quad(0, 20, 0, -20);
  for (bool xFirst : {true, false}) {
    const WallQuad quads[] = {xFirst ? alongX : alongZ, xFirst ? alongZ : alongX};
    CBoundaryWalls walls;
    walls.SetWalls(quads, 2);
    Move m(V(10, 0, 10), V(-10, 0, -10), 1.0f);
    ASSERT_TRUE(walls.HitTest(m.Sphere(), m.Segment(), m.result));
    EXPECT_FLOAT_EQ(m.result.m_distance, 0.45f);
    EXPECT_FLOAT_EQ(m.result.m_normal.z, xFirst ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(m.result.m_normal.x, xFirst ? 0.0f : 1.0f);
  }
}

TEST(CollisionHits, AddKeepsOneEntryPerTriangleAndTwelveParts) {
  CCollisionResult result;
  CollisionResult_Prepare(result);
  CollisionHits_Clear(result);
  std::vector<char> storage(16);
  auto part = [&](int i) { return reinterpret_cast<CCollisionPart*>(&storage[i]); };

  CollisionHits_Add(result, part(0), 7);
  CollisionHits_Add(result, part(0), 7);
  CollisionHits_Add(result, part(0), 9);
  EXPECT_EQ(result.m_ignoreParts[0], part(0));
  EXPECT_EQ(result.m_ignoreTriangles[0][0], 7);
  EXPECT_EQ(result.m_ignoreTriangles[0][1], 9);
  EXPECT_EQ(result.m_ignoreTriangles[0][2], kNoTriangle);
  EXPECT_TRUE(result.IsIgnored(part(0), 9));

  for (int i = 1; i < 13; ++i) CollisionHits_Add(result, part(i), 1);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(result.m_ignoreParts[i], part(i));
  EXPECT_FALSE(result.IsIgnored(part(12), 1)) << "a 13th part is not recorded";

  // A full list of one part is left as it is.
  for (int k = 100; k < 100 + kIgnoreSlots + 5; ++k) CollisionHits_Add(result, part(1), k);
  EXPECT_EQ(result.m_ignoreTriangles[1][0], 1);
  EXPECT_EQ(result.m_ignoreTriangles[1][kIgnoreSlots - 1], 100 + kIgnoreSlots - 2);
  EXPECT_FALSE(result.IsIgnored(part(1), 100 + kIgnoreSlots));
}
