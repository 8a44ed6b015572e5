// The real program in a window under an X server on the demo folder, keyed from the club house into
// training on the demo course's first hole: the in-play menu's equipment page turns the club set
// before the first shot, which the round goes on to; after it the training menu stands with its
// frame and rows, and "もう一度" puts the ball back and sets the shot up again; from aiming, select
// opens the hole settings on their option page with the wind arrow, which turns with the direction.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "ColourLeads.h"
#include "Game/GameData/MasterData.h"
#include "KeyedRound.h"
#include "PlayMenuPictures.h"
#include "fixtures/InpanePictures.h"

namespace {

using namespace keyed_round;

class TrainingFromClubHouse : public KeyedRound {};

// The training menu's frame of four rows: its left band.
bool TrainingMenuShown(const Image& i) { return Near(i, 265, 220, fixtures::kInpaneTrainingFrame4, 0x30); }

// The training menu's row lit red (read inside the frame's band, left of the centred labels), -1
// while the menu is not shown.
int TrainingRow(const Image& i) {
  if (!TrainingMenuShown(i)) return -1;
  for (int row = 0; row < 4; ++row)
    if (support::ChannelLeads(i.At(274, kTop + 161 + 28 * row + 14), 0, 40)) return row;
  return -1;
}

// The hole settings' option page: its title picture over its panel.
bool OptionPageShown(const Image& i) {
  return Near(i, 130, 126, 0x3060A0, 0x30) && Near(i, 250, 260, fixtures::kInpaneHoleSettingPanel, 0x30);
}

// The wind arrow's yellow, in the light of the hole, beside the wind label at the top right.
int ArrowPixels(const Image& i) {
  int n = 0;
  for (int y = kTop + 20; y < kTop + 140; ++y)
    for (int x = 500; x < 640; ++x) {
      const std::uint32_t p = i.At(x, y);
      n += R(p) > 100 && G(p) > 100 && B(p) < 80 && R(p) > B(p) + 60 && std::abs(R(p) - G(p)) < 40;
    }
  return n;
}

// Pixels that differ clearly between two pictures.
int Changed(const Image& a, const Image& b) {
  int n = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) {
    const std::uint32_t p = a.pixels[k], q = b.pixels[k];
    n += std::abs(R(p) - R(q)) + std::abs(G(p) - G(q)) + std::abs(B(p) - B(q)) > 90;
  }
  return n;
}

TEST_F(TrainingFromClubHouse, TheShotAgainPutsTheBallBackAndTheHoleSettingsShowTheirWindArrow) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT, {}, kTrainingEntry));
  const unsigned long window = window_;
  const std::size_t round = Log().find(kRoundScene);
  ASSERT_TRUE(WaitForLog("round: step 10\n", round, 180000)) << Log();
  // The aiming view from the tee once the round has settled into it.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  Image tee;
  ASSERT_TRUE(Capture(&tee));

  // The menu while aiming, its second entry: the equipment page, where right turns the club set (a
  // fresh save owns sets 1 and 2) and its icon with it; back twice closes the menu, and the round goes
  // on to the shot with the new set.
  const auto icon = [](int item) { return fixtures::PlayMenuItemIconColour(MasterData::GetItemCode(item)); };
  ASSERT_NE(icon(1), icon(2));
  ASSERT_TRUE(OpenPlayMenu()) << Log();
  const std::size_t paused = Log().rfind("round: step 32\n");
  ASSERT_TRUE(Sees(play_menu_pictures::TopPageShown, 20000)) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Press(window, "Down");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(play_menu_pictures::EquipmentShown, 3000); }))
      << Log();
  ASSERT_TRUE(Sees([&](const Image& i) { return Near(i, 112, 320, icon(1), 0x18); }, 5000)) << Log();
  ASSERT_TRUE(PressUntilShown(
      window, "Right", [&](const Image& i) { return Near(i, 112, 320, icon(2), 0x18); }, 1))
      << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Sees(play_menu_pictures::TopPageShown, 3000); })) << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return WaitForLog("round: step 10\n", paused, 4000); })) << Log();

  // The first shot; once the ball rests, the training menu with its first row lit.
  ASSERT_TRUE(SwingUntilTaken(round)) << Log();
  const std::size_t swung = Log().rfind("round: step 12\n");
  ASSERT_TRUE(WaitForLog("round: step 18\n", swung, 180000)) << Log();
  Image menu;
  ASSERT_TRUE(CaptureUntil([](const Image& i) { return TrainingRow(i) == 0; }, &menu, 30000)) << Log();
  EXPECT_GT(Changed(tee, menu), 640 * 480 / 10) << "the view followed the ball";
  // Down to "もう一度", seen lit before it is confirmed: the ball goes back (the shot again, not the
  // next one: step 9, not 15) and the shot is set up again.
  ASSERT_TRUE(CursorToRow(1, 60000, TrainingRow)) << Log();
  const std::size_t chosen = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("round: step ", chosen); })) << Log();
  ASSERT_TRUE(WaitForLog("round: step 9\n", chosen)) << Log();
  EXPECT_EQ(Log().find("round: step 15\n", chosen), std::string::npos) << Log();
  ASSERT_TRUE(WaitForLog("round: step 10\n", chosen, 60000)) << Log();

  // Select while aiming opens the hole settings on their option page, the cursor on the wind's
  // direction; with a wind the arrow shows (a calm: down to the strength, right raises it, up again).
  const std::size_t aiming = Log().rfind("round: step 10\n");
  ASSERT_TRUE(PressUntil(window, "space", [&] { return Logged("round: step 33\n", aiming); })) << Log();
  ASSERT_TRUE(Sees(OptionPageShown, 30000)) << Log();
  const auto shown = [](const Image& i) { return ArrowPixels(i) > 30; };
  const auto across = [](const Image& i) { return ArrowPixels(i) > 400; };
  if (!Sees(shown, 10000)) {
    Press(window, "Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(PressUntilShown(window, "Right", shown)) << Log();
    Press(window, "Up");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  // The flat arrow seen edge on is a sliver: the direction held three seconds turns by about a
  // right angle (its step grows while held), across the view.
  for (int turn = 0; turn < 3 && !Sees(across, 3000); ++turn) Press(window, "Right", 3000);
  Image settings;
  CaptureUntil([](const Image&) { return true; }, &settings);
  Dump(settings, "hole_settings");
  EXPECT_TRUE(Sees(across, 3000)) << Log() << " arrow pixels " << ArrowPixels(settings);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
