#include <gtest/gtest.h>

#include <string>

#include "DebugCapture.h"
#include "GameSystem/FrameHandshake.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/VBlankService.h"

namespace {

// Whether the vertical blank keeps the picture shown, over every combination of the flags.
TEST(FrameHandshake, HoldOrFlipTruthTable) {
  struct Case {
    std::uint32_t since;
    std::uint8_t inWait, finished, flipAlways, busy;
    bool hold;
  } const cases[] = {
      {0, 0, 0, 0, 0, false},                         // on time
      {1, 0, 0, 0, 0, false}, {2, 0, 0, 0, 0, true},  // late and not waiting
      {5, 1, 0, 0, 0, true},                          // waiting, drawing not finished
      {5, 0, 1, 0, 0, true},                          // finished, not waiting
      {2, 1, 1, 0, 0, false},                         // waiting with the drawing finished
      {2, 0, 0, 1, 0, false},                         // flip always
      {2, 0, 0, 0, 1, false},                         // busy
      {9, 1, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.since << int(c.inWait) << int(c.finished) << int(c.flipAlways)
                                    << int(c.busy));
    ResetFrameHandshake();
    g_nVBlanksSinceVWait = c.since;
    g_bInVWait = c.inWait;
    g_bDrawFinished = c.finished;
    g_bFlipAlways = c.flipAlways;
    g_bBusy = c.busy;
    EXPECT_EQ(VBlankHoldsPicture(), c.hold);
  }
  ResetFrameHandshake();
}

// While the service is off the handler counts vertical blanks; after 120 it says so (with the
// wait flag) and switches the service on again.
TEST(FrameHandshake, ServiceOffIsSwitchedOnAgainAfter120VerticalBlanks) {
  ResetFrameHandshake();
  g_bInVWait = 0;
  SetVBlankServiceEnabled(0);
  std::string out = CaptureDebug([] {
    for (int i = 0; i < 120; ++i) VBlankStartHandler(2);
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(IsVBlankServiceEnabled(), 0);
  EXPECT_EQ(g_nServiceOffCount, 120);
  EXPECT_EQ(g_nVBlankCount, 120);
  EXPECT_EQ(g_bVBlank, 1);
  out = CaptureDebug([] { VBlankStartHandler(2); });
  EXPECT_EQ(out, "VBlankStartHandler() AppEnd[0] 2sec time out.\n");
  EXPECT_EQ(IsVBlankServiceEnabled(), 1);
  // With the service on (and the game thread not waiting) the count starts over.
  VBlankStartHandler(2);
  EXPECT_EQ(g_nServiceOffCount, 0);
  ResetFrameHandshake();
}

TEST(FrameHandshake, DrawFinishedOnlyForCauseZero) {
  ResetFrameHandshake();
  g_bDrawFinished = 0;
  ConsoleGsPrivRegisters().CSR = 0x100;
  EXPECT_EQ(DrawFinishedHandler(1), 0);
  EXPECT_EQ(g_bDrawFinished, 0);
  EXPECT_EQ(ConsoleGsPrivRegisters().CSR, 0x100u);
  EXPECT_EQ(DrawFinishedHandler(0), 0);
  EXPECT_EQ(g_bDrawFinished, 1);
  EXPECT_EQ(ConsoleGsPrivRegisters().CSR, 0x102u);
  SetDrawFinishedFlag(0);
  EXPECT_EQ(g_bDrawFinished, 0);
  ResetFrameHandshake();
}

}  // namespace
