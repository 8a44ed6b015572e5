// The real program keyed from the title into the demo round: at the first stroke's aiming the centre
// message shows its header (the player caption and the digit 1 in the player's colour, the tee
// stroke and the stroke caption), and after a keyed swing the remaining-distance box stands beside
// the ball or docked low in the middle.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"
#include "fixtures/InpanePictures.h"

namespace {

using namespace keyed_round;

// Player 1's colour (194, 17, 20) on a light picture: red leads.
bool PlayerRed(std::uint32_t p) { return R(p) > 110 && R(p) > 3 * G(p) && R(p) > 3 * B(p); }

int CountIn(const Image& image, int x0, int y0, int x1, int y1, bool (*test)(std::uint32_t)) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(image.At(x, kTop + y));
  return n;
}

// The header: caption (200-368, 160-192) and tee stroke (240-320, 224-256) red, the digit's ink red
// right of the caption, the stroke caption (320-448, 224-256) green.
bool Header(const Image& image) {
  return CountIn(image, 210, 166, 360, 186, PlayerRed) > 2000 &&
         CountIn(image, 248, 230, 312, 250, PlayerRed) > 900 &&
         CountIn(image, 370, 162, 392, 190, PlayerRed) > 20 &&
         Near(image, 384, 240, fixtures::kInpaneCenterShot, 32);
}

bool Magenta(std::uint32_t p) {
  return std::abs(R(p) - Shown(0xC0)) < 30 && G(p) < 90 && std::abs(B(p) - Shown(0xC0)) < 30;
}
// The box's two frame pictures: 184 x 32 each, partly covered by the lie pictures.
bool RemainBox(const Image& image) { return CountIn(image, 0, 0, 640, 448, Magenta) > 1500; }

class MessagePanesRound : public KeyedRound {};

TEST_F(MessagePanesRound, TheFirstStrokesHeaderThenTheRemainingBoxAfterAKeyedShot) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const std::size_t scene = Log().find(kRoundScene);
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  Image image;
  EXPECT_TRUE(CaptureUntil(Header, &image, 60000))
      << Log() << " caption " << CountIn(image, 210, 166, 360, 186, PlayerRed) << ", tee "
      << CountIn(image, 248, 230, 312, 250, PlayerRed) << ", digit "
      << CountIn(image, 370, 162, 392, 190, PlayerRed);
  ASSERT_TRUE(SwingUntilTaken(scene)) << Log();
  ASSERT_TRUE(WaitForLog("round: step 14\n", scene, 60000)) << Log();
  EXPECT_TRUE(CaptureUntil(RemainBox, &image, 120000))
      << Log() << " magenta " << CountIn(image, 0, 0, 640, 448, Magenta);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
