// Flight, bounce and roll of the ball on small collision worlds: first ticks worked by hand, launch
// straight up, wind, water skip and entry, dampers, sand, green hold and spin-back, the stops.
#include <cfloat>

#include "BallTestWorld.h"

namespace {

constexpr float kG = 0.0026775957f;
constexpr double kPiD = 3.14159265358979;

using fixtures::BallWorld;

TEST_F(BallTest, FirstTickWithoutSpinMovesByTheVelocityAfterGravityAndThenDrags) {
  Make(BallWorld().Floor(0.0f, 1));
  Start(V(0, 10, 0), V(0.3f, 0.2f, 0.1f));
  EXPECT_FALSE(ball->Step());
  const float vy = 0.2f - kG;
  EXPECT_EQ(ball->m_vPosition.x, 0.3f);
  EXPECT_EQ(ball->m_vPosition.y, 10.0f + vy);
  EXPECT_EQ(ball->m_vPosition.z, 0.1f);
  EXPECT_EQ(ball->m_vVelocity.x, 0.3f * 0.994f);
  EXPECT_EQ(ball->m_vVelocity.y, vy * 0.994f);
  EXPECT_EQ(ball->m_vVelocity.z, 0.1f * 0.994f);
  EXPECT_EQ(ball->m_nState, BALL_FLIGHT);
  EXPECT_EQ(ball->m_fVisualAngle, 0.0f);
  EXPECT_EQ(ball->m_nTickCount, 1);
}

TEST_F(BallTest, FirstTicksWithBackspinAndSideSpinMatchTheFormulasWorkedInDoubles) {
  Make(BallWorld().Floor(0.0f, 1));
  const double spin = 0.25, side = 0.5;
  Start(V(0, 10, 0), V(0.3f, 0.2f, 0.1f), static_cast<float>(spin), 0.0f, static_cast<float>(side));
  double p[3] = {0, 10, 0}, v[3] = {0.3f, 0.2f, 0.1f}, s = spin;
  for (int tick = 0; tick < 3; ++tick) {
    v[1] -= kG;
    // Lift across the path.
    double l[3] = {-v[0] * v[1], v[0] * v[0] + v[2] * v[2], -v[2] * v[1]};
    const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    const double speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) v[i] += l[i] / ll * speed * s * 0.03;
    // Side spin.
    const double sx = -v[2], sz = v[0], sl = std::sqrt(sx * sx + sz * sz);
    v[0] += sx / sl * side * 0.000588;
    v[2] += sz / sl * side * 0.000588;
    for (int i = 0; i < 3; ++i) p[i] += v[i];
    for (double& c : v) c *= 0.994;
    s *= 0.994;
    ball->Step();
    SCOPED_TRACE(tick);
    EXPECT_NEAR(ball->m_vPosition.x, p[0], 1e-5);
    EXPECT_NEAR(ball->m_vPosition.y, p[1], 1e-5);
    EXPECT_NEAR(ball->m_vPosition.z, p[2], 1e-6);
    EXPECT_NEAR(ball->m_vVelocity.x, v[0], 1e-6);
    EXPECT_NEAR(ball->m_vVelocity.y, v[1], 1e-6);
    EXPECT_NEAR(ball->m_vVelocity.z, v[2], 1e-6);
    EXPECT_NEAR(ball->m_fSpin, s, 1e-7);
  }
  // The model turns backwards by 8 pi x spin per tick (spin decayed by the ticks so far), at most 5 pi / 6.
  EXPECT_NEAR(ball->m_fVisualAngle, -std::min(spin * 0.994 * 0.994 * 8 * kPiD, 5 * kPiD / 6), 1e-5);
}

