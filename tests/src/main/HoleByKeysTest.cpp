// The real program keyed into the demo round and its first hole played by keys to the end: each shot
// swung on the stick once aiming stands, the ball flying and coming to rest, the golfer addressing the
// next ball, until the ball drops and the hole's score card stands open on the picture; a key closes it.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"

namespace {

using namespace keyed_round;

class HoleByKeys : public KeyedRound {};

TEST_F(HoleByKeys, SwingsPlayTheFirstHoleUntilTheBallDropsAndTheScoreCardStands) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const std::size_t scene = Log().find(kRoundScene);
  int shots = 0;
  ASSERT_NO_FATAL_FAILURE(PlayHoleByKeys(scene, &shots));
  // Holed out: the board step shows the hole's score card.
  ASSERT_TRUE(WaitForLog("round: step 22\n", scene, 180000)) << Log();
  Image image;
  EXPECT_TRUE(CaptureUntil(HoleCardShown, &image, 60000))
      << Log() << " card frame pixels " << CardFrame(image) << ", white " << CardWhite(image);
  Dump(image, "hole_card");
  // A person's card stays until a key closes it; then the hole ends.
  EXPECT_FALSE(Logged("round: step 23\n", scene)) << Log();
  ASSERT_TRUE(PressUntil(
      window_, "Return", [&] { return Logged("round: step 23\n", scene); }, 60000, 120))
      << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  std::size_t at = scene;
  for (int step : {12, 13, 14, 15, 9, 10, 12, 13, 19, 20, 21, 22, 23}) {
    at = Log().find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << Log();
  }
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

}  // namespace
