// The real program keyed from the title into the demo round: once the log says the display shows the
// aiming panes, the aiming screen's picture holds them: the hole frame at the upper left with the
// hole's "1", the par and the length, the wind text and arrow at the upper right, the cup icon along
// the top, player 1's block (face, tag and vitality gauge) at the left, the club's frame with its
// picture and name at the lower left, the power gauge's frame along the bottom with the ground profile
// over it and the dial beside it, the lie pane's ball on its lie model at the lower right (not in the
// middle of the screen) with the range of power the tee lets through ("A~B%") in black on its frame, and
// the target marker on the course ahead of the ball. Then, with the stick held back for a swing, the power
// bar rises on the gauge, and the log shows the shot's steps from its set-up to the committed swing; from
// the swing on the lie pane shows the rate the shot was given, within that range, in a shorter text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "KeyedRound.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/ResultPacks.h"

namespace {

using namespace keyed_round;

// A drawn colour as the window shows it, within the tolerance.
std::function<bool(std::uint32_t)> Drawn(std::uint32_t rgb, int tolerance = 24) {
  return [rgb, tolerance](std::uint32_t p) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>(p >> shift & 0xFF) - Shown(static_cast<int>(rgb >> shift & 0xFF))) >
          tolerance)
        return false;
    return true;
  };
}

// The demo's lit grey ball of the lie pane.
bool BallGrey(std::uint32_t p) {
  return std::abs(R(p) - G(p)) < 12 && std::abs(G(p) - B(p)) < 12 && R(p) > 90 && R(p) < 200;
}

// The lie model's lit green and the target marker's blended orange as the window shows them (the
// lie model's green lies a few steps from the ground's (41, 121, 41): held tight).
bool LieGreen(std::uint32_t p) {
  return std::abs(R(p) - 47) <= 4 && std::abs(G(p) - 111) <= 6 && std::abs(B(p) - 47) <= 4;
}
bool MarkerOrange(std::uint32_t p) {
  return R(p) > 125 && R(p) < 190 && G(p) > 50 && G(p) < 105 && B(p) < 30;
}

// Dark red of the par mark, black of the digits, green of the length's unit mark; the letters'
// anti-aliased strokes, a pixel or two wide, take some of the ground's colour.
bool ParRed(std::uint32_t p) { return R(p) > 120 && G(p) < R(p) - 60 && B(p) < R(p) - 60; }
bool Ink(std::uint32_t p) { return R(p) < 80 && G(p) < 80 && B(p) < 80; }
bool UnitGreen(std::uint32_t p) { return G(p) > R(p) + 60 && G(p) > B(p) + 40; }
bool White(std::uint32_t p) { return R(p) > 200 && G(p) > 200 && B(p) > 200; }
// The lit wind arrow against the sky.
bool Arrow(std::uint32_t p) { return R(p) > B(p) + 40 && G(p) > B(p) + 40; }
// The vitality gauge's fill in any of its three colours.
bool GaugeFill(std::uint32_t p) { return Drawn(0x40FF40)(p) || Drawn(0xFF8000)(p) || Drawn(0xD02000)(p); }

// One mark of the aiming screen: the pixels counted in its box, and the least (or, for what must
// not be there, the most) it takes.
struct Mark {
  const char* name;
  int count, least, most;
  bool Holds() const { return count >= least && count <= most; }
};

constexpr int kAny = 1 << 30;

