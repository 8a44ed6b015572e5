// The console pad calls answer port 0 from the registered pad source and nothing else.
#include "qmk/console/Pad.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Calls {
  int read, mode, state, actuator, keyMode;
};
Calls g_calls;
int g_lastKeyMode;

const PadSource kFake{
    [](std::uint8_t* report) {
      ++g_calls.read;
      report[0] = 0x5A;
      return 8;
    },
    [] { return ++g_calls.mode, 7; },
    [] { return ++g_calls.state, 6; },
    [](const std::uint8_t* actuator) { return ++g_calls.actuator, int(actuator[0]); },
    [](int mode) { ++g_calls.keyMode, g_lastKeyMode = mode; },
};

class Pad : public testing::Test {
 protected:
  void SetUp() override {
    g_calls = {};
    g_lastKeyMode = -1;
  }
  void TearDown() override { PadSetSource(nullptr); }
};

TEST_F(Pad, PortZeroIsAnsweredByTheRegisteredSourceOnly) {
  const struct {
    const PadSource* source;
    int port, slot;
    int read, mode, state, actuator;  // the answers
    int calls;                        // source calls made by the four asks
  } cases[] = {
      {&kFake, 0, 0, 8, 7, 6, 1, 4},
      {&kFake, 1, 0, 0, 0, 0, 0, 0},   // other ports never reach the source
      {&kFake, 0, 1, 8, 7, 0, 1, 3},   // the state of another slot is none
      {nullptr, 0, 0, 0, 0, 0, 0, 0},  // nothing registered: port 0 is empty
  };
  for (const auto& c : cases) {
    g_calls = {};
    PadSetSource(c.source);
    std::uint8_t report[32];
    std::memset(report, 0xAB, sizeof report);
    const std::uint8_t actuator[6] = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(PadRead(c.port, c.slot, report), c.read) << c.port << c.slot;
    EXPECT_EQ(report[0], c.read ? 0x5A : 0xAB);
    EXPECT_EQ(PadInfoMode(c.port, c.slot, 1), c.mode);
    EXPECT_EQ(PadGetState(c.port, c.slot), c.state);
    EXPECT_EQ(PadSetActuator(c.port, c.slot, actuator), c.actuator);
    EXPECT_EQ(g_calls.read + g_calls.mode + g_calls.state + g_calls.actuator, c.calls);
  }
}

TEST_F(Pad, KeyModeGoesToTheRegisteredSourceAndNowhereWithoutOne) {
  SetKeyboardPadMode(4);
  EXPECT_EQ(g_calls.keyMode, 0);
  PadSetSource(&kFake);
  SetKeyboardPadMode(4);
  EXPECT_EQ(g_calls.keyMode, 1);
  EXPECT_EQ(g_lastKeyMode, 4);
  EXPECT_EQ(PadInfoMode(0, 0, 2), 0);  // only term 1 has a mode
  EXPECT_EQ(g_calls.mode, 0);
}

}  // namespace
