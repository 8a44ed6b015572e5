// The real program in a window under an X server on the demo folder, played by keys from the title
// into a round: the top menu (single, then stroke play), the golfer select (the grid, the panel and
// golfer 0 standing in the picture; golfer and equipment confirmed), the course select (course 0's
// picture; the course, its variant and three holes confirmed), then the round's scene, its steps to
// aiming, the hole on the picture, and a swing keyed on the stick that sends the ball away.
// Each key waits for the line or the picture that shows its screen ready; a key the game missed under
// load is pressed again only where the test sees that nothing happened.
#include <gtest/gtest.h>

#include <string>

#include "ColourLeads.h"
#include "KeyedRound.h"

namespace {

using namespace keyed_round;

class RoundFromMenu : public KeyedRound {};

TEST_F(RoundFromMenu, KeysLeadFromTheTitleThroughTheSelectsIntoAStrokeRoundOfThreeHoles) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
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
  // A swing on stick 0 that sends the ball away.
  ASSERT_TRUE(SwingUntilTaken(Log().find(scene))) << Log();
  ASSERT_TRUE(WaitForLog("round: step 14\n", Log().find(scene), 60000)) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();

  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line : {"menu: id 1\n",
                           "title: start\n",
                           "menu: id 2\n",
                           "top menu: ready\n",
                           "top menu: page 1, group 0, entry 1 -> menu id 13\n",
                           "menu: id 13\n",
                           "golfer select: ready\n",
                           "golfer select: mode 2, next menu id 21\n",
                           "menu: id 21\n",
                           "course select: course 0, variant 0, 3 holes from 0; menu id 27\n",
                           "menu: leaving for scene 3\n",
                           "scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n",
                           "round: step 0\n",
                           "round: step 3\n",
                           "round: step 6\n",
                           "round: step 7\n",
                           "round: step 10\n",
                           "round: step 12\n",
                           "round: step 13\n",
                           "round: step 14\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

}  // namespace
