// Boundary walls traced from a course model's ground: the sides and ends over a ground that fills
// the box, the ray-tested sides of the last course, and a wall that stops a moving sphere.
#include <gtest/gtest.h>

#include <limits>

#include "CourseTestGround.h"
#include "Game/Course/BoundaryWalls.h"
#include "LogTail.h"
#include "ScratchFolder.h"
#include "qmk/qmkBase/qmkDebug.h"

using coursetest::GroundModel;
using coursetest::GroundSpec;

namespace {

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// Corners c0 and c1 (the top edge) of wall i: (x, y + 200, z) of the segment's later and earlier
// point.
void ExpectTop(const WallQuad& quad, float px, float pz, float qx, float qz) {
  EXPECT_NEAR(quad.c[0].x, px, 1e-3f);
  EXPECT_NEAR(quad.c[0].z, pz, 1e-3f);
  EXPECT_NEAR(quad.c[1].x, qx, 1e-3f);
  EXPECT_NEAR(quad.c[1].z, qz, 1e-3f);
  EXPECT_FLOAT_EQ(quad.c[0].y, 202.0f);
  EXPECT_FLOAT_EQ(quad.c[3].y, -198.0f);
}

}  // namespace

TEST(BoundaryTrace, GroundFillingTheBoxGivesSidesThreeInAndEndsThreeIn) {
  // Box 100 x 60: 8 rows (60 / 20 + 1 is fewer than 8), 60 / 7 apart.
  auto model = GroundModel({}, V(0, 0, 0), V(100, 10, 60));
  CBoundaryWalls walls;
  walls.Build(model.get(), 0, 0);
  // Four polylines of 8 points: 7 segments each.
  ASSERT_EQ(walls.GetCount(), 28);
  const WallQuad* w = walls.GetWalls();
  const float row = 60.0f / 7.0f;
  // Side 0 (x = 3, rows from z = 0 up), walked from its last segment.
  ExpectTop(w[0], 3, 60, 3, 60 - row);
  ExpectTop(w[6], 3, row, 3, 0);
  // End 1 from side 1's last point (97, 0) to side 0's first (3, 0), inner points at z = 3.
  ExpectTop(w[7], 3, 0, 3 + 94.0f / 7.0f, 3);
  ExpectTop(w[13], 97 - 94.0f / 7.0f, 3, 97, 0);
  // Side 1 (x = 97, rows from z = 60 down).
  ExpectTop(w[14], 97, 0, 97, row);
  ExpectTop(w[20], 97, 60 - row, 97, 60);
  // End 0 from side 0's last point (3, 60) to side 1's first (97, 60), inner points at z = 57.
  ExpectTop(w[21], 97, 60, 97 - 94.0f / 7.0f, 57);
  ExpectTop(w[27], 3 + 94.0f / 7.0f, 57, 3, 60);
}

TEST(BoundaryTrace, WallsKeepASphereInside) {
  auto model = GroundModel({}, V(0, 0, 0), V(100, 10, 60));
  CBoundaryWalls walls;
  walls.Build(model.get(), 0, 0);
  struct Case {
    Vector4 s, e;
    float x, z;  // centre at contact
  };
  const Case cases[] = {
      {V(50, 2, 30), V(-50, 2, 30), 5, 30},   // side 0
      {V(50, 2, 30), V(150, 2, 30), 95, 30},  // side 1
      {V(50, 2, 30), V(50, 2, 100), 50, 55},  // end 0
      {V(50, 2, 30), V(50, 2, -40), 50, 5},   // end 1
  };
  for (const Case& c : cases) {
    Vector4 s = c.s, e = c.e;
    float r = 2.0f;
    CCollisionResult result;
    CollisionResult_Prepare(result);
    ASSERT_TRUE(walls.HitTest(CSphere{&s, &r}, CSegmentPtrs{&s, &e}, result));
    EXPECT_NEAR(result.m_position.x, c.x, 1e-3f);
    EXPECT_NEAR(result.m_position.z, c.z, 1e-3f);
    // Moving back inside meets nothing.
    CCollisionResult back;
    CollisionResult_Prepare(back);
    EXPECT_FALSE(walls.HitTest(CSphere{&e, &r}, CSegmentPtrs{&e, &s}, back));
  }
}

