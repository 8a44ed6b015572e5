// The real program in a window under an X server on the demo folder, keyed from the title into a
// stroke round of the demo course as a player would (the same keys as the round test), then while
// aiming: the menu button opens the in-play menu over the course, the settings page shows, and back
// twice closes the menu and returns the round to aiming.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "ColourLeads.h"
#include "WindowPlay.h"
#include "fixtures/CourseSelectPack.h"
#include "fixtures/GolferSelectPacks.h"
#include "fixtures/PlayMenuPack.h"

namespace {

using namespace window_play;

// Channels of a window pixel.
int R(std::uint32_t p) { return p >> 16 & 0xFF; }
int G(std::uint32_t p) { return p >> 8 & 0xFF; }
int B(std::uint32_t p) { return p & 0xFF; }

// The second page of the top menu: the yellow arrow before its title.
bool ModePage(const Image& image) {
  const std::uint32_t p = image.At(134, kTop + 80);
  return R(p) > 200 && G(p) > 180 && B(p) < 120;
}

// The top menu's cursor dot stands left of the row's entry.
bool CursorAt(const Image& image, int row) {
  for (int dy = -3; dy <= 3; ++dy)
    if (Bright(image.At(28, kTop + 132 + 32 * row + dy))) return true;
  return false;
}

// Shirt-red pixels (golfer 0's colour 0, at any light) inside the golfer preview's part of the screen,
// right of the grid and below the equipment label; the screens' own red lies outside it.
int PreviewRed(const Image& image) {
  int n = 0;
  for (int y = kTop + 124; y < kTop + 324; ++y)
    for (int x = 480; x < 640; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) > 40 && R(p) > 3 * G(p) && R(p) > 3 * B(p);
    }
  return n;
}

// The course select's steps glow: the variant box's frame, then the hole row's fill.
bool VariantGlows(const Image& image) { return Bright(image.At(64, kTop + 352)); }
bool HoleRowGlows(const Image& image) {
  const std::uint32_t p = image.At(240, kTop + 334);
  return R(p) > 200 && G(p) > 180;
}
// Dark dots of the hole count in columns [x0, x1) of its row.
int HoleDigitDots(const Image& image, int x0, int x1) {
  int n = 0;
  for (int y = kTop + 322; y < kTop + 350; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) + G(p) + B(p) < 450;
    }
  return n;
}
// A single digit where "18" stood: its second digit gone, one in the middle.
bool EighteenGone(const Image& image) {
  return HoleDigitDots(image, 176, 186) == 0 && HoleDigitDots(image, 164, 176) > 6;
}

class PlayMenuInRound : public WindowPlay {
 protected:
  bool Capture(Image* out) {
    return display_.CaptureTopWindow(out) && out->width == 640 && out->height == 480;
  }
  bool Sees(const std::function<bool(const Image&)>& check, unsigned ms) {
    Image image;
    return CaptureUntil(check, &image, ms);
  }
};

// The frame's dark top band and the mode's title picture in it.
bool FrameShown(const Image& i) {
  const std::uint32_t band = i.At(600, kTop + 8);
  return R(band) + G(band) + B(band) < 40 && Near(i, 60, 28, fixtures::kPlayMenuTitle, 0x30);
}
bool TopPageShown(const Image& i) { return FrameShown(i) && Near(i, 320, 134, fixtures::kPlayMenuSelect); }
bool SettingsShown(const Image& i) { return FrameShown(i) && Near(i, 432, 146, fixtures::kPlayMenuSystem); }

