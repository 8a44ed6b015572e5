// The ball's contact query on a course: the checker cells that change an attribute, attribute 46,
// the pin's flag, the OB-pile and tree collision, and bounces that stay in flight.
#include <cfloat>

#include "BallTestWorld.h"

namespace {

using fixtures::BallWorld;

// The floor spans 0..8 in x and z, so texture cell (cu, cv) lies at x = cu + 0.5, z = cv + 0.5.
int AttributeAt(CBall& ball, int cu, int cv) {
  CCollisionResult r;
  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  r.Init();
  r.m_leaves = leaves;
  r.m_candidates = candidates;
  CollisionHits_Clear(r);
  float radius = kBallRadius;
  Vector4 s = V(cu + 0.5f, 1.0f, cv + 0.5f), e = V(cu + 0.5f, -1.0f, cv + 0.5f);
  CSphere sphere{&s, &radius};
  CSegmentPtrs seg{&s, &e};
  if (!ball.FindContact(r, sphere, seg)) return -1;
  return static_cast<int>(r.m_attribute);
}

TEST_F(BallTest, CheckerCellsChangeTexturedAttributes) {
  struct Case {
    std::uint32_t attribute;
    int course, mode;
    int even, oddOdd, oddEven, evenOdd;
  };
  // Columns: cell (2,2) both even, (1,3) both odd, (1,2) odd/even, (2,1) even/odd.
  const Case cases[] = {
      {4, 0, 0, 4, 5, 4, 4},      {5, 0, 0, 5, 6, 5, 5},      {7, 0, 0, 7, 8, 7, 7},
      {7, 5, 0, 7, 9, 7, 7},      {7, 5, 7, 7, 8, 7, 7},      {8, 0, 0, 8, 9, 8, 8},
      {8, 5, 0, 8, 10, 8, 8},     {9, 0, 0, 9, 10, 9, 9},     {11, 0, 0, 11, 48, 11, 11},
      {11, 3, 0, 11, 48, 11, 11}, {11, 1, 0, 11, 48, 48, 48}, {46, 0, 0, 0, 0, 0, 0},
      {2, 1, 0, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " course " << c.course << " mode "
                                    << c.mode);
    Make(BallWorld().Floor(0.0f, c.attribute, 0, 0, 8, 8));
    Round().m_ucCourse = static_cast<std::uint8_t>(c.course);
    Round().m_nGameMode = c.mode;
    EXPECT_EQ(AttributeAt(*ball, 2, 2), c.even);
    EXPECT_EQ(AttributeAt(*ball, 1, 3), c.oddOdd);
    EXPECT_EQ(AttributeAt(*ball, 1, 2), c.oddEven);
    EXPECT_EQ(AttributeAt(*ball, 2, 1), c.evenOdd);
  }
}

TEST_F(BallTest, FlagIsHitOnlyWhileShownAndObjectsAreQueriedToo) {
  Make(BallWorld().Floor(0.0f, 1));
  // The flag: a cloth at x = 1 (attribute 18); a tree trunk at x = 3 (attribute 23).
  BallFlagStub flag(BallWorld().WallX(1.0f, 18, 0.0f, 3.0f, -0.5f, 0.5f).Bytes());
  course->SetObjects(BallWorld().Box({{3.0f, 0.0f, -0.5f}, {3.5f, 5.0f, 0.5f}}, 23).Bytes());
  ball->SetSeams(course.get(), &flag, &effects, &round);

  CCollisionResult r;
  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  auto query = [&](float x0, float x1) {
    r.Init();
    r.m_leaves = leaves;
    r.m_candidates = candidates;
    CollisionHits_Clear(r);
    float radius = kBallRadius;
    Vector4 s = V(x0, 1.0f, 0), e = V(x1, 1.0f, 0);
    CSphere sphere{&s, &radius};
    CSegmentPtrs seg{&s, &e};
    return ball->FindContact(r, sphere, seg);
  };
  ASSERT_TRUE(query(0.0f, 5.0f));
  EXPECT_EQ(r.m_attribute, 18u);
  EXPECT_NEAR(r.m_position.x, 1.0f, 1e-5);
  flag.visible = false;
  const int asked = flag.queries;
  ASSERT_TRUE(query(0.0f, 5.0f));
  EXPECT_EQ(flag.queries, asked);
  EXPECT_EQ(r.m_attribute, 23u);
  EXPECT_NEAR(r.m_position.x, 3.0f - kBallRadius, 1e-4);
  EXPECT_FALSE(query(4.0f, 9.0f));
}

TEST_F(BallTest, BounceOffAWallReversesTheBallAndRecordsALandingMark) {
  Make(BallWorld().Floor(-50.0f, 1).WallX(1.0f, 12));
  Start(V(0, 10, 0), V(0.5f, 0.0f, 0.0f));
  ball->Step();
  ball->Step();
  EXPECT_LT(ball->m_vVelocity.x, 0.0f);
  EXPECT_EQ(ball->m_nState, BALL_BOUNCED);
  EXPECT_EQ(ball->m_nBounceCount, 1);
  EXPECT_EQ(ball->m_nLastAttribute, 12);
  ASSERT_NE(ball->m_Events.GetHead(), nullptr);
  const BallEvent* e = static_cast<BallEvent*>(ball->m_Events.GetHead());
  EXPECT_EQ(e->m_nKind, BALLEVENT_FINE);
  EXPECT_EQ(e->m_vNormal.x, -1.0f);
  EXPECT_EQ(e->m_vNormal.w, 1.0f);
}

TEST_F(BallTest, LandingMarksFollowTheWeatherAndSand) {
  struct Case {
    int weather;
    std::uint32_t attribute;
    int kind;
    float size, velocityScale;
  };
  const Case cases[] = {{0, 1, BALLEVENT_FINE, 1.0f, 1.0f},  {1, 1, BALLEVENT_CLOUDY, 1.0f, 1.0f},
                        {2, 1, BALLEVENT_RAIN, 1.0f, 1.0f},  {3, 48, BALLEVENT_RAIN, 1.0f, 1.0f},
                        {0, 48, BALLEVENT_FINE, 3.0f, 3.0f}, {1, 11, BALLEVENT_CLOUDY, 3.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weather * 100 + static_cast<int>(c.attribute));
    Make(BallWorld().Floor(0.0f, 1));
    Hole().m_nWeather = c.weather;
    ball->m_vVelocity = V(0.1f, -0.2f, 0);
    ball->AddLandingEvent(static_cast<int>(c.attribute), V(0, 1, 0));
    ASSERT_NE(ball->m_Events.GetHead(), nullptr);
    const BallEvent* e = static_cast<BallEvent*>(ball->m_Events.GetHead());
    EXPECT_EQ(e->m_nKind, c.kind);
    EXPECT_EQ(e->m_vNormal.w, c.size);
    EXPECT_EQ(e->m_vVelocity.y, -0.2f * c.velocityScale);
  }
  for (int k : {16, 17, 24, 45}) {
    Make(BallWorld().Floor(0.0f, 1));
    ball->AddLandingEvent(k, V(0, 1, 0));
    EXPECT_EQ(ball->m_Events.GetHead(), nullptr) << k;
  }
}

// A narrow V-shaped groove along x of one attribute: faces rising by slope either side of z = 0.
BallWorld Groove(std::uint32_t attribute, float slope) {
  return BallWorld().Slope(0.0f, slope, attribute, -1, 0, 1, 1).Slope(0.0f, -slope, attribute, -1, -1, 1, 0);
}

// The seventh zero-distance contact on the rim within a tick makes the contact a cup contact and
// forces the sub-step limit, whose stop turns a last attribute of 16 into 17 (holed).
TEST_F(BallTest, BallWedgedOnTheCupRimDropsAtTheSeventhZeroDistanceContact) {
  Make(Groove(27, 5.0f));
  course->pin = V(0, -0.5f, 0);
  Start(V(0, 0.2f, 0), V(0, -0.3f, 0.001f));
  ball->Step();
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_EQ(ball->m_nLastAttribute, 17);
  EXPECT_EQ(ball->m_nTickCount, 1);
}

TEST_F(BallTest, BallThatSticksThreeTimesStops) {
  // Nearly at rest on the rough (A 0.35, B 0.75): friction F = B x A x gravity exceeds half the speed.
  Make(BallWorld().Floor(0.0f, 3));
  Start(V(0, kBallRadius, 0), V(0.001f, 0, 0));
  const int ticks = RunToStop(20);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ball->m_nStuckCount, 3);
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
}

}  // namespace