TEST_F(BallTest, WindPushesAcrossAndSlowsAlongByTheHeightAboveTheGround) {
  struct Case {
    const char* name;
    float direction;
    double crossZ;  // velocity z after the tick
    double dragX;   // velocity x after the tick / before drag
  };
  // Ball flying along +x 15 m above the ground: height factor (15 - 5) / 15.
  const double hf = 10.0 / 15.0;
  const Case cases[] = {
      {"wind across", 0.0f, 10.0 * hf / 14000.0 * 0.994, 0.994},
      {"wind along", static_cast<float>(kPiD / 2), 0.0, 0.994 - 10.0 * hf / 15000.044},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(BallWorld().Floor(0.0f, 1));
    Hole().m_ucWindSpeed = 10;
    Hole().m_fWindDir = c.direction;
    Start(V(0, 15, 0), V(0.3f, kG, 0.0f));
    ball->Step();
    EXPECT_NEAR(ball->m_vVelocity.z, c.crossZ, 2e-7);
    EXPECT_NEAR(ball->m_vVelocity.x / 0.3, c.dragX, 2e-6);
  }
}

TEST_F(BallTest, WindItemsChangeTheWindFactor) {
  struct Case {
    int clubSet, ballItem;
    double factor;
  };
  // Mastery 0 everywhere: item 7 +0.1, 20 -0.1, 21 -0.2, 28 x 0.9, ball 43 -0.1.
  const Case cases[] = {{0, 0, 1.0},  {7, 0, 1.1},  {20, 0, 0.9}, {21, 0, 0.8},
                        {28, 0, 0.9}, {0, 43, 0.9}, {21, 43, 0.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clubSet * 100 + c.ballItem);
    Make(BallWorld().Floor(0.0f, 1));
    Player().m_asItem[0] = static_cast<int16_t>(c.clubSet);
    ball->m_nBallItem = c.ballItem;
    Hole().m_ucWindSpeed = 10;
    Hole().m_fWindDir = 0.0f;
    Start(V(0, 20, 0), V(0.3f, kG, 0.0f));
    ball->Step();
    EXPECT_NEAR(ball->m_vVelocity.z, c.factor * 10.0 / 14000.0 * 0.994, 2e-7);
  }
}

TEST_F(BallTest, StraightUpLaunchGetsNoLiftNorSidePushAndFallsBack) {
  Make(BallWorld().Floor(0.0f, 1));
  Hole().m_ucWindSpeed = 0;
  const float r = kBallRadius;
  Shoot(V(0, r, 0), V(0, 0.3f, 0), 0.5f, 0.0f, 0.4f);
  for (BallState* s = ball->m_Info.m_States.First(); s; s = ball->m_Info.m_States.Next(s)) {
    ASSERT_EQ(s->m_vPosition.x, 0.0f) << s->m_usTick;
    ASSERT_EQ(s->m_vPosition.z, 0.0f) << s->m_usTick;
  }
  EXPECT_GT(ball->m_Info.m_vHighest.y, 10.0f);
  EXPECT_NEAR(ball->m_Info.m_vStop.y, r, 1e-3);
  EXPECT_EQ(ball->m_Info.m_nResultAttribute, 1);
}

// Water plane at y = 0 over a bottom at y = -1.
BallWorld Pond(std::uint32_t water = 24) { return BallWorld().Floor(0.0f, water).Floor(-1.0f, 1); }

TEST_F(BallTest, ShallowFastFirstLandingSkipsOnTheWater) {
  Make(Pond());
  Start(V(0, 0.3f, 0), V(0.5f, -0.1f, 0));
  int ticks = 0;
  while (ball->m_vVelocity.y < 0.0f && ticks < 20) {
    ball->Step();
    ++ticks;
  }
  EXPECT_LT(ticks, 20);
  EXPECT_EQ(ball->m_bInWater, 0);
  EXPECT_GT(ball->m_vPosition.y, 0.0f);
  EXPECT_EQ(ball->m_nBounceCount, 0);  // a skip is not counted as a bounce
  EXPECT_TRUE(effects.calls.empty());
  EXPECT_TRUE(ball->m_Events.GetHead() == nullptr);  // no ripple, no landing mark on water
}

