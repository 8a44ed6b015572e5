// The real program keyed into the demo's stroke round, its first hole played by keys to the end (the
// hole's replay stored as its card closes), the round over for the club house;
// then the top menu's replay menu plays the newest replay, and each stroke rests where it rested in
// play: the replay draws the same shot errors from the same seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "KeyedRound.h"
#include "PlayMenuPictures.h"

namespace {

using namespace keyed_round;
using namespace play_menu_pictures;

struct Rest {
  int stroke = 0;
  float x = 0, y = 0, z = 0;
};

// The rests of player 0's strokes on hole 1 logged in [from, to).
std::vector<Rest> Rests(const std::string& log, std::size_t from, std::size_t to) {
  std::vector<Rest> rests;
  const std::string prefix = "round: player 0, hole 1, stroke ";
  for (std::size_t at = log.find(prefix, from); at != std::string::npos && at < to;
       at = log.find(prefix, at + 1)) {
    Rest r;
    if (std::sscanf(log.c_str() + at + prefix.size(), "%d rests at (%f, %f, %f)", &r.stroke, &r.x, &r.y,
                    &r.z) == 4)
      rests.push_back(r);
  }
  return rests;
}

class ReplayByKeys : public KeyedRound {};

TEST_F(ReplayByKeys, TheNewestReplayPlaysEveryStrokeOfTheHoleToTheSameRest) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const unsigned long window = window_;
  const std::size_t scene = Log().find(kRoundScene);
  int shots = 0;
  ASSERT_NO_FATAL_FAILURE(PlayHoleByKeys(scene, &shots));
  // The card closed stores the hole's replay; the second hole's aiming follows.
  ASSERT_TRUE(WaitForLog("round: step 22\n", scene, 180000)) << Log();
  ASSERT_TRUE(PressUntil(
      window, "Return", [&] { return Logged("round: step 23\n", scene); }, 60000, 120))
      << Log();
  const std::size_t holeEnd = Log().find("round: step 23\n", scene);
  const std::vector<Rest> played = Rests(Log(), scene, holeEnd);
  ASSERT_EQ(static_cast<int>(played.size()), shots) << Log();

  // The demo's round ends with its hole for the club house; a round with a hole more is left from the
  // in-play menu's quit entry answered yes. The club house saves, then the top menu.
  ASSERT_TRUE(WaitUntil(
      [&] { return Logged("scene 2: the club house\n", holeEnd) || Logged("round: step 10\n", holeEnd); },
      180000))
      << Log();
  const std::size_t asked = Log().size();
  if (!Logged("scene 2: the club house\n", holeEnd)) {
    ASSERT_TRUE(OpenPlayMenu()) << Log();
    Image image;
    ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
    ASSERT_TRUE(PlayMenuToRow(3)) << Log();
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(QuestionShown, 3000); })) << Log();
    ASSERT_TRUE(PressUntilShown(window, "Left", YesChosen)) << Log();
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("scene 2: the club house\n", asked); }))
        << Log();
  }
  ASSERT_TRUE(WaitForLog("top menu: ready\n", holeEnd, 120000)) << Log();

  // The data group's replay menu: the newest replay in slot 0 of a fresh save, played.
  ASSERT_TRUE(ToDataEntry(3)) << Log();
  ASSERT_TRUE(WaitForLog("replay menu: ready, page 0, cell 0\n", holeEnd)) << Log();
  const std::size_t menu = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("replay menu: replay slot 0 -> round\n", menu);
  })) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 10, course 0, hole 0", menu)) << Log();
  const std::size_t replay = Log().find("scene 3: round of game mode 10", menu);
  ASSERT_TRUE(WaitForLog("replay menu: ready, page 0, cell 0\n", replay, 300000)) << Log();
  const std::size_t back = Log().find("replay menu: ready, page 0, cell 0\n", replay);

  const std::vector<Rest> replayed = Rests(Log(), replay, back);
  ASSERT_EQ(replayed.size(), played.size()) << Log().substr(replay);
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(replayed[i].stroke, played[i].stroke) << i;
    EXPECT_NEAR(replayed[i].x, played[i].x, 0.002f) << "stroke " << played[i].stroke;
    EXPECT_NEAR(replayed[i].y, played[i].y, 0.002f) << "stroke " << played[i].stroke;
    EXPECT_NEAR(replayed[i].z, played[i].z, 0.002f) << "stroke " << played[i].stroke;
  }
  EXPECT_EQ(Log().find("is not playable", replay), std::string::npos) << Log().substr(replay);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
