#include "Lib/Utillty/PadManager.h"

#include <memory>

#include "InputFixture.h"

namespace {

struct PadManager : InputFixture {
  std::unique_ptr<CPadManager> manager = std::make_unique<CPadManager>();
  CPad& pad() { return manager->pads[0]; }
  void Frame() { manager->Update(16.0f); }
  // A game pad with a constant force, set up through the probing frames; returns its handle.
  int ReadyGamePad() {
    const int dev = StartWithGamePad(true);
    manager->OpenAll();
    Frame();
    Frame();
    EXPECT_TRUE(pad().IsReady());
    return dev;
  }
};

TEST_F(PadManager, KeyboardPlayerIsReadyInTwoFramesAndGetsStickValues) {
  manager->OpenAll();
  EXPECT_FALSE(pad().IsConnected());
  Frame();
  EXPECT_EQ(pad().state, 32);
  Frame();
  EXPECT_TRUE(pad().IsReady());
  EXPECT_EQ(manager->pads[4].state, 0);  // port 1 is empty
  Key('D', true);
  Frame();
  EXPECT_FLOAT_EQ(pad().analog[2], (191 - 128) / 128.0f);
  EXPECT_EQ(pad().sticks[2][1], 0);  // above 0.4: the positive direction is down
  EXPECT_EQ(pad().sticks[2][0], -2);
}

TEST_F(PadManager, ButtonCountersCountHeldAndReleasedFrames) {
  manager->OpenAll();
  Frame();
  Frame();
  Key('K', true);  // circle
  const int held[] = {0, 1, 2};
  for (int expected : held) {
    Frame();
    EXPECT_EQ(pad().buttons[PAD_CIRCLE], expected);
  }
  EXPECT_FLOAT_EQ(pad().analog[4 + 5], 1.0f);  // circle's pressure
  Key('K', false);
  for (int expected : {-1, -2, -3}) {
    Frame();
    EXPECT_EQ(pad().buttons[PAD_CIRCLE], expected);
  }
  EXPECT_EQ(pad().buttons[PAD_CROSS], -7);  // -1 at reset, then six frames up
}

TEST_F(PadManager, GamePadProbesThroughThirtyFiveWithOneAlignmentAttempt) {
  StartWithGamePad(true);
  manager->OpenAll();
  Frame();
  EXPECT_EQ(pad().state, 35);
  Frame();
  EXPECT_EQ(pad().state, 64);
  EXPECT_EQ(pad().actuator[0], 0);
  EXPECT_EQ(pad().actuator[1], 1);
  Frame();
  EXPECT_EQ(pad().lastMode, 0x73);

  // Holding Shift changes nothing of the mode id (both reports are 0x73): the pad stays ready.
  Key(0x10, true);
  Frame();
  EXPECT_TRUE(pad().IsReady());
}

TEST_F(PadManager, VibrationRequestsMixAndFade) {
  int dev = ReadyGamePad();
  clock.AdvanceMs(500);

  ASSERT_NE(pad().RequestVibration(1000.0f, 40, 0), nullptr);
  Frame();
  EXPECT_EQ(pad().actuator[0], 0);  // 40 alone is not above 70
  ASSERT_NE(pad().RequestVibration(1000.0f, 40, 0), nullptr);
  Frame();
  EXPECT_EQ(pad().actuator[0], 1);  // 39 + 40
  ASSERT_NE(pad().RequestVibration(100.0f, 200, 0x10), nullptr);
  ASSERT_NE(pad().RequestVibration(100.0f, 100, 0x10), nullptr);
  EXPECT_EQ(pad().RequestVibration(100.0f, 1, 0), nullptr);  // four already run
  clock.AdvanceMs(200);
  Frame();
  EXPECT_EQ(pad().actuator[1], 255);  // 300 clamped
  // The large requests end after 100 ms.
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(pad().actuator[1], 0);
  EXPECT_EQ(pad().actuator[0], 0);  // the two small requests have faded to 70 or less
  // The small motor alone, then both; the stop within 0.1 s is sent at once all the same.
  EXPECT_EQ(script.Forces(dev), (std::vector<LONG>{3342, 10000, 0}));
  EXPECT_EQ(pad().vibration.active.GetCount(), 2);
}

TEST_F(PadManager, RequestWithoutDurationAddsNothing) {
  ReadyGamePad();
  ASSERT_NE(pad().RequestVibration(0.0f, 255, 0x10), nullptr);
  Frame();
  EXPECT_EQ(pad().actuator[1], 0);
  EXPECT_EQ(pad().vibration.active.GetCount(), 0);
}

// The round holds the motors still outside aiming: a request made meanwhile runs out unfelt, and one
// still running when the switch comes back on is felt for what is left of it.
TEST_F(PadManager, SwitchedOffVibrationHoldsTheMotorsStillWhileRequestsRunOut) {
  const int dev = ReadyGamePad();
  clock.AdvanceMs(500);
  SetPadVibration(0);
  ASSERT_NE(pad().RequestVibration(100.0f, 255, 0x10), nullptr);
  ASSERT_NE(pad().RequestVibration(1000.0f, 200, 0x10), nullptr);
  Frame();
  EXPECT_EQ(pad().actuator[1], 0);
  for (int i = 0; i < 7; ++i) Frame();  // 128 ms: the short request has run out
  EXPECT_EQ(pad().vibration.active.GetCount(), 1);
  SetPadVibration(1);
  clock.AdvanceMs(200);
  Frame();
  // 200 x (1000 - 128) / 1000: the long request's remainder only.
  EXPECT_EQ(pad().actuator[1], 174);
  EXPECT_EQ(script.Forces(dev), (std::vector<LONG>{MulDiv(10000, 174, 383)}));
}

}  // namespace
