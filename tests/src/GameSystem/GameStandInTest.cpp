#include <gtest/gtest.h>

#include <string>

#include "DebugCapture.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/VBlankService.h"
#include "GameSystem/StandIn/GameSystemStandIn.h"

namespace {

// While the service is switched off the handler counts vertical blanks; after 120 it says so and
// switches the service on again.
TEST(GameStandIn, VBlankServiceOffTimesOutAfter120Blanks) {
  ConsoleIntcReset();
  CGameSystem system;
  g_pGameSystem = &system;
  ConsoleIntcAddHandler(2, VBlankStartHandler);
  ConsoleIntcEnable(2);
  SetVBlankServiceEnabled(0);
  std::string out = CaptureDebug([] {
    for (int i = 0; i < 119; ++i) ConsoleIntcRaise(2);
  });
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(IsVBlankServiceEnabled(), 0);
  out = CaptureDebug([] { ConsoleIntcRaise(2); });
  EXPECT_EQ(out, "VBlankStartHandler() AppEnd[0] 2sec time out.\n");
  EXPECT_EQ(IsVBlankServiceEnabled(), 1);
  g_pGameSystem = nullptr;
  ConsoleIntcReset();
}

TEST(GameStandIn, DrawFinishedOnlyForCauseZero) {
  g_uGsStatus = 0;
  EXPECT_EQ(DrawFinishedHandler(1), 0);
  EXPECT_EQ(g_uGsStatus, 0u);
  EXPECT_EQ(DrawFinishedHandler(0), 0);
  EXPECT_EQ(g_uGsStatus, 2u);
}

}  // namespace
