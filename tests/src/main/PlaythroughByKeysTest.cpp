// The whole game as a new player meets it, full screen under an X server, played by keys only: the
// title, the top menu, stroke play, golfer 0, course 0, the first hole swung shot after shot with the
// drive seen in flight until the ball drops, its score card, the trial round's end through the logo
// back in the club house with its automatic save, and out through the quit question with status 0
// and the save data under a valid check value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "KeyedRound.h"
#include "SaveFile.h"

namespace {

using namespace keyed_round;

// The screen is the game's own size, so the full-screen window covers it at 640 x 480.
class PlaythroughByKeys : public KeyedRound {
 protected:
  PlaythroughByKeys() : KeyedRound(640, 480) {}
};

// The top menu's bars and their gold and teal lines.
bool TopMenuShown(const Image& i) {
  return Near(i, 320, 10, 0x262626, 12) && Near(i, 320, 40, 0xD9B23E) && Near(i, 320, 47, 0x6FA7A5);
}

// Pixels of the ball's far model, drawn pure green, in the middle of the view.
int FarBall(const Image& i) {
  int n = 0;
  for (int y = 40; y < 340; ++y)
    for (int x = 150; x < 490; ++x) {
      const std::uint32_t p = i.At(x, kTop + y);
      n += (p >> 8 & 0xFF) > 200 && (p >> 16 & 0xFF) < 60 && (p & 0xFF) < 60;
    }
  return n;
}

TEST_F(PlaythroughByKeys, KeysPlayTheDemoRoundFullScreenFromTheTitleToTheQuit) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT, {}, kStrokeEntry, nullptr, false));
  const std::size_t scene = Log().find(kRoundScene);
  Image image;
  // The first capture shows the full-screen window at the game's size.
  ASSERT_TRUE(CaptureUntil([](const Image&) { return true; }, &image, 20000));

  // The first drive seen in flight: the ball's far model, pure green, over the fairway.
  int shots = 0;
  bool flying = false;
  ASSERT_NO_FATAL_FAILURE(PlayHoleByKeys(scene, &shots, [&](int shot) {
    if (shot != 0) return;
    Image sky;
    flying = CaptureUntil([](const Image& i) { return FarBall(i) >= 4; }, &sky, 20000);
    Dump(sky, "playthrough_flight");
  }));
  EXPECT_TRUE(flying) << Log();
  // The hole's score card stands until a key closes it; the trial round ends after its first hole.
  ASSERT_TRUE(WaitForLog("round: step 22\n", scene, 180000)) << Log();
  EXPECT_TRUE(CaptureUntil(HoleCardShown, &image, 60000))
      << Log() << " card frame pixels " << CardFrame(image) << ", white " << CardWhite(image);
  Dump(image, "playthrough_card");
  ASSERT_TRUE(PressUntil(
      window_, "Return", [&] { return Logged("round: step 23\n", scene); }, 60000, 120))
      << Log();
  // The club house saves and opens its top menu again.
  ASSERT_TRUE(WaitForLog("scene 2: the club house\n", scene, 180000)) << Log();
  const std::size_t back = Log().find("scene 2: the club house\n", scene);
  ASSERT_TRUE(WaitForLog("top menu: ready\n", back, 120000)) << Log();
  EXPECT_TRUE(CaptureUntil(TopMenuShown, &image, 60000)) << Log();
  Dump(image, "playthrough_back");
  ASSERT_NO_FATAL_FAILURE(QuitFromTopMenu());
  ASSERT_TRUE(game_->WaitForEnd(30000)) << "the game did not end\n" << Log();
  EXPECT_EQ(game_->ExitCode(), 0) << game_->ErrorText();

  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line : {"menu: id 1\n",
                           "title: start\n",
                           "top menu: ready\n",
                           "golfer select: ready\n",
                           "menu: id 21\n",
                           "scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n",
                           "round: step 12\n",
                           "round: step 13\n",
                           "round: step 14\n",
                           "round: step 15\n",
                           "round: step 19\n",
                           "round: step 20\n",
                           "round: step 21\n",
                           "round: step 22\n",
                           "round: step 23\n",
                           "round: step 41\n",
                           "scene 1: the logo\n",
                           "scene 2: the club house\n",
                           "menu: memory card done (loaded 0, written 1)\n",
                           "top menu: ready\n",
                           "menu: id 33\n",
                           "menu: leaving for scene 9\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  for (const char* complaint : {"is missing", "is damaged", "none in this program"})
    EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;
  EXPECT_GT(shots, 0);

  // The club house saved the round's outcome under a valid check value.
  const std::string saved = home_.Read(save_file::Path(home_.root()));
  ASSERT_EQ(saved.size(), sizeof(CSaveData));
  EXPECT_TRUE(save_file::CheckValueHolds(saved));
}

}  // namespace
