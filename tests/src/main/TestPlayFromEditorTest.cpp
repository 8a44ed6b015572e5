// The real program keyed into the hole editor on the demo folder: the default course's first hole
// opened on the edit page, the main wheel turned to test play, the hole checked and the question
// answered yes; the round of that hole starts on the edited course, its ground built from the
// record, and reaches aiming with the built terrain on the picture.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"
#include "PlayMenuPictures.h"
#include "fixtures/HoleEditPacks.h"

namespace {

using namespace keyed_round;
using namespace play_menu_pictures;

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

  // The in-play menu's last entry, up from the first, asks to go back to the editor; left answers
  // yes and confirm leaves the round for the edit page of the played hole.
  ASSERT_TRUE(OpenPlayMenu()) << Log();
  ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
  ASSERT_TRUE(PlayMenuToRow(3)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(QuestionShown, 3000); })) << Log();
  ASSERT_TRUE(PressUntilShown(window, "Left", YesChosen)) << Log();
  const std::size_t asked = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("round: step 41\n", asked); })) << Log();
  ASSERT_TRUE(WaitForLog("scene 7: hole editor\n", asked)) << Log();
  const std::size_t editor = Log().find("scene 7: hole editor\n", asked);
  ASSERT_TRUE(WaitForLog("hole editor: editing course A hole 1\n", editor)) << Log();
  EXPECT_EQ(Log().find("hole select:", editor), std::string::npos) << Log();
  // The edit page's header over the hole's built ground.
  EXPECT_TRUE(Sees(
      [](const Image& i) {
        return Near(i, 20, 20, fixtures::HoleEditCardColour("25/25_015_parts_a01")) && Grass(i) > 5000;
      },
      60000))
      << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
