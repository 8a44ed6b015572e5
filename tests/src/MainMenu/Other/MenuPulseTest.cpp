// The screens' pulsing highlight: the bar climbs by its step, holds at the peak for the turn, falls to
// 0 and climbs again; leaving, it fades linearly from wherever it stood.
#include <gtest/gtest.h>

#include "MainMenu/Other/MenuPulse.h"

namespace {

TEST(MenuPulse, ClimbsToThePeakTurnsAndClimbsAgainFromZero) {
  struct Case {
    float step, peak;
    int framesToPeak;
  };
  // The option, record and selection bars, and the player set-up boxes.
  for (const Case& c : {Case{4.15f, 166.0f, 40}, Case{1.6f, 96.0f, 60}}) {
    MenuPulse p;
    int up = 0;
    while (p.value < c.peak && up < 1000) p.Step(c.step, c.peak), ++up;
    EXPECT_EQ(p.value, c.peak);  // held exactly at the peak for the turn
    EXPECT_GE(up, c.framesToPeak);
    EXPECT_LE(up, c.framesToPeak + 1);
    EXPECT_LT(p.Step(c.step, c.peak), c.peak);  // falling now
    int down = 1;
    while (p.value > 0.0f && down < 1000) p.Step(c.step, c.peak), ++down;
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_NEAR(down, up, 1);
    EXPECT_GT(p.Step(c.step, c.peak), 0.0f);  // rising again
  }
}

TEST(MenuPulse, FadesFromWhereItStoodToZeroOverItsFrames) {
  MenuPulse p;
  for (int f = 0; f < 25; ++f) p.Step(1.6f, 96.0f);
  const float from = p.value;
  p.BeginFade(10);
  for (int f = 1; f <= 10; ++f) EXPECT_FLOAT_EQ(p.StepFade(), from * float(10 - f) / 10.0f) << "frame " << f;
  EXPECT_EQ(p.StepFade(), 0.0f);
  p.Reset();
  EXPECT_EQ(p.StepFade(), 0.0f);  // no fade begun: nothing shows
}

}  // namespace
