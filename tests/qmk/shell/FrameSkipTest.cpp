#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ScratchHome.h"
#include "qmk/Gs/GsFramePacing.h"
#include "qmk/qmkApp/FrameSkip.h"

namespace {

// Frame pacing under the test clock: Sleep advances the clock instead of waiting.
class FrameSkipTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetFramePacingForTest();
    DXUtil_Timer(TIMER_RESET);
  }
  void TearDown() override { ResetFramePacingForTest(); }
  DWORD Now() const { return GetTickCount(); }
  // One frame of a fast machine: 2 ms of work, then the question, then what the drawing does.
  int Frame(bool drawnFramesStartMicroPrograms) {
    clock.AdvanceMs(2);
    int draw = FrameSkipDecide();
    if (draw) {
      FrameSkipOnDrawBegin();
      if (drawnFramesStartMicroPrograms) FrameSkipOnMicroProgramStart();
    }
    return draw;
  }
  win32::TestClock clock;
};

TEST_F(FrameSkipTest, NoSkipDrawsEveryFrameAndSleepsTheLeadMinusTheMargin) {
  GetFrameSettings().frameskip = 0;
  EXPECT_EQ(FrameSkipDecide(), 1);  // t = 0: the schedule starts now
  clock.AdvanceMs(2);
  EXPECT_EQ(FrameSkipDecide(), 1);  // 14.7 ms early: within the margin, no sleep
  EXPECT_EQ(Now(), 2u);
  clock.AdvanceMs(2);
  EXPECT_EQ(FrameSkipDecide(), 1);  // 29.3 ms early: sleeps 29.3 - 16.7 = 12 ms
  EXPECT_EQ(Now(), 16u);
  for (int i = 0; i < 57; ++i) EXPECT_EQ(Frame(true), 1);
  // Sixty frames take about a second, one frame of margin ahead.
  EXPECT_GE(Now(), 960u);
  EXPECT_LE(Now(), 1000u);
}

TEST_F(FrameSkipTest, FramewaitTenLeavesNoMargin) {
  GetFrameSettings().frameskip = 0;
  SetFrameWaitIndex(10);
  EXPECT_EQ(GetFrameWaitMargin(), 0.0f);
  EXPECT_EQ(FrameSkipDecide(), 1);
  clock.AdvanceMs(2);
  EXPECT_EQ(FrameSkipDecide(), 1);  // 14.7 ms early: sleeps 14 ms
  EXPECT_EQ(Now(), 16u);
}

TEST_F(FrameSkipTest, FrameskipOneDrawsEverySecondFrameWhileDrawnFramesStartMicroPrograms) {
  GetFrameSettings().frameskip = 1;
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(Frame(true));
  EXPECT_EQ(drawn, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
}

// The drawing path reaches the pacing only through the hooks the program installs at start-up.
TEST_F(FrameSkipTest, TheDrawingPathsSignalsPaceFramesOnceTheHooksAreInstalled) {
  const struct {
    const char* what;
    bool installed;
    std::vector<int> drawn;
  } rows[] = {
      {"installed", true, {1, 0, 1, 0, 1, 0}},
      {"not installed: the micro programs never reach the skip limit", false, {1, 1, 1, 1, 1, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ResetFramePacingForTest();
    GetFrameSettings().frameskip = 1;
    if (row.installed)
      InstallFramePacingHooks();
    else
      GsSetFramePacingHooks({});
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) {
      clock.AdvanceMs(2);
      const int draw = FrameSkipDecide();
      if (draw) {
        GsFramePacingDrawBegin();
        GsFramePacingMicroProgramStart();
      }
      drawn.push_back(draw);
    }
    EXPECT_EQ(drawn, row.drawn);
  }
  GsSetFramePacingHooks({});
}

TEST_F(FrameSkipTest, FramesWithoutMicroProgramsAreAllDrawnWhenOnTime) {
  GetFrameSettings().frameskip = 1;
  std::vector<int> drawn;
  for (int i = 0; i < 6; ++i) drawn.push_back(Frame(false));
  EXPECT_EQ(drawn, (std::vector<int>(6, 1)));
}

TEST_F(FrameSkipTest, LateFramesSkipUntilTheResetTimeThenResynchronise) {
  GetFrameSettings().frameskip = 0;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(true), 1);
  clock.AdvanceMs(60);  // late, but drawn 60 ms ago (< 1/6 s): skipped whatever the limit
  EXPECT_EQ(FrameSkipDecide(), 0);
  clock.AdvanceMs(1000);  // a long stall: draw at once and restart the schedule from now
  EXPECT_EQ(FrameSkipDecide(), 1);
  DWORD resumed = Now();
  EXPECT_EQ(Frame(true), 1);  // on time again: no catching up by skipping
  EXPECT_EQ(Frame(true), 1);
  EXPECT_LT(Now() - resumed, 40u);
}

TEST_F(FrameSkipTest, StoredSettingsAreReappliedAndTheWaitIndexStaysInTheTable) {
  FrameSettings& s = GetFrameSettings();
  s.framewait = 3;
  SetFrameWaitIndex(-1);
  EXPECT_FLOAT_EQ(GetFrameWaitMargin(), 1.0f / 90);
  SetFrameWaitIndex(12);
  EXPECT_EQ(GetFrameWaitMargin(), 0.0f);
  s.framewait = -4;
  SetFrameWaitIndex(-1);
  EXPECT_FLOAT_EQ(GetFrameWaitMargin(), 1.0f / 60);
  s.framereset = 4;
  SetFrameResetRate(0);
  EXPECT_FLOAT_EQ(GetFrameResetTime(), 0.25f);
  SetFrameResetRate(10);
  EXPECT_FLOAT_EQ(GetFrameResetTime(), 0.1f);
}

TEST(FrameOption, ReadsTheSettingsKeyAndKeepsDefaultsForMissingValues) {
  ScratchHome home;
  ResetFramePacingForTest();
  ReadFrameOption();  // no key: the initial values stay
  EXPECT_EQ(GetFrameSettings().framereset, 6);
  EXPECT_EQ(GetShadowSetting(), 1);
  for (auto [name, value] :
       {std::pair<const char*, DWORD>{"framereset", 3}, {"frameskip", 2}, {"framewait", 10}, {"shadow", 0}})
    ASSERT_TRUE(ScratchHome::WriteSetting(name, value));
  EXPECT_EQ(ReadFrameOption(), 1);
  const FrameSettings& s = GetFrameSettings();
  EXPECT_EQ(s.framereset, 3);
  EXPECT_EQ(s.frameskip, 2);
  EXPECT_EQ(s.framewait, 10);
  EXPECT_EQ(s.rendpow, 5);
  EXPECT_EQ(s.showframe, 0);
  EXPECT_EQ(GetShadowSetting(), 0);
  EXPECT_FLOAT_EQ(GetFrameResetTime(), 1.0f / 3);
  EXPECT_EQ(GetFrameWaitMargin(), 0.0f);
  ResetFramePacingForTest();
}

}  // namespace
