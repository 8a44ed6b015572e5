// The golfer's feet at the ball: the leg record read from the course's ground and marked where the
// course's walls, the trees and the out-of-bounds piles stand in the stance.
#include <gtest/gtest.h>

#include <memory>

#include "BallCourseStub.h"
#include "Game/Character/Character.h"
#include "Game/Course/Course.h"
#include "Game/GameMain/AimRules.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/Scene/ModelNode.h"
#include "RoundTestEnv.h"
#include "fixtures/BallWorld.h"

namespace {

using fixtures::BallWorld;
using fixtures::ColBox;

// An instance set of one shape placed at (x, y, z), built as the course builds its trees and piles.
void PlaceOne(CCollisionComponent& set, CCollisionComponent& shape, Matrix4& at, float x, float y, float z) {
  MatUnit(at);
  at.m[3][0] = x;
  at.m[3][1] = y;
  at.m[3][2] = z;
  set.LoadGeometry(1);
  set.MakeTreePart(0, &shape, &at);
  set.SetUserValue(12);
  set.LoadFromMemory(4096);
}

class GolferStance : public RoundTestEnv {};

// A lie on ground rising 0.2 along z, a wall of the course beside it, a trunk and a pile within
// reach: the ground reads as the slope, and the wall, the trunk and the pile (at twice its size)
// stand far above it.
TEST_F(GolferStance, TheFeetReadTheSlopeAndAreBlockedByWallsTreesAndPiles) {
  BallCollision ground(BallWorld()
                           .Slope(0.0f, 0.2f, 4, -10.0f, -10.0f, 10.0f, 10.0f)
                           .Box(ColBox{{-1.85f, -1.0f, -0.45f}, {-1.5f, 2.5f, 0.45f}}, 15)
                           .Bytes());
  BallCollision trunk(BallWorld().Box(ColBox{{-0.25f, -0.5f, -0.25f}, {0.25f, 3.0f, 0.25f}}, 18).Bytes());
  BallCollision pile(BallWorld().Box(ColBox{{-0.25f, -0.5f, -0.25f}, {0.25f, 0.8f, 0.25f}}, 33).Bytes());
  ASSERT_TRUE(ground.Ok() && trunk.Ok() && pile.Ok());

  std::unique_ptr<Course> course(GAME_NEW Course);
  CModelNode model;
  model.m_pCollision = &ground.Component();
  course->m_pCourseModel = &model;
  Matrix4 treeAt, pileAt;
  PlaceOne(*course->m_pTreeCollision, trunk.Component(), treeAt, 1.2f, 0.0f, 0.0f);
  PlaceOne(*course->m_pOBPileCollision, pile.Component(), pileAt, -1.0f, 0.24f, 1.2f);

  CCharacter golfer;
  CHeightMap& record = round_->m_LegRecords[0][0];
  golfer.SetLegRecords(&record);
  round_->m_pChara = &golfer;
  round_->m_pCourse = course.get();
  round_->SettleGolferFeet(Vector4{0.0f, 0.0f, 0.0f, 1.0f});

  auto height = [&](float x, float z) {
    Vector4 p{x, 0.0f, z, 1.0f};
    record.GetHeight(p);
    return p.y;
  };
  const struct {
    const char* what;
    float x, z;
    bool blocked;
  } cases[] = {
      {"slope below", 0.7f, -0.7f, false},  {"slope above", 0.5f, 0.9f, false}, {"ball", 0.1f, 0.1f, false},
      {"wall", -1.7f, -0.1f, true},         {"trunk", 1.3f, 0.1f, true},        {"pile", -0.9f, 1.1f, true},
      {"pile doubled", -0.65f, 1.5f, true},
  };
  for (const auto& c : cases) {
    if (c.blocked)
      EXPECT_GT(height(c.x, c.z), 5.0f) << c.what;
    else
      EXPECT_NEAR(height(c.x, c.z), 0.2f * c.z, 1e-3f) << c.what;
  }

  round_->m_pChara = nullptr;
  round_->m_pCourse = nullptr;
  course->m_pCourseModel = nullptr;
  model.m_pCollision = nullptr;
}

TEST(GolferAddress, OnlyAnIronOrWedgeInSolverStateFifteenWithoutAStanceStartsFromMotionZero) {
  const struct {
    int stance, state, club;
    bool first;
  } cases[] = {
      {0, 15, 3, true},  {0, 15, 12, true}, {0, 15, 2, false}, {0, 15, 13, false},
      {1, 15, 5, false}, {0, 7, 5, false},  {0, 8, 11, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameMain_AddressFromFirstMotion(c.stance, c.state, c.club), c.first)
        << c.stance << " " << c.state << " " << c.club;
}

}  // namespace
