// The real program keyed into the hole editor on the demo folder: the default course's first hole
// opened on the edit page, the main wheel turned to test play, the hole checked and the question
// answered yes; the round of that hole starts on the edited course, its ground built from the
// record, and reaches aiming with the built terrain on the picture.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"

namespace {

using namespace keyed_round;

class TestPlayFromEditor : public KeyedRound {};

// Grass of the built hole (green-led pixels) in the lower half of the picture.
int Grass(const Image& image) {
  int n = 0;
  for (int y = kTop + 240; y < kTop + 448; y += 2)
    for (int x = 0; x < 640; x += 2) {
      const std::uint32_t p = image.At(x, y);
      n += G(p) > R(p) + 20 && G(p) > B(p) + 10;
    }
  return n;
}

TEST_F(TestPlayFromEditor, TheEditedHoleIsPlayedAsARoundOnTheEditCourse) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("hole editor: editing course A hole 1\n"); }))
      << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  // Short lefts turn the main wheel from its tools to test play (a held key would repeat), each turn
  // seen in the log; then the hole is checked.
  ASSERT_TRUE(PressUntil(
      window, "Left", [&] { return Logged("hole editor: main wheel on entry 3\n"); }, 60000, 120))
      << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("hole editor: test play checked, errors 0x00\n");
  })) << Log();
  // The question opens on yes.
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("hole editor: test play requested\n"); }))
      << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 12, course 7, hole 0, 1 player(s)\n")) << Log();
  const std::size_t round = Log().find("scene 3: round of game mode 12");
  ASSERT_TRUE(WaitForLog("round: step 10\n", round, 120000)) << Log();
  Image image;
  EXPECT_TRUE(CaptureUntil([](const Image& i) { return Grass(i) > 5000; }, &image, 60000))
      << Log() << " grass " << Grass(image);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  const std::string log = Log().substr(round);
  EXPECT_EQ(log.find("course:"), std::string::npos) << log;
  EXPECT_EQ(log.find("maingame/chara/c08"), std::string::npos) << log;
}

}  // namespace
