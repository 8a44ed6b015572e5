// The real program on the demo folder keyed as a new user plays the third tournament a fresh save
// offers, whose course is one of its own: from the tournament selection into the round, and its first
// hole played by keys to the hole-out.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"

namespace {

using namespace keyed_round;

// The tournament selection's row under the cursor: its background painted the cursor row's red
// (194, 17, 20) at the right end of the row, beyond the tournament's name; -1 while none shows it.
int TournamentRow(const Image& image) {
  for (int row = 0; row < 7; ++row) {
    int red = 0;
    for (int y = 110 + 35 * row + 6; y < 110 + 35 * row + 30; ++y)
      for (int x = 230; x < 260; ++x) {
        const std::uint32_t p = image.At(x, kTop + y);
        red += R(p) > 120 && R(p) > 2 * G(p) && R(p) > 2 * B(p);
      }
    if (red > 300) return row;
  }
  return -1;
}

class ThirdTournamentByKeys : public KeyedRound {};

TEST_F(ThirdTournamentByKeys, ItsRoundLoadsAndItsFirstHoleIsPlayedToTheHoleOut) {
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  // Single play's tournament entry, golfer 0, then the tournament selection.
  ASSERT_NO_FATAL_FAILURE(OpenTournamentSelect());
  Image image;
  ASSERT_TRUE(CursorToRow(2, 60000, TournamentRow))
      << Log() << " cursor row " << (Capture(&image) ? TournamentRow(image) : -2);
  if (Capture(&image)) Dump(image, "third_tournament_row");
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("tournament select: tournament ", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("tournament select: tournament 2 -> menu id 27\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 6, course 1, hole 0, 1 player(s)\n", from)) << Log();
  const std::size_t scene = Log().find(kRoundScene, from);
  int shots = 0;
  ASSERT_NO_FATAL_FAILURE(PlayHoleByKeys(scene, &shots));
  EXPECT_EQ(Log().find("is missing", from), std::string::npos) << Log();
  EXPECT_EQ(Log().find("cannot be played", from), std::string::npos) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
