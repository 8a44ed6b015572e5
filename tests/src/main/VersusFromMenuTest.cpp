// The real program in a window under an X server on the demo folder, played by keys from the title
// into a survival match: the top menu (single, then survival), the golfer select (golfer 0 confirmed),
// then the versus introduction on the window's pictures (golfer 0 sliding in on the left, the "VS"
// emblem in the middle, both golfers, the white-out) and the round after it.
// Each key waits for the line or the picture that shows its screen ready; a key the game missed under
// load is pressed again only where the test sees that nothing happened.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "KeyedRound.h"

namespace {

using namespace keyed_round;

class VersusFromMenu : public KeyedRound {};

// Shirt pixels of a half of the screen's lower part, every fourth pixel: the red of colour 0 or the
// blue of colour 1 (the opponent's), at any light; the background's browns are neither.
int Shirt(const Image& image, int x0, int x1) {
  int n = 0;
  for (int y = kTop + 300; y < kTop + 440; y += 4)
    for (int x = x0; x < x1; x += 4) {
      const std::uint32_t p = image.At(x, y);
      n += (R(p) > 40 && R(p) > 3 * G(p) && R(p) > 3 * B(p)) ||
           (B(p) > 60 && B(p) > 2 * R(p) && B(p) > G(p) + 20);
    }
  return n;
}

// Emblem-blue pixels in the middle of the screen.
int EmblemBlue(const Image& image) {
  int n = 0;
  for (int y = kTop + 214; y < kTop + 234; y += 2)
    for (int x = 280; x < 360; x += 2) {
      const std::uint32_t p = image.At(x, y);
      n += B(p) > 100 && B(p) > 2 * R(p) && B(p) > G(p) + 40;
    }
  return n;
}

int BrightShare(const Image& image) {
  int n = 0;
  for (int y = kTop; y < kTop + 448; y += 8)
    for (int x = 0; x < 640; x += 8) n += Bright(image.At(x, y));
  return n;
}

TEST_F(VersusFromMenu, SurvivalLeadsThroughTheVersusIntroductionIntoTheRound) {
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  // Single play, then down to survival (the fourth entry).
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 3));
  Image image;
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry 3 -> menu id 13\n")) << Log();

  // The golfer select with golfer 0 standing in the picture; confirmed, the versus introduction follows.
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  ASSERT_TRUE(Sees([](const Image& i) { return PreviewRed(i) > 1500; }, 60000)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("golfer select: mode 2, next menu id 31\n");
  })) << Log();
  ASSERT_TRUE(WaitForLog("scene 6: versus introduction\n")) << Log();

  // Golfer 0 in on the left while the right half is still empty; the emblem; both golfers (the opponent
  // in its own colour); the white-out.
  const bool first = CaptureUntil(
      [](const Image& i) { return Shirt(i, 0, 320) > 300 && Shirt(i, 320, 640) < 20; }, &image, 60000);
  EXPECT_TRUE(first) << Log() << " left " << Shirt(image, 0, 320) << " right " << Shirt(image, 320, 640);
  EXPECT_TRUE(Sees([](const Image& i) { return EmblemBlue(i) > 50; }, 60000)) << Log();
  const bool both = CaptureUntil(
      [](const Image& i) { return Shirt(i, 0, 320) > 300 && Shirt(i, 320, 640) > 300; }, &image, 60000);
  EXPECT_TRUE(both) << Log() << " left " << Shirt(image, 0, 320) << " right " << Shirt(image, 320, 640);
  const bool white =
      CaptureUntil([](const Image& i) { return BrightShare(i) > 80 * 56 * 8 / 10; }, &image, 60000);
  EXPECT_TRUE(white) << Log() << " bright samples " << BrightShare(image);

  // The round follows the introduction.
  ASSERT_TRUE(WaitForLog("scene 3: ", Log().find("scene 6: versus introduction\n"))) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line : {"golfer select: mode 2, next menu id 31\n", "menu: leaving for scene 6\n",
                           "scene 6: versus introduction\n", "scene 3: "}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
}

}  // namespace
