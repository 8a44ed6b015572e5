// The real program in a window under an X server on the demo folder, played by keys from the title
// into a round of two players: the top menu's multi-player page (stroke play), the player set-up
// (slot 1 a person in red, slot 2 first a person in blue, then a computer golfer), the golfer
// selection of each player in turn (the first player once into the item selection, its icon grid and
// the grade on the mastery gauge, and back; the computer golfer's strength label on the second turn), the
// course selection, and the round's scene with two players. Each key waits for the line or the picture that
// shows its screen ready.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KeyedRound.h"
#include "fixtures/GolferSelectPacks.h"
#include "fixtures/ItemEquipPack.h"

namespace {

using namespace keyed_round;

// Pixels of the box (x0, y0)-(x1, y1) of the 2D screen in a player's colour: red leading both other
// channels, or blue well over red and a little over green (the blue player's colour is half green).
int Leading(const Image& image, int channel, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = kTop + y0; y < kTop + y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = image.At(x, y);
      if (channel == 0)
        n += R(p) > 90 && R(p) > G(p) + 50 && R(p) > B(p) + 50;
      else
        n += B(p) > 90 && B(p) > R(p) + 60 && B(p) > G(p) + 20;
    }
  return n;
}

// The slots' upper boxes: slot 1 red, slot 2 blue.
bool RedAndBlueSlots(const Image& i) {
  return Leading(i, 0, 128, 200, 200, 240) > 800 && Leading(i, 2, 219, 200, 291, 240) > 800;
}
// A computer golfer's mark stands on the first line of slot 2's lower box, above where a person's
// mark for controller 0 begins; the box's fill only (x 217-274), not the light plate beside it.
bool ComputerInSlotTwo(const Image& i) { return CountIn(i, 220, 262, 272, 268, Light) > 20; }

// The item selection's grid: club set 1's icon (owned from the start) in its first cell, and the
// dark covers of items not owned in the others.
int DarkCells(const Image& i) {
  int n = 0;
  for (int y = kTop + 104; y < kTop + 190; ++y)
    for (int x = 130; x < 330; ++x) {
      const std::uint32_t p = i.At(x, y);
      n += R(p) < 100 && std::abs(R(p) - G(p)) < 10 && std::abs(R(p) - B(p)) < 10;
    }
  return n;
}
bool ItemGrid(const Image& i) {
  return Near(i, 60, 135, fixtures::ItemIconColour(1), 0x30) && DarkCells(i) > 3000;
}

// The golfer selection's strength label of a computer golfer of normal play, beside the player number.
int NormalLabel(const Image& i) {
  int n = 0;
  for (int y = 68; y < 84; ++y)
    for (int x = 304; x < 364; ++x) n += Near(i, x, y, fixtures::kNormalLabel, 0x30);
  return n;
}
bool NormalLabelShown(const Image& i) { return NormalLabel(i) > 300; }

// The mastery gauge of club set 1 (grade 2): two light segments on the dark frame, the third place bare.
int LitIn(const Image& i, int x0, int x1) {
  int n = 0;
  for (int y = 208; y < 218; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = i.At(x, kTop + y);
      n += R(p) + G(p) + B(p) > 360;
    }
  return n;
}
bool GradeTwo(const Image& i) {
  return LitIn(i, 54, 64) > 60 && LitIn(i, 70, 80) > 60 && LitIn(i, 86, 96) < 10 &&
         Near(i, 91, 213, fixtures::kItemGaugeFrame, 0x30);
}

class SetupFromMenu : public KeyedRound {};

TEST_F(SetupFromMenu, KeysSetUpAPersonAndAComputerGolferWhoChooseGolfersInTurnBeforeTheRound) {
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  // The multi-player group is the top menu's second row; its page opens on stroke play.
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(1, 0));
  Image image;
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 1, entry 0 -> menu id 35\n")) << Log();

  // The player set-up: two persons in red and blue, then slot 2 becomes a computer golfer.
  ASSERT_TRUE(WaitForLog("player set-up: ready\n")) << Log();
  ASSERT_TRUE(CaptureUntil(RedAndBlueSlots, &image, 60000))
      << Log() << " red " << Leading(image, 0, 128, 200, 200, 240) << " blue "
      << Leading(image, 2, 219, 200, 291, 240);
  EXPECT_FALSE(ComputerInSlotTwo(image));
  ASSERT_TRUE(PressUntil(
      window, "Right", [&] { return Logged("player set-up: cursor on slot 2\n"); }, 60000, 120))
      << Log();
  ASSERT_TRUE(PressUntil(
      window, "Down", [&] { return Logged("player set-up: slot 2, setting 0, controller -1\n"); }, 60000,
      120))
      << Log();
  const bool computer = CaptureUntil(ComputerInSlotTwo, &image, 30000);
  Dump(image, "setup-computer");
  ASSERT_TRUE(computer) << Log() << " computer mark " << CountIn(image, 220, 262, 272, 268, Light);
  EXPECT_TRUE(RedAndBlueSlots(image));
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("player set-up: 2 players -> menu id 14\n");
  })) << Log();

  // The golfer selection: each player chooses the golfer under the cursor and keeps its equipment.
  ASSERT_TRUE(WaitForLog("menu: id 14\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n", Log().find("menu: id 14\n"))) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("multi golfer select: player 1 chose golfer ");
  })) << Log();
  // Once into the item selection of the club set (the triangle key, U) and back with the item kept.
  ASSERT_TRUE(PressUntil(window, "u", [&] {
    return Logged("multi golfer select: player 1, mode 1, next menu id 17\n");
  })) << Log();
  ASSERT_TRUE(WaitForLog("item select: ready, slot 0\n")) << Log();
  const bool gridSeen = CaptureUntil(ItemGrid, &image, 30000);
  Dump(image, "setup-item-select");
  ASSERT_TRUE(gridSeen) << Log() << " dark " << DarkCells(image);
  ASSERT_TRUE(CaptureUntil(GradeTwo, &image, 30000)) << Log() << " lit " << LitIn(image, 54, 64) << " "
                                                     << LitIn(image, 70, 80) << " " << LitIn(image, 86, 96);
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("item select: slot 0 holds item "); })) << Log();
  const std::size_t back = Log().find("item select: slot 0 holds item ");
  ASSERT_TRUE(WaitForLog("menu: id 14\n", back)) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n", back)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("multi golfer select: player 2's turn\n"); }))
      << Log();
  // The second player is the computer golfer: its strength label shows.
  const bool labelSeen = CaptureUntil(NormalLabelShown, &image, 30000);
  Dump(image, "setup-golfer-select-computer");
  ASSERT_TRUE(labelSeen) << Log() << " label " << NormalLabel(image);
  for (const char* line : {"multi golfer select: player 2 chose golfer ",
                           "multi golfer select: player 2, mode 2, next menu id 21\n"})
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged(line); })) << line << Log();
  ASSERT_TRUE(WaitForLog("menu: id 21\n", Log().find("menu: id 14\n"))) << Log();

  // The course select as in the one-player round: course 0, its variant, 3 holes.
  ASSERT_NO_FATAL_FAILURE(ChooseDemoCourse());
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 0, course 0, hole 0, 2 player(s)\n")) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();

  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line :
       {"menu: id 35\n", "player set-up: ready\n", "menu: id 14\n", "menu: id 17\n", "menu: id 14\n",
        "menu: id 21\n", "scene 3: round of game mode 0, course 0, hole 0, 2 player(s)\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

}  // namespace