TEST_F(PlayMenuInRound, TheMenuButtonWhileAimingShowsTheMenuAndItsSettingsAndBackReturnsToAiming) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  const std::unique_ptr<ChildProcess> game = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
  ASSERT_TRUE(game && game->started());

  ASSERT_TRUE(WaitForLog("menu: id 1\n")) << Log() << game->ErrorText();
  const unsigned long window = GameWindow(display_);
  ASSERT_NE(window, 0u);
  // The title takes the confirm key once its pictures stand.
  ASSERT_TRUE(PressUntil(
      window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n")) << Log();

  // Single play: the second page slides in with the cursor on its first entry, tournament play. One
  // down to stroke play (a press the game missed is pressed again, one too many goes back up), then
  // confirm.
  Image image;
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Capture(&image) && ModePage(image); })) << Log();
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!Capture(&image)) return false;
        if (CursorAt(image, 1)) return true;
        if (CursorAt(image, 0)) Press(window, "Down", 120);
        for (int row = 2; row < 5; ++row)
          if (CursorAt(image, row)) Press(window, "Up", 120);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return false;
      },
      60000))
      << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("top menu: page 1, "); })) << Log();
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry 1 -> menu id 13\n")) << Log();

  // The golfer select: golfers 7 and 0's faces (pictures "08" and "01") in the grid, the panel's
  // board, and golfer 0 standing in the picture in its red shirt.
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  const int y0 = 150;
  const bool select = CaptureUntil(
      [&](const Image& i) {
        return Near(i, 256, y0 + 20, fixtures::SelectFaceColour(8)) &&
               Near(i, 290, y0 + 4, fixtures::SelectFaceColour(1)) &&
               Near(i, 20, 380, fixtures::kSelectBoard) && PreviewRed(i) > 1500;
      },
      &image, 60000);
  ASSERT_TRUE(select) << Log() << " red in the preview's part: " << PreviewRed(image);
  // Golfer 0, then its equipment: decided, the course select follows.
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("golfer select: mode 2, next menu id 21\n");
  })) << Log();
  ASSERT_TRUE(WaitForLog("menu: id 21\n")) << Log();

  // The course select: course 0's picture.
  ASSERT_TRUE(
      Sees([](const Image& i) { return Near(i, 60, 280, fixtures::CoursePictureColour(0), 0x30); }, 60000))
      << Log();
  // The course, its variant; right turns 18 holes into 3 (pressed again only while 18 stands); confirm.
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(VariantGlows, 3000); })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(HoleRowGlows, 3000); })) << Log();
  // The value moves once on the first frame the key is down and repeats only after 24 frames: a hold
  // shorter than that which a slow frame may miss grows a little at each try.
  unsigned hold = 120;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Sees(EighteenGone, 3000)) return true;
        Press(window, "Right", hold);
        hold = std::min(hold + 60, 360u);
        return Sees(EighteenGone, 6000);
      },
      90000))
      << Log() << " digit dots: " << (Capture(&image) ? HoleDigitDots(image, 164, 176) : -1) << ", "
      << HoleDigitDots(image, 176, 186);
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("menu: leaving for scene 3\n"); })) << Log();

  // The round: its scene and its first steps.
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n")) << Log();
  const std::string scene = "scene 3: ";
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string log = Log();
        const std::size_t at = log.find(scene);
        return at != std::string::npos && log.find("round: step 3\n", at) != std::string::npos;
      },
      90000))
      << Log();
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
  // The menu button while aiming (S is the start button of the keyboard pad, Escape in its second
  // key mode): the round pauses in its menu step, the frame and the top page over the course.
  const std::size_t aiming = Log().rfind("round: step 10\n");
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Logged("round: step 32\n", aiming)) return true;
        Press(window, "s", 120);
        if (WaitForLog("round: step 32\n", aiming, 3000)) return true;
        Press(window, "Escape", 120);
        return WaitForLog("round: step 32\n", aiming, 3000);
      },
      60000))
      << Log();
  ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
  // Down twice to the settings, confirm: the settings page inside the frame.
  Press(window, "Down", 120);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Press(window, "Down", 120);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(SettingsShown, 4000); })) << Log();
  // Back to the top page, and back once more: the menu closes with its frame and the round returns
  // to aiming.
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Sees(TopPageShown, 4000); })) << Log();
  const std::size_t menu = Log().rfind("round: step 32\n");
  ASSERT_TRUE(PressUntil(window, "m", [&] { return WaitForLog("round: step 10\n", menu, 4000); })) << Log();
  EXPECT_TRUE(game->Running()) << game->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

}  // namespace
