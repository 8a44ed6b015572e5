// The tournament screen's moving pictures: the badge fades by the truncated difference over their
// frames after their wait, the sway turns at either end and rests on a locked slot, the reward
// panel turns away and back, and the reward picture hands over to the next page's.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainMenu/Main/TournamentBadge.h"

namespace {

TEST(TournamentBadge, FadesWaitThenStepByTheTruncatedDifference) {
  const struct {
    float from;
    bool in;
    int duration, start;
    float after;  // alpha once the fade has run
  } cases[] = {
      {0.0f, true, 15, 20, 255.0f},  // opening
      {255.0f, false, 6, 0, 0.0f},   // cursor moved away
      {100.5f, true, 6, 0, 254.5f},  // 154.5 truncated to 154
      {0.0f, false, 15, 20, 0.0f},   // nothing to fade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    TournamentBadgeFade f;
    f.alpha = c.from;
    f.Start(c.in, c.duration, c.start);
    for (int n = 0; n < c.start; ++n) f.Step();
    EXPECT_FLOAT_EQ(f.alpha, c.from);  // still waiting
    f.Step();
    EXPECT_NE(f.alpha == c.from, c.after != c.from);
    for (int n = 1; n < c.duration + 5; ++n) f.Step();
    EXPECT_NEAR(f.alpha, c.after, 1e-3f);
  }
}

TEST(TournamentBadge, SwayTurnsAtEitherEndAndRestsOnALockedSlot) {
  TournamentBadgeSway s;
  const struct {
    int frames;
    float angle;
  } path[] = {{1, -0.5f}, {59, -30.0f}, {1, -29.5f}, {119, 30.0f}, {1, 29.5f}};
  for (const auto& p : path) {
    for (int n = 0; n < p.frames; ++n) s.Step(true);
    EXPECT_FLOAT_EQ(s.angle, p.angle);
  }
  s.Step(false);
  EXPECT_EQ(s.angle, 0.0f);
  s.Step(true);
  EXPECT_FLOAT_EQ(s.angle, -0.5f);  // toward -30 again
}

TEST(TournamentBadge, TheRewardPanelTurnsAwayAndBackInSixteenFrames) {
  TournamentPanelFlip f;
  f.Start();
  float narrowest = 1.0f;
  for (int n = 0; n < TournamentPanelFlip::kFrames; ++n) {
    f.Step();
    narrowest = std::min(narrowest, f.WidthScale());
    if (n == 7) EXPECT_EQ(f.angle, -90.0f);
  }
  EXPECT_LT(narrowest, 1e-3f);
  EXPECT_EQ(f.angle, 0.0f);
  EXPECT_FLOAT_EQ(f.WidthScale(), 1.0f);
  f.Step();  // at rest
  EXPECT_EQ(f.angle, 0.0f);
}

TEST(TournamentBadge, TheRewardPictureTurnsAwayThenTheNextOneTurnsIn) {
  TournamentRewardFlip f;
  EXPECT_FALSE(f.Running());
  f.Start(12, 45);
  const struct {
    int frames;  // flip frames run before the look
    int shown;
    float angle;
  } path[] = {{0, 12, 0.0f},  {1, 12, 11.25f},  {7, 12, 78.75f},
              {8, 12, 90.0f}, {9, 45, -78.75f}, {15, 45, -11.25f}};
  int run = 0;
  for (const auto& p : path) {
    for (; run < p.frames; ++run) f.Step();
    SCOPED_TRACE(p.frames);
    EXPECT_TRUE(f.Running());
    EXPECT_EQ(f.Shown(), p.shown);
    EXPECT_FLOAT_EQ(f.Angle(), p.angle);
  }
  f.Step();
  EXPECT_FALSE(f.Running());
  EXPECT_FLOAT_EQ(f.Angle(), 0.0f);
  EXPECT_EQ(f.Shown(), 45);
}

}  // namespace
