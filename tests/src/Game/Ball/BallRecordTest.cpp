// The recorded shot: its states, contacts and notable points, the result flags, the replay frame by
// frame with its events and skip, and the bits of a windy drive.
#include <cfloat>

#include "BallTestWorld.h"
#include "Lib/Utillty/Crc32.h"

namespace {

using fixtures::BallWorld;

// A fairway (attribute 1) with a pin 60 m down the x axis.
class BallRecordTest : public BallTest {
 protected:
  void Drive(const Vector4& v = V(0.5f, 0.35f, 0.0f), float spin = 0.15f) {
    Make(BallWorld().Floor(0.0f, 1));
    course->pin = V(60.0f, 0.0f, 0.0f);
    Shoot(V(0, kBallRadius, 0), v, spin, 0.0f, 0.0f);
  }
  std::vector<const BallState*> States() const {
    std::vector<const BallState*> out;
    for (const BallState* s = ball->m_Info.m_States.First(); s; s = ball->m_Info.m_States.Next(s))
      out.push_back(s);
    return out;
  }
};

TEST_F(BallRecordTest, ADriveRecordsEveryTickAndItsNotablePoints) {
  round.impactFrame = 9.5f;
  Drive();
  const BallInfo& info = ball->m_Info;
  const auto states = States();
  ASSERT_GT(states.size(), 100u);
  EXPECT_EQ(info.m_nTick, static_cast<int>(states.size()));
  for (std::size_t i = 0; i < states.size(); ++i) ASSERT_EQ(states[i]->m_usTick, i);
  EXPECT_EQ(states.front()->m_usState, BALL_FLIGHT);
  EXPECT_EQ(states.back()->m_usState, BALL_STOPPED);
  EXPECT_EQ(info.m_vStop.x, states.back()->m_vPosition.x);

  // Highest point and its index.
  const BallState* top = states[0];
  for (const BallState* s : states)
    if (s->m_vPosition.y > top->m_vPosition.y) top = s;
  EXPECT_EQ(info.m_vHighest.y, top->m_vPosition.y);
  EXPECT_EQ(info.m_nHighestIndex, top->m_usTick);

  // First landing = the first bouncing contact; one contact node per bouncing state with a contact.
  const BallState* firstBounce = nullptr;
  int bounces = 0;
  for (const BallState* s : states)
    if (s->m_usState == BALL_BOUNCED && s->m_ucContact) {
      if (!firstBounce) firstBounce = s;
      ++bounces;
      EXPECT_EQ(s->m_ucContactNode, 1);
      EXPECT_EQ(s->m_nAttribute, 1);
    }
  ASSERT_NE(firstBounce, nullptr);
  EXPECT_EQ(info.m_vFirstLanding.x, firstBounce->m_vPosition.x);
  EXPECT_EQ(info.m_nContactCount, bounces);
  EXPECT_EQ(info.m_Contacts.Count(), bounces);
  EXPECT_EQ(info.m_Contacts.First()->m_usTick, firstBounce->m_usTick);
  EXPECT_EQ(info.m_Contacts.First()->m_ucAttribute, 1);

  // Roll start = the first rolling state.
  const BallState* roll = nullptr;
  for (const BallState* s : states)
    if (s->m_usState == BALL_ROLLING) {
      roll = s;
      break;
    }
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(info.m_pRollStart, roll);
  EXPECT_GT(roll->m_usTick, firstBounce->m_usTick);

  // Nearest to the pin and farthest from the start.
  float nearest = FLT_MAX;
  for (const BallState* s : states)
    nearest = std::min(nearest, Len(V(s->m_vPosition.x - 60.0f, s->m_vPosition.y, s->m_vPosition.z)));
  EXPECT_EQ(info.m_fNearestDist, nearest);
  EXPECT_NEAR(info.m_fFarthestDist, info.m_vStop.x, 1e-3);

  // Side directions point across the path (left of +x is -z... here (-dz, 0, dx) = (0, 0, 1)).
  EXPECT_EQ(states[10]->m_vSideDir.z, 1.0f);
  EXPECT_EQ(info.m_usResultFlags, 0);
  EXPECT_EQ(info.m_nResultAttribute, 1);
  EXPECT_FALSE(ball->IsStopFlagged());

  // Moving course parts were set to the course frame of each tick, from the impact frame on.
  ASSERT_EQ(course->attachFrames.size(), states.size() - 1);
  EXPECT_EQ(course->attachFrames.front(), 10);
  EXPECT_EQ(course->attachFrames.back(), 10 + static_cast<int>(states.size()) - 2);
}

TEST_F(BallRecordTest, ResultFlagsOfTheStop) {
  struct Case {
    const char* name;
    int course;
    std::uint32_t attribute;
    bool ob;  // the course's OB area covers everything
    std::uint16_t flags;
  };
  const Case cases[] = {
      {"fairway", 0, 1, false, 0},
      {"course 0 OB area", 0, 1, true, BALLRESULT_OB},
      {"course 6 allowed 14?", 6, 14, false, BALLRESULT_OB},
      {"course 6 rough", 6, 3, false, 0},
      {"course 6 attribute 33", 6, 33, false, 0},
      {"course 7 attribute 51", 7, 51, false, BALLRESULT_OB},
      {"course 7 OB area is not asked", 7, 1, true, 0},
      {"course 7 attribute 14", 7, 14, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(BallWorld().Floor(0.0f, c.attribute));
    Round().m_ucCourse = static_cast<std::uint8_t>(c.course);
    if (c.ob) course->isOB = [](const Vector4&) { return true; };
    Shoot(V(0, kBallRadius, 0), V(0.1f, 0.1f, 0));
    EXPECT_EQ(ball->m_Info.m_nResultAttribute, static_cast<int>(c.attribute));
    EXPECT_EQ(ball->m_Info.m_usResultFlags, c.flags);
    EXPECT_EQ(ball->IsStopFlagged(), c.flags == BALLRESULT_OB);
  }
}

TEST_F(BallRecordTest, BoundingBoxRaisedByTenMarksStopsOutsideIt) {
  Make(BallWorld().Floor(0.0f, 1));
  course->hasBox = true;
  course->boxMin = V(-100, -20, -100);
  course->boxMax = V(5, -9.9f, 100);  // the stop at y = r lies below the top raised by 10
  Shoot(V(0, kBallRadius, 0), V(0.05f, 0.05f, 0));
  ASSERT_LT(ball->m_Info.m_vStop.x, 5.0f);
  EXPECT_EQ(ball->m_Info.m_usResultFlags, 0);
  course->boxMax.y = -9.99f;
  Shoot(V(0, kBallRadius, 0), V(0.05f, 0.05f, 0));
  EXPECT_EQ(ball->m_Info.m_usResultFlags, BALLRESULT_OB);
  course->boxMax = V(0.5f, -9.9f, 100);
  Shoot(V(0, kBallRadius, 0), V(0.05f, 0.05f, 0));
  EXPECT_EQ(ball->m_Info.m_usResultFlags, BALLRESULT_OB);
}

TEST_F(BallRecordTest, ReplayCopiesOneStatePerFrameAndFiresTheEventsAtTheirTick) {
  round.frameStep = 1;
  Drive();
  const auto states = States();
  std::vector<int> eventTicks;
  for (CLinkNode* n = ball->m_Events.GetHead(); n; n = n->next)
    eventTicks.push_back(static_cast<BallEvent*>(n)->m_nTick);
  ASSERT_FALSE(eventTicks.empty());
  // Events were added in the tick whose state carries the bounce.
  for (int t : eventTicks) EXPECT_EQ(states[t]->m_usState, BALL_BOUNCED);

  ball->SetShot(ball->m_Info.m_vLaunchVelocity, 0.15f, 0, 0, false);
  EXPECT_EQ(ball->m_pCursor, states.front());
  for (std::size_t f = 0; f < states.size(); ++f) {
    const std::size_t before = effects.calls.size();
    ball->Update();
    ASSERT_EQ(ball->m_vPosition.x, states[f]->m_vPosition.x) << f;
    const bool fires = std::count(eventTicks.begin(), eventTicks.end(), static_cast<int>(f)) > 0;
    ASSERT_EQ(effects.calls.size() > before, fires) << f;
  }
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_EQ(round.sounds, static_cast<int>(states.size()));
  EXPECT_EQ(effects.calls.size(), eventTicks.size());
  for (const BallEffectCall& call : effects.calls) EXPECT_EQ(call.variant, 0);  // fine weather
  // At rest: further frames change nothing.
  ball->Update();
  EXPECT_EQ(effects.calls.size(), eventTicks.size());
  EXPECT_EQ(ball->m_pCursor, &ball->m_RestState);
  EXPECT_EQ(ball->m_RestState.m_vPosition.x, states.back()->m_vPosition.x);
}

TEST_F(BallRecordTest, FrameStepOfTwoConsumesTwoStatesAndFiresBothTicks) {
  Drive();
  const auto states = States();
  // Events at both ticks of one frame: put one on each of ticks 4 and 5.
  ball->m_nState = BALL_FLIGHT;
  ball->m_Info.m_nTick = 4;
  ball->AddEvent(BALLEVENT_RIPPLE, V(1, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->m_Info.m_nTick = 5;
  ball->AddEvent(BALLEVENT_RIPPLE, V(2, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->SetShot(ball->m_Info.m_vLaunchVelocity, 0, 0, 0, false);
  round.frameStep = 2;
  ball->Update();  // ticks 0, 1
  ball->Update();  // 2, 3
  EXPECT_TRUE(effects.calls.empty());
  ball->Update();  // 4, 5
  ASSERT_EQ(effects.calls.size(), 2u);
  EXPECT_EQ(ball->m_vPosition.x, states[5]->m_vPosition.x);
  EXPECT_EQ(ball->m_pCursor, states[6]);
}

TEST_F(BallRecordTest, SkipReplayKeepsTheLastStatesByHoledAndClub) {
  struct Case {
    const char* name;
    bool holed;
    int clubKind;
    int keep;
  };
  const Case cases[] = {
      {"not holed", false, 3, 60}, {"holed putt", true, 3, 120}, {"holed other club", true, 0, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A cup surface (17) everywhere stands for the ball dropping; the fairway for the others.
    Make(BallWorld().Floor(0.0f, c.holed ? 17 : 1));
    Round().m_nClubKind = c.clubKind;
    Shoot(V(0, kBallRadius, 0), V(0.5f, 0.35f, 0), 0.15f);
    const BallState* stop = ball->m_Info.m_States.Last();
    ASSERT_GT(ball->m_Info.m_States.Count(), 400);
    EXPECT_EQ(ball->m_Info.m_bInCup, c.holed ? 1 : 0);
    ball->SetShot(ball->m_Info.m_vLaunchVelocity, 0, 0, 0, false);
    for (int i = 0; i < 10; ++i) ball->Update();
    EXPECT_TRUE(ball->SkipReplay());
    EXPECT_EQ(ball->m_bSkipped, 1);
    ASSERT_NE(ball->m_pCursor, nullptr);
    EXPECT_EQ(stop->m_usTick - ball->m_pCursor->m_usTick, c.keep);
    EXPECT_EQ(ball->m_vPosition.x, ball->m_pCursor->m_vPosition.x);
    // Skipping again near the end leaves the cursor where it is.
    const BallState* at = ball->m_pCursor;
    for (int i = 0; i < c.keep - 20; ++i) ball->Update();
    const BallState* later = ball->m_pCursor;
    EXPECT_TRUE(ball->SkipReplay());
    EXPECT_EQ(ball->m_pCursor, later);
    EXPECT_NE(at, later);
  }
}

TEST_F(BallRecordTest, SetPositionPutsTheBallAtRestAndSkipWithoutCursorIsRefused) {
  Make(BallWorld().Floor(0.0f, 1));
  ball->SetPosition(V(3, 0.021f, 4));
  EXPECT_EQ(ball->m_pCursor, &ball->m_RestState);
  EXPECT_EQ(ball->m_RestState.m_vPosition.z, 4.0f);
  EXPECT_EQ(ball->m_vRestPoint.x, 3.0f);
  ball->m_pCursor = nullptr;
  EXPECT_FALSE(ball->SkipReplay());
}

TEST_F(BallRecordTest, WaterEntryIsRecordedAndTheRippleFiresInReplay) {
  Make(BallWorld().Floor(0.0f, 24).Floor(-1.0f, 1));
  Shoot(V(0, 0.5f, 0), V(0.2f, 0.0f, 0));
  ASSERT_NE(ball->m_Events.GetHead(), nullptr);
  const BallEvent* ripple = static_cast<BallEvent*>(ball->m_Events.GetHead());
  EXPECT_EQ(ripple->m_nKind, BALLEVENT_RIPPLE);
  ball->SetShot(ball->m_Info.m_vLaunchVelocity, 0, 0, 0, false);
  while (ball->m_nState != BALL_STOPPED) ball->Update();
  ASSERT_EQ(effects.calls.size(), 1u);
  EXPECT_EQ(effects.calls[0].variant, -1);
  EXPECT_EQ(ball->m_bWaterShown, 1);
  EXPECT_TRUE(ball->IsStopFlagged());
}

TEST_F(BallRecordTest, EventsFireIntoTheirEffectSlotsOnlyAtTheirTick) {
  Make(BallWorld().Floor(0.0f, 1));
  ball->m_Info.m_nTick = 7;
  ball->AddEvent(BALLEVENT_RAIN, V(1, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->AddEvent(BALLEVENT_FINE, V(2, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->AddEvent(BALLEVENT_CLOUDY, V(3, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->AddEvent(BALLEVENT_RIPPLE, V(4, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->m_Info.m_nTick = 8;
  ball->AddEvent(BALLEVENT_FINE, V(5, 0, 0), V(0, 0, 0), V(0, 1, 0));
  ball->FireEvents(7);
  // Newest first: the list is linked at its head.
  ASSERT_EQ(effects.calls.size(), 4u);
  const int variants[] = {-1, 2, 0, 1};
  const float xs[] = {4, 3, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(effects.calls[i].variant, variants[i]);
    EXPECT_EQ(effects.calls[i].position.x, xs[i]);
  }
  ball->ClearEvents();
  EXPECT_EQ(ball->m_Events.GetHead(), nullptr);
  ball->FireEvents(8);
  EXPECT_EQ(effects.calls.size(), 4u);
}

// CRC-32 of every recorded state's physics values: the same bits in every build.
std::uint32_t StatesCrc(const BallInfo& info) {
  CCrc32 crc;
  std::uint64_t value = 0xFFFFFFFFu;
  for (const BallState* s = info.m_States.First(); s; s = info.m_States.Next(s)) {
    const float f[] = {s->m_vPosition.x,   s->m_vPosition.y,  s->m_vPosition.z,  s->m_vVelocity.x,
                       s->m_vVelocity.y,   s->m_vVelocity.z,  s->m_fVisualAngle, s->m_fSinkDepth,
                       s->m_vVisualAxis.x, s->m_vVisualAxis.z};
    value = crc.Update(value, f, sizeof f);
    const std::uint16_t u[] = {s->m_usState, s->m_usBounceCount, static_cast<std::uint16_t>(s->m_nAttribute)};
    value = crc.Update(value, u, sizeof u);
  }
  return static_cast<std::uint32_t>(value ^ 0xFFFFFFFFu);
}

TEST_F(BallRecordTest, WindyDriveOverBumpsGivesTheStoredBits) {
  // Fairway with a rough strip, a sand patch and a mound on the way; cross and head wind.
  Make(BallWorld()
           .Floor(0.0f, 1)
           .Box({{90.0f, -1.0f, -30.0f}, {100.0f, 0.3f, 30.0f}}, 3)
           .Box({{150.0f, -1.0f, -30.0f}, {160.0f, 0.02f, 30.0f}}, 48)
           .Box({{200.0f, -1.0f, -10.0f}, {230.0f, 1.0f, 10.0f}}, 4));
  Hole().m_ucWindSpeed = 7;
  Hole().m_fWindDir = 2.4f;
  course->pin = V(250.0f, 0.0f, 0.0f);
  Shoot(V(0, kBallRadius, 0), V(0.95f, 0.62f, 0.02f), 0.18f, 0.3f, 0.2f);
  const BallInfo& info = ball->m_Info;
  EXPECT_GT(info.m_States.Count(), 300);
  EXPECT_GT(info.m_vStop.x, 100.0f);
  EXPECT_EQ(StatesCrc(info), 3105641542u)
      << info.m_States.Count() << " states, stop " << info.m_vStop.x << ", " << info.m_vStop.z;
}

}  // namespace