TEST_F(BallTest, SteepOrSlowLandingEntersTheWater) {
  struct Case {
    const char* name;
    Vector4 v;
  };
  const Case cases[] = {{"steep", V(0.3f, -0.3f, 0)}, {"slow", V(0.15f, -0.02f, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(Pond());
    Start(V(0, 0.3f, 0), c.v);
    Vector4 before{};
    int ticks = 0;
    while (!ball->m_bInWater && ticks < 40) {
      before = ball->m_vVelocity;
      before.y -= kG;
      ball->Step();
      ++ticks;
    }
    ASSERT_EQ(ball->m_bInWater, 1);
    EXPECT_NEAR(ball->m_vWaterEntry.y, kBallRadius, 1e-4);
    EXPECT_EQ(ball->m_nWaterTick, ticks - 1);
    // Speed x 0.2 on entry, then the tick's drag.
    EXPECT_NEAR(ball->m_vVelocity.x, before.x * 0.2f * 0.994f, 1e-6);
    ASSERT_NE(ball->m_Events.GetHead(), nullptr);
    EXPECT_EQ(static_cast<BallEvent*>(ball->m_Events.GetHead())->m_nKind, BALLEVENT_RIPPLE);
  }
}

TEST_F(BallTest, ABallInTheWaterStops240TicksAfterEntryAndTheShotIsInTheWater) {
  Make(Pond());
  Shoot(V(0, 0.5f, 0), V(0.2f, 0.0f, 0));
  const BallInfo& info = ball->m_Info;
  EXPECT_EQ(info.m_usResultFlags & BALLRESULT_WATER, BALLRESULT_WATER);
  EXPECT_EQ(info.m_usResultFlags & BALLRESULT_OB, 0);
  EXPECT_NEAR(info.m_vWaterEntry.y, kBallRadius, 1e-4);
  EXPECT_TRUE(ball->IsStopFlagged());
  // It rests on the bottom; the stop comes 241 ticks after the entry tick at the latest.
  EXPECT_LT(info.m_vStop.y, -1.0f + 0.05f);
  EXPECT_LE(ball->m_nTickCount - ball->m_nWaterTick, 242);
}

TEST_F(BallTest, Attribute45IsWaterAndMarksTheShotOutOfBounds) {
  Make(Pond(45));
  Shoot(V(0, 0.5f, 0), V(0.2f, 0.0f, 0));
  EXPECT_EQ(ball->m_Info.m_usResultFlags, BALLRESULT_OB | BALLRESULT_WATER);
}

TEST_F(BallTest, DampersTakeTheirShareOfTheSpeedAndTheBallFliesOn) {
  struct Case {
    std::uint32_t attribute;
    int ballItem;
    float kept;
  };
  const Case cases[] = {{20, 0, 0.85f}, {21, 0, 0.75f}, {22, 0, 0.65f}, {20, 49, 1.0f}, {22, 49, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute * 100 + c.ballItem);
    // Reference: the same tick without the wall.
    Make(BallWorld().Floor(-50.0f, 1));
    Start(V(0, 10, 0), V(0.6f, 0.1f, 0.0f), 0.0f, 0.5f);
    ball->Step();
    const Vector4 free = ball->m_vVelocity;

    Make(BallWorld().Floor(-50.0f, 1).WallX(0.3f, c.attribute));
    ball->m_nBallItem = c.ballItem;
    Start(V(0, 10, 0), V(0.6f, 0.1f, 0.0f), 0.0f, 0.5f);
    ball->Step();
    EXPECT_NEAR(ball->m_vVelocity.x, free.x * c.kept, 1e-6);
    EXPECT_NEAR(ball->m_vVelocity.y, free.y * c.kept, 1e-6);
    EXPECT_EQ(ball->m_fBounceSpin, 0.0f);  // lost even with item 49
    EXPECT_EQ(ball->m_nBounceCount, 1);
    EXPECT_EQ(ball->m_nState, BALL_FLIGHT);
    EXPECT_GT(ball->m_vPosition.x, 0.3f);  // through the wall
    ball->Step();
    EXPECT_GT(ball->m_vPosition.x, 0.6f);
  }
}

TEST_F(BallTest, SteepLandingInSandPlugsTheBall) {
  Make(BallWorld().Floor(0.0f, 48));
  Shoot(V(0, 2, 0), V(0.01f, -0.3f, 0));
  EXPECT_EQ(ball->m_Info.m_nResultAttribute, 50);
  EXPECT_EQ(ball->m_fSinkDepth, 0.6f);
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_EQ(ball->m_Info.m_bFirstLandingSet, 1);  // the stop, as it never bounced
  EXPECT_EQ(ball->m_Info.m_vFirstLanding.x, ball->m_Info.m_vStop.x);
  EXPECT_NEAR(ball->m_Info.m_vStop.y, kBallRadius, 1e-4);
}

TEST_F(BallTest, ShallowLandingInSandLosesMostOfItsTangentialSpeed) {
  // 45 degrees onto sand and onto the fairway: same rebound, the sand keeps 0.2 + 0.358 x (160 - 135
  // degrees) of the tangential speed.
  Make(BallWorld().Floor(0.0f, 48));
  Start(V(0, 0.2f, 0), V(0.3f, -0.3f, 0));
  while (ball->m_nBounceCount == 0 && ball->m_nState != BALL_STOPPED) ball->Step();
  EXPECT_EQ(ball->m_nState, BALL_BOUNCED);
  const double alpha = 135.0 * kPiD / 180.0;  // about: gravity steepens the path a little
  const double factor = 0.2 + 0.35809863 * (2.7925267 - alpha);
  EXPECT_NEAR(ball->m_vVelocity.x / 0.3, factor * 0.994, 0.02);
}

TEST_F(BallTest, GreenWithStrongBackspinHoldsAtTheThirdBounceAndRollsBack) {
  Make(BallWorld().Floor(0.0f, 2));
  const float b = 1.0f;
  Shoot(V(0, kBallRadius, 0), V(0.2f, 0.25f, 0), 0.0f, b);
  int held = 0;
  const BallState* firstHeld = nullptr;
  const BallState* released = nullptr;
  for (const BallState* s = ball->m_Info.m_States.First(); s; s = ball->m_Info.m_States.Next(s)) {
    if (s->m_usState == BALL_HELD) {
      if (!firstHeld) firstHeld = s;
      ++held;
    } else if (firstHeld && !released) {
      released = s;
    }
  }
  ASSERT_NE(firstHeld, nullptr);
  EXPECT_EQ(firstHeld->m_usBounceCount, 3);
  EXPECT_EQ(held, 20);
  EXPECT_EQ(firstHeld->m_fSinkDepth, 0.45f);
  // Released backwards at 0.035 + (b - 0.8) / 16.
  EXPECT_FLOAT_EQ(firstHeld->m_vReleaseVelocity.x, -(0.035f + 0.2f * 0.0625f));
  EXPECT_EQ(firstHeld->m_vReleaseVelocity.y, 0.0f);
  ASSERT_NE(released, nullptr);
  EXPECT_EQ(released->m_usState, BALL_ROLLING);
  EXPECT_LT(released->m_vVelocity.x, 0.0f);
  EXPECT_LT(ball->m_Info.m_vStop.x, firstHeld->m_vPosition.x);
}

TEST_F(BallTest, GreenWithoutEnoughBackspinDoesNotHold) {
  Make(BallWorld().Floor(0.0f, 2));
  Shoot(V(0, kBallRadius, 0), V(0.2f, 0.25f, 0), 0.0f, 0.8f);
  for (const BallState* s = ball->m_Info.m_States.First(); s; s = ball->m_Info.m_States.Next(s))
    ASSERT_NE(s->m_usState, BALL_HELD);
  EXPECT_GT(ball->m_Info.m_vStop.x, 0.0f);
}

TEST_F(BallTest, PredictionLandsOnFlatGreenWithoutWindAndRecordsNothing) {
  Make(BallWorld().Floor(-30.0f, 1));  // the course is never asked
  Hole().m_ucWindSpeed = 12;
  Hole().m_fWindDir = 1.0f;
  const int queries = course->groundQueries;
  ball->SetPosition(V(0, kBallRadius, 0));
  ball->Predict(V(0.4f, 0.3f, 0.05f), 0.2f, 0.0f, 0.0f);
  EXPECT_EQ(course->groundQueries, queries);
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_EQ(ball->m_bPredicting, 0);
  EXPECT_NEAR(ball->m_vPosition.y, kBallRadius, 1e-3);
  EXPECT_GT(ball->m_vPosition.x, 10.0f);
  EXPECT_EQ(ball->m_Info.m_States.Count(), 0);
  EXPECT_EQ(ball->m_Events.GetHead(), nullptr);
  const Vector4 first = ball->m_vPosition;

  // The same launch without wind stops at the same point, bit for bit.
  Hole().m_ucWindSpeed = 0;
  ball->SetPosition(V(0, kBallRadius, 0));
  ball->Predict(V(0.4f, 0.3f, 0.05f), 0.2f, 0.0f, 0.0f);
  EXPECT_EQ(ball->m_vPosition.x, first.x);
  EXPECT_EQ(ball->m_vPosition.z, first.z);
}

TEST_F(BallTest, FlatGroundContactOfThePrediction) {
  Make(BallWorld().Floor(0.0f, 1));
  CCollisionResult r;
  r.Init();
  float radius = kBallRadius;
  Vector4 centre = V(0, 0, 0);
  CSphere sphere{&centre, &radius};
  Vector4 s = V(1, 1.021f, 0), e = V(2, -0.979f, 0);
  CSegmentPtrs seg{&s, &e};
  ASSERT_TRUE(ball->FindGroundContact(r, sphere, seg));
  EXPECT_FLOAT_EQ(r.m_distance, 0.5f);
  EXPECT_FLOAT_EQ(r.m_position.x, 1.5f);
  EXPECT_NEAR(r.m_position.y, kBallRadius, 1e-6);
  EXPECT_EQ(r.m_normal.y, 1.0f);
  EXPECT_EQ(r.m_attribute, 2u);
  // An end not below the radius: no hit, attribute 2 all the same.
  r.Init();
  e = V(2, kBallRadius, 0);
  EXPECT_FALSE(ball->FindGroundContact(r, sphere, seg));
  EXPECT_EQ(r.m_distance, FLT_MAX);
  EXPECT_EQ(r.m_attribute, 2u);
}

TEST_F(BallTest, SlowRollingBallStopsAfter60SlowContactsEvenOnASlope) {
  // A frictionless, non-bouncing surface (attribute 47) tilted down along +z.
  struct Case {
    float slope;
    bool stopsAt60;
  };
  for (const Case c : {Case{-0.002f, true}, Case{-0.05f, false}}) {
    SCOPED_TRACE(c.slope);
    Make(BallWorld().Slope(0.0f, c.slope, 47));
    const float y = kBallRadius * std::sqrt(1.0f + c.slope * c.slope);
    Start(V(0, y, 0), V(0, 0, 0.001f));
    int ticks = RunToStop(200);
    if (c.stopsAt60) {
      EXPECT_EQ(ball->m_nState, BALL_STOPPED);
      EXPECT_EQ(ball->m_nSlowRollCount, 60);
      EXPECT_LE(ticks, 62);
      EXPECT_GT(ball->m_vPosition.z, 0.03f);  // it was rolling downhill all along
    } else {
      EXPECT_NE(ball->m_nState, BALL_STOPPED);
    }
  }
}

TEST_F(BallTest, TickLimitStopsTheBallAt2200AndTheFullRecordStillHasItsStop) {
  Make(BallWorld().Floor(-1.0e6f, 1));
  Shoot(V(0, 0, 0), V(0.1f, 0.0f, 0.0f));
  const BallInfo& info = ball->m_Info;
  EXPECT_EQ(ball->m_nTickCount, 2200);
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  ASSERT_EQ(info.m_States.Count(), 2200);
  const BallState* last = info.m_States.Last();
  EXPECT_EQ(last->m_usState, BALL_STOPPED);
  EXPECT_EQ(info.m_bStopSet, 1);
  EXPECT_EQ(info.m_vStop.y, last->m_vPosition.y);
  EXPECT_EQ(info.m_vFirstLanding.y, last->m_vPosition.y);
  EXPECT_NE(info.m_States.First()->m_vSideDir.z, 0.0f);  // side directions walked
  // Replaying it ends at the stop.
  ball->SetShot(info.m_vLaunchVelocity, 0, 0, 0, false);
  int frames = 0;
  while (ball->m_nState != BALL_STOPPED && frames < 3000) {
    ball->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 2200);
  EXPECT_EQ(ball->m_vPosition.y, last->m_vPosition.y);
}

TEST_F(BallTest, BallFallingElevenBelowTheCourseModelStops) {
  Make(BallWorld().Floor(0.0f, 1, -5, -5, 5, 5));
  course->modelY = 0.0f;
  course->hasBox = true;
  course->boxMin = V(-5, -1, -5);
  course->boxMax = V(5, 1, 5);
  Shoot(V(0, kBallRadius, 0), V(0.3f, 0.05f, 0));
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_LT(ball->m_Info.m_vStop.y, -11.0f);
  EXPECT_GT(ball->m_Info.m_vStop.y, -11.5f);
  EXPECT_LT(ball->m_nTickCount, 2200);
  EXPECT_EQ(ball->m_Info.m_usResultFlags, BALLRESULT_OB);  // outside the model's box
}

TEST_F(BallTest, Item58BallReboundsHigherFromSteepLandings) {
  // Dropping at 0.2 per tick onto the fairway (A = 0.31): with mastery m the rebound factor becomes
  // min(A (1 + d x 4 x (m + 1)), max(A, 0.6 + 0.02 (m + 1))).
  Player().m_asItem[1] = 58;
  m_state->SetItemExp(0, 58, 2 * 30);  // mastery 2 (30 per level)
  struct Case {
    int item;
    double factor;
  };
  const double a = 0.31, d = 0.2 + kG;
  for (const Case c : {Case{0, a}, Case{58, std::min(a * (1 + d * 4 * 3), std::max(a, 0.6 + 0.02 * 3))}}) {
    SCOPED_TRACE(c.item);
    Make(BallWorld().Floor(0.0f, 1));
    ball->m_nBallItem = c.item;
    Start(V(0, kBallRadius + 0.1f, 0), V(0, -0.2f, 0));
    while (ball->m_nBounceCount == 0) ball->Step();
    EXPECT_NEAR(ball->m_vVelocity.y / 0.994, d * c.factor, 2e-5);
  }
}

TEST_F(BallTest, HomingBallIsPushedOnceWhenItSlowsNearThePin) {
  Make(BallWorld().Floor(0.0f, 2));
  Shoot(V(0, kBallRadius, 0), V(0.06f, 0, 0));
  const float plainStop = ball->m_Info.m_vStop.x;
  ASSERT_GT(plainStop, 0.5f);

  // Mastery 4 of 15 per level: when the rolling speed falls below 0.003 within 1 + 0.5 x 4 of the pin
  // the tangential speed becomes 4 / 15 x 0.012 x (0.5 x distance + 1).
  Player().m_asItem[1] = 65;
  m_state->SetItemExp(0, 65, 4 * 15);
  Make(BallWorld().Floor(0.0f, 2));
  ball->m_nBallItem = 65;
  const float pinX = plainStop + 0.5f;
  course->pin = V(pinX, 0, 0);
  Shoot(V(0, kBallRadius, 0), V(0.06f, 0, 0));
  EXPECT_EQ(ball->m_bHomingUsed, 1);
  int pushes = 0;
  const BallState* prev = nullptr;
  for (const BallState* s = ball->m_Info.m_States.First(); s; s = ball->m_Info.m_States.Next(s)) {
    if (prev && prev->m_usState == BALL_ROLLING && s->m_vVelocity.x > prev->m_vVelocity.x) {
      ++pushes;
      const double d2 = pinX - s->m_vPosition.x;
      EXPECT_LT(prev->m_vVelocity.x, 0.003f);
      EXPECT_NEAR(s->m_vVelocity.x, 4.0 / 15.0 * 0.012 * (0.5 * d2 + 1.0) * 0.994, 5e-5);
    }
    prev = s;
  }
  EXPECT_EQ(pushes, 1);

  // Past the pin (the start is nearer to the pin than the ball): no push.
  Make(BallWorld().Floor(0.0f, 2));
  ball->m_nBallItem = 65;
  course->pin = V(plainStop - 0.3f, 0, 0);
  Shoot(V(0, kBallRadius, 0), V(0.06f, 0, 0));
  EXPECT_EQ(ball->m_bHomingUsed, 0);
  EXPECT_EQ(ball->m_Info.m_vStop.x, plainStop);
}

}  // namespace
