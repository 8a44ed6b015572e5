// The wall sphere test, the boundary walls' earliest contact and the collision exclusion table.
#include <gtest/gtest.h>

#include "Game/Course/BoundaryWalls.h"
#include "Game/Course/CollisionHits.h"
#include "Game/Course/WallQuad.h"

namespace {

// A wall in the plane z = 0 from x = 0 to 10 and y = -5 to 5, facing +z (n = (0, 0, 1)).
WallQuad Wall(float z = 0.0f) {
  return WallQuad{
      {{0.0f, 5.0f, z, 1.0f}, {10.0f, 5.0f, z, 1.0f}, {10.0f, -5.0f, z, 1.0f}, {0.0f, -5.0f, z, 1.0f}}};
}

struct Move {
  Vector4 s, e;
  float r;
  CCollisionResult result;
  Move(Vector4 start, Vector4 end, float radius) : s(start), e(end), r(radius) {
    CollisionResult_Prepare(result);
  }
  bool Test(const WallQuad& q) {
    Vector4 centre = s;
    return WallQuad_TestSphere(q, CSphere{&centre, &r}, CSegmentPtrs{&s, &e}, result);
  }
};

}  // namespace

TEST(WallQuad, FaceContactFraction) {
  Move m({5.0f, 0.0f, 10.0f, 1.0f}, {5.0f, 0.0f, -10.0f, 1.0f}, 1.0f);
  ASSERT_TRUE(m.Test(Wall()));
  EXPECT_EQ(m.result.m_kind, kContactFace);
  EXPECT_FLOAT_EQ(m.result.m_distance, 9.0f / 20.0f);
  EXPECT_FLOAT_EQ(m.result.m_position.z, 1.0f);
  EXPECT_FLOAT_EQ(m.result.m_contact.z, 0.0f);
  EXPECT_FLOAT_EQ(m.result.m_normal.z, 1.0f);
}
