// The real program on the demo folder keyed as a new user who has made a golfer of its own plays the
// third tournament a fresh save offers, whose course is one of its own: from the tournament selection
// the golfer's first tournament tells the story's episode of that tournament (23, where the first two
// tell 22), read off its page, and goes on into the round, whose first hole is played by keys to the
// hole-out.
#include <gtest/gtest.h>

#include <string>

#include "Game/GameData/MasterData.h"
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

TEST_F(ThirdTournamentByKeys, APlayerMadeGolferIsToldItsEpisodeThenItsFirstHoleIsPlayedToTheHoleOut) {
  ASSERT_NO_FATAL_FAILURE(WriteSaveWithOwnGolfer("WALTER"));

  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  // Single play's tournament entry, the player-made golfer, then the tournament selection.
  ASSERT_NO_FATAL_FAILURE(OpenTournamentSelect(true));
  Image image;
  ASSERT_TRUE(CursorToRow(2, 60000, TournamentRow))
      << Log() << " cursor row " << (Capture(&image) ? TournamentRow(image) : -2);
  if (Capture(&image)) Dump(image, "third_tournament_row");
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("tournament select: tournament ", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("tournament select: tournament 2 -> menu id 27\n", from)) << Log();

  // The third tournament's own episode: its page greets the golfer and names the third tournament.
  ASSERT_TRUE(WaitForLog("scene 4: story episode 23, result 0\n", from)) << Log();
  const std::size_t story = Log().find("scene 4: story episode 23", from);
  using screen_text::Holds;
  std::string page;
  const bool told = CaptureUntil(
      [&](const Image& i) {
        page = ReadText(i, {100, 312, 640, 370}, screen_text::Letters::kLight, "third-story-page");
        return Holds(page, "Welcome, WALTER.") && Holds(page, "Your third tournament awaits.");
      },
      &image, 60000);
  Dump(image, "third-story-page");
  EXPECT_TRUE(told) << win32::Cp932ToUtf8(page) << "\n" << Log();
  // Read on to its end; the tournament's round follows.
  ASSERT_TRUE(PressUntil(
      window_, "Return", [&] { return Logged("scene 4: episode 23 ends", story); }, 90000))
      << Log();
  ASSERT_TRUE(WaitForLog("scene 4: episode 23 ends, next scene 3\n", story)) << Log();
  EXPECT_EQ(Log().find("scenario: ", story), std::string::npos) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 6, course 1, hole 0, 1 player(s)\n", story)) << Log();
  const std::size_t scene = Log().find(kRoundScene, story);
  // The round is the third tournament with its own field.
  const std::string field =
      "round: tournament 2, field of " + std::to_string(MasterData::GetTournamentFieldSize(2)) + ":";
  EXPECT_TRUE(WaitForLog(field, scene)) << field << "\n" << Log();
  int shots = 0;
  ASSERT_NO_FATAL_FAILURE(PlayHoleByKeys(scene, &shots));
  EXPECT_EQ(Log().find("is missing", from), std::string::npos) << Log();
  EXPECT_EQ(Log().find("cannot be played", from), std::string::npos) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
