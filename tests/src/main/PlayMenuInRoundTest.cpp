// The real program in a window under an X server on the demo folder, keyed from the title into a
// stroke round of the demo course as a player would (the same keys as the round test), then while
// aiming: the menu button opens the in-play menu over the course, and back closes the menu and
// returns the round to aiming.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "ColourLeads.h"
#include "KeyedRound.h"
#include "fixtures/PlayMenuPack.h"

namespace {

using namespace keyed_round;

class PlayMenuInRound : public KeyedRound {};

// The frame's dark top band and the mode's title picture in it.
bool FrameShown(const Image& i) {
  const std::uint32_t band = i.At(600, kTop + 8);
  return R(band) + G(band) + B(band) < 40 && Near(i, 60, 28, fixtures::kPlayMenuTitle, 0x30);
}
bool TopPageShown(const Image& i) { return FrameShown(i) && Near(i, 320, 134, fixtures::kPlayMenuSelect); }

TEST_F(PlayMenuInRound, TheMenuButtonWhileAimingShowsTheMenuAndBackReturnsToAiming) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const unsigned long window = window_;
  const std::string scene = kRoundScene;
  Image image;
  // Once the fly-over has handed over to aiming, the hole after its fade-in: its sky over its ground.
  ASSERT_TRUE(WaitForLog("round: step 10\n", Log().find(scene), 180000)) << Log();
  const bool hole = CaptureUntil(
      [](const Image& i) {
        int sky = 0, ground = 0;
        for (int x = 0; x < 640; x += 4) {
          for (int y = 0; y < 160; y += 4) sky += support::ChannelLeads(i.At(x, y) & 0xFFFFFF, 2, 30);
          for (int y = 340; y < 480; y += 4) ground += support::ChannelLeads(i.At(x, y) & 0xFFFFFF, 1, 30);
        }
        return sky > 160 * 40 / 2 && ground > 160 * 35 / 2;
      },
      &image, 60000);
  EXPECT_TRUE(hole) << Log();
  // The menu button while aiming (S is the start button of the keyboard pad, Escape in its second
  // key mode): the round pauses in its menu step, the frame and the top page over the course.
  const std::size_t aiming = Log().rfind("round: step 10\n");
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Logged("round: step 32\n", aiming)) return true;
        Press(window, "s", 120);
        if (WaitForLog("round: step 32\n", aiming, 3000)) return true;
        Press(window, "Escape", 120);
        return WaitForLog("round: step 32\n", aiming, 3000);
      },
      60000))
      << Log();
  ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
  // Back: the menu closes with its frame and the round returns to aiming.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::size_t menu = Log().rfind("round: step 32\n");
  ASSERT_TRUE(PressUntil(window, "m", [&] { return WaitForLog("round: step 10\n", menu, 4000); })) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

}  // namespace