std::vector<Mark> Marks(const Image& i) {
  return {
      {"hole frame", CountIn(i, 16, 16, 144, 56, Drawn(fixtures::kInpaneHoleFrame)), 1000, kAny},
      // The hole's big white "1", the par mark with the par, the length with its unit.
      {"hole number", CountIn(i, 20, 18, 70, 54, White), 40, kAny},
      {"par mark", CountIn(i, 70, 18, 140, 36, ParRed), 15, kAny},
      {"par and length digits", CountIn(i, 70, 18, 140, 54, Ink), 20, kAny},
      {"length unit", CountIn(i, 70, 34, 140, 54, UnitGreen), 20, kAny},
      {"wind text", CountIn(i, 520, 40, 630, 110, Light), 16, kAny},
      {"wind arrow", CountIn(i, 530, 0, 630, 100, Arrow), 200, kAny},
      {"cup", CountIn(i, 0, 0, 640, 144, Drawn(fixtures::kInpaneCupIcon)), 200, kAny},
      // Player 1's block: golfer 0's face, the red "1P" tag above its corner, the gauge below it.
      {"face", CountIn(i, 16, 112, 64, 160, Drawn(fixtures::ResultFaceColour(0))), 800, kAny},
      {"tag", CountIn(i, 0, 96, 48, 136, Drawn(0xE25154, 30)), 300, kAny},
      {"gauge fill", CountIn(i, 16, 156, 120, 168, GaugeFill), 300, kAny},
      {"club frame", CountIn(i, 16, 408, 136, 440, Drawn(0x204060)), 1000, kAny},
      {"club picture", CountIn(i, 40, 364, 120, 404, Drawn(fixtures::kInpaneClubWood)), 500, kAny},
      // The club's name in black at the frame's left ("1W"), its distance to the right.
      {"club name", CountIn(i, 30, 410, 68, 440, Ink), 50, kAny},
      {"gauge frame", CountIn(i, 148, 410, 420, 422, Drawn(0x303030, 40)), 1000, kAny},
      // The ground profile's orange line along the aim above the bar, the dial's blue to its right.
      {"profile line", CountIn(i, 148, 330, 426, 408, Drawn(0xDE5001)), 150, kAny},
      {"dial", CountIn(i, 426, 380, 490, 444, Drawn(0x2050A0)), 1500, kAny},
      {"lie ball", CountIn(i, 496, 320, 624, 424, BallGrey), 400, kAny},
      // The tee's lie model under it: the demo's green square, lit.
      {"lie model", CountIn(i, 496, 320, 624, 424, LieGreen), 1500, kAny},
      // The lie's range of power in the club font's black on the percentage frame.
      {"lie pane range", LiePaneInk(i).count, 60, kAny},
      // The target marker standing on the course ahead of the ball at the club's distance: the demo's
      // orange square, blended by its alpha, with its distance label.
      {"target marker", CountIn(i, 320, 100, 520, 200, MarkerOrange), 3000, kAny},
      {"ball in the middle", CountIn(i, 240, 160, 400, 300, BallGrey), 0, 99},
  };
}

bool AimingShown(const std::vector<Mark>& marks) {
  return std::all_of(marks.begin(), marks.end(), [](const Mark& m) { return m.Holds(); });
}

std::string Describe(const std::vector<Mark>& marks) {
  std::ostringstream s;
  for (const Mark& m : marks) s << " " << m.name << " " << m.count << (m.Holds() ? "," : " (wrong),");
  return s.str();
}

class AimingPanesRound : public KeyedRound {};

TEST_F(AimingPanesRound, TheAimingScreenShowsItsPanesAndTheGaugeRisesWithTheStick) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const std::size_t scene = Log().find(kRoundScene);
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  // The fly-over had none of them; the shot's set-up asked for the aiming panes.
  const std::size_t aiming = Log().find("inpane: display mode 1\n", scene);
  ASSERT_NE(aiming, std::string::npos) << Log();
  EXPECT_LT(aiming, Log().find("round: step 10\n", scene)) << Log();

  Image image;
  std::vector<Mark> last;
  const bool shown = CaptureUntil(
      [&](const Image& i) {
        last = Marks(i);
        return AimingShown(last);
      },
      &image, 60000);
  EXPECT_TRUE(shown) << Log() << Describe(last);
  Dump(image, "aiming");
  // What the pane's text says: the tee's range, up to 100 %.
  const LiePaneText range = LiePaneShown(Log(), scene, true);
  EXPECT_GE(range.low, 90) << Log();
  EXPECT_LE(range.low, range.high);
  EXPECT_EQ(range.high, 100) << Log();
  const InkSpan rangeInk = LiePaneInk(image);

  // The stick held back: the power bar grows on the gauge while the key stays down.
  EXPECT_TRUE(GaugeRisesWithTheStick()) << Log();

  // A whole swing then sends the ball away; from the swing on the pane shows the rate the tee let
  // through, a shorter text within the range.
  LiePaneText rate;
  ASSERT_NO_FATAL_FAILURE(SwingAndReadLieRate(scene, range, "the tee", &rate));
  InkSpan rateInk;
  const bool rateShown = CaptureUntil(
      [&](const Image& i) {
        rateInk = LiePaneInk(i);
        return rateInk.count > 30 && rateInk.Width() + 15 < rangeInk.Width();
      },
      &image, 30000);
  Dump(image, "swing");
  EXPECT_TRUE(rateShown) << "ink " << rateInk.count << " across " << rateInk.Width()
                         << ", the range's across " << rangeInk.Width();
  ASSERT_TRUE(WaitForLog("round: step 14\n", scene, 60000)) << Log();
  const std::string log = Log();
  // Set-up, pre-shot view, aiming, the committed swing; then the impact shows the carry in display
  // mode 2.
  std::size_t at = scene;
  for (const char* line : {"round: step 6\n", "round: step 7\n", "round: step 10\n", "round: step 12\n",
                           "inpane: display mode 2\n", "round: step 13\n", "round: step 14\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

}  // namespace
