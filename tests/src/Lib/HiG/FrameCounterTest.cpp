/*
 * Checks how CFrameCounter::Update moves a frame value and reports the outcome in m_nState. The
 * helpers build a counter from its range, position, speed and loop count, and record value and
 * state after successive updates. The range check comes before the step, so a value can sit
 * outside the range until the next update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Lib/HiG/FrameCounter.h"

namespace {

struct Step {
  float current;
  std::uint32_t state;
};

std::vector<Step> Steps(CFrameCounter c, int updates) {
  std::vector<Step> steps;
  for (int i = 0; i < updates; ++i) {
    c.Update();
    steps.push_back({c.m_fCurrent, c.m_nState});
  }
  return steps;
}

// Reset comes first because it overwrites the position, speed and loop count; value-initialisation
// covers the delay fields, which Reset leaves alone.
CFrameCounter Counter(float start, float end, float current, float speed, int loops) {
  CFrameCounter c{};
  c.Reset();
  c.m_fStart = start;
  c.m_fEnd = end;
  c.m_fCurrent = current;
  c.m_fSpeed = speed;
  c.m_nLoop = loops;
  return c;
}

TEST(FrameCounter, ResetKeepsTheDelay) {
  CFrameCounter c{};
  c.m_fDelayEnd = 7;
  c.m_fDelay = 3;
  c.m_nState = 3;
  c.m_fSpeed = 2;
  c.Reset();
  EXPECT_EQ(c.m_nState, 0u);
  EXPECT_EQ(c.m_nLoop, -1);
  EXPECT_EQ(c.m_fSpeed, 1.0f);
  EXPECT_EQ(c.m_fCurrent, 0.0f);
  EXPECT_EQ(c.m_fDelayEnd, 7.0f);
  EXPECT_EQ(c.m_fDelay, 3.0f);
}

TEST(FrameCounter, EndlessLoopWrapsToStartPlusSpeed) {
  const auto steps = Steps(Counter(0, 10, 0, 1, -1), 12);
  // Eleven updates reach 11 still in state 0; the twelfth sees 11 > 10, returns to 0 and adds 1.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(steps[i].current, float(i + 1));
    EXPECT_EQ(steps[i].state, 0u);
  }
  EXPECT_EQ(steps[11].current, 1.0f);
  EXPECT_EQ(steps[11].state, 2u);
  EXPECT_EQ(Steps(Counter(0, 10, 11, 1, -1), 2)[1].state, 0u);  // wrapped is reported once
}

TEST(FrameCounter, NoLoopClampsAdvancesThenHolds) {
  const auto steps = Steps(Counter(0, 10, 10, 1, 0), 4);
  EXPECT_EQ(steps[0].current, 11.0f);
  EXPECT_EQ(steps[1].current, 11.0f);  // clamped to 10, advanced by the speed
  EXPECT_EQ(steps[1].state, 3u);
  EXPECT_EQ(steps[2].current, 11.0f);
  EXPECT_EQ(steps[2].state, 1u);
  EXPECT_EQ(steps[3].current, 11.0f);
  EXPECT_EQ(steps[3].state, 1u);
}

TEST(FrameCounter, CountedLoopsRunOut) {
  CFrameCounter c = Counter(0, 2, 3, 1, 1);
  c.Update();
  EXPECT_EQ(c.m_nState, 2u);
  EXPECT_EQ(c.m_nLoop, 0);
  EXPECT_EQ(c.m_fCurrent, 1.0f);
  // No loops remain, so 3 is clamped to the end 2 and stepped to 3 instead of wrapping.
  c.m_fCurrent = 3;
  c.Update();
  EXPECT_EQ(c.m_nState, 3u);
  EXPECT_EQ(c.m_fCurrent, 3.0f);
}

TEST(FrameCounter, NegativeSpeedBelowStartWrapsToEndOrClampsToStart) {
  struct Case {
    int loops;
    float current;
    std::uint32_t state;
  };
  // Wrapping gives 10 - 1 = 9; clamping gives 0 - 1 = -1.
  for (const Case& k : {Case{-1, 9.0f, 2u}, Case{0, -1.0f, 3u}}) {
    CFrameCounter c = Counter(0, 10, -0.5f, -1, k.loops);
    c.Update();
    EXPECT_EQ(c.m_fCurrent, k.current) << k.loops;
    EXPECT_EQ(c.m_nState, k.state) << k.loops;
  }
}

TEST(FrameCounter, DelayedStartCountsByTheSpeedFirst) {
  CFrameCounter c = Counter(0, 10, 0, 1, -1);
  c.m_nState = 4;
  c.m_fDelayEnd = 2;
  c.m_fDelay = 0;
  c.Update();
  EXPECT_EQ(c.m_nState, 4u);
  EXPECT_EQ(c.m_fCurrent, 0.0f);
  // The delay goes 1, then 2; reaching m_fDelayEnd clears the state and advances the frame in the
  // same update.
  c.Update();
  EXPECT_EQ(c.m_nState, 0u);
  EXPECT_EQ(c.m_fDelay, 2.0f);
  EXPECT_EQ(c.m_fCurrent, 1.0f);
}

}  // namespace