TEST(BoundaryTrace, RayTestedSidesOfTheLastCourse) {
  // Course id 6, hole 11 (0-based): side 1 needs 30 ray hits, the rest 4 heights.
  auto model = GroundModel({}, V(0, 0, 0), V(100, 10, 60));
  CBoundaryWalls walls;
  walls.Build(model.get(), 6, 11);
  ASSERT_EQ(walls.GetCount(), 28);
  EXPECT_NEAR(walls.GetWalls()[14].c[0].x, 71.0f, 1e-3f);
  EXPECT_NEAR(walls.GetWalls()[0].c[0].x, 3.0f, 1e-3f);
  // Other courses use the default for the same hole.
  walls.Build(model.get(), 5, 11);
  EXPECT_NEAR(walls.GetWalls()[14].c[0].x, 97.0f, 1e-3f);
}

TEST(BoundaryTrace, WaterDoesNotCountOnRayTestedSides) {
  GroundSpec water;
  water.attribute = 45;
  auto model = GroundModel(water, V(0, 0, 0), V(100, 10, 60));
  CBoundaryWalls walls;
  walls.Build(model.get(), 6, 11);
  EXPECT_EQ(walls.GetCount(), 0) << "side 1 finds no edge point, so no outline closes";
  walls.Build(model.get(), 0, 0);
  EXPECT_EQ(walls.GetCount(), 28) << "height tests see the water's ground";
}

TEST(BoundaryTrace, NoModelOrNoGroundGivesNoWalls) {
  CBoundaryWalls walls;
  walls.Build(nullptr, 0, 0);
  EXPECT_EQ(walls.GetCount(), 0);
  GroundSpec far;
  far.x0 = 500;
  far.x1 = 520;
  auto model = GroundModel(far, V(0, 0, 0), V(100, 10, 60));
  walls.Build(model.get(), 0, 0);
  EXPECT_EQ(walls.GetCount(), 0);
}

TEST(BoundaryTrace, GroundShorterThanTheBoxEndsTheSideAtTheFirstEmptyRow) {
  // Ground only for z in (-1, 31): rows at z = 0 .. 30 find edges, the row at 34.3 ends side 0; side 1
  // starts at z = 60 and skips rows until it finds ground.
  GroundSpec half;
  half.z1 = 31;
  auto model = GroundModel(half, V(0, 0, 0), V(100, 10, 60));
  CBoundaryWalls walls;
  walls.Build(model.get(), 0, 0);
  // Rows 0, 8.57, 17.1, 25.7 on each side: 3 segments per side, 7 per end.
  EXPECT_EQ(walls.GetCount(), 3 + 7 + 3 + 7);
}

// A damaged course model's box (one changed byte of a float makes it millions of units wide) is not
// traced unit by unit: beyond the widest hole it gives no walls and one log line; a box of that
// widest span is still traced.
TEST(BoundaryTrace, BoxesWiderThanAHoleAreRefusedWithOneLine) {
  support::ScratchFolder folder;
  const std::string logPath = (folder.UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string();
  AppLogRestartForTest();
  LogTail log(logPath);
  const float span = CBoundaryWalls::kMaxTraceSpan;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector4 min, max;
    bool traced;
  };
  const Case cases[] = {
      {V(0, 0, 0), V(100, 10, 60), true},
      {V(-span / 2, 0, 0), V(span / 2, 10, 60), true},
      {V(0, 0, -span / 2), V(100, 10, span / 2), true},
      {V(0, 0, 0), V(1e7f, 10, 60), false},
      {V(0, 0, 0), V(100, 10, 1e7f), false},
      {V(-3e9f, 0, 0), V(3e9f, 10, 60), false},  // wider than the int range
      {V(0, 0, 0), V(inf, 10, 60), false},
      {V(-inf, 0, -inf), V(inf, 10, inf), false},
  };
  for (const Case& c : cases) {
    GroundSpec ground;  // ground only where the small box is
    auto model = GroundModel(ground, c.min, c.max);
    CBoundaryWalls walls;
    walls.Build(model.get(), 0, 0);
    const std::vector<std::string> lines = log.Take();
    if (c.traced) {
      EXPECT_GT(walls.GetCount(), 0) << c.max.x;
      EXPECT_TRUE(lines.empty()) << c.max.x;
    } else {
      EXPECT_EQ(walls.GetCount(), 0) << c.max.x;
      ASSERT_EQ(lines.size(), 1u) << c.max.x;
      EXPECT_NE(lines[0].find("is wider than a hole; no boundary walls"), std::string::npos) << lines[0];
    }
  }
}
