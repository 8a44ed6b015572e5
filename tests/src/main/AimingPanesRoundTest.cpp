// The real program keyed from the title into the demo round: once the log says the display shows the
// aiming panes, the aiming screen's picture holds them: the hole frame at the upper left with the wind
// text at the upper right, the cup icon along the top, the club's frame and picture at the lower left,
// the power gauge's frame along the bottom and the lie pane's ball at the lower right (not in the
// middle of the screen). Then, with the stick held back for a swing, the power bar rises on the gauge.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "KeyedRound.h"
#include "fixtures/InpanePictures.h"

namespace {

using namespace keyed_round;

// Pixels of the 2D screen's box [x0, x1) x [y0, y1) that pass the test.
int CountIn(const Image& image, int x0, int y0, int x1, int y1,
            const std::function<bool(std::uint32_t)>& is) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += is(image.At(x, kTop + y));
  return n;
}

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

struct AimingMarks {
  int holeFrame, wind, cup, clubFrame, clubPicture, gaugeFrame, lieBall, middleBall;
};

AimingMarks Marks(const Image& i) {
  return AimingMarks{
      CountIn(i, 16, 16, 144, 56, Drawn(fixtures::kInpaneHoleFrame)),
      CountIn(i, 520, 40, 630, 110, [](std::uint32_t p) { return Bright(p); }),
      CountIn(i, 0, 0, 640, 144, Drawn(fixtures::kInpaneCupIcon)),
      CountIn(i, 16, 408, 136, 440, Drawn(0x204060)),
      CountIn(i, 40, 364, 120, 404, Drawn(fixtures::kInpaneClubWood)),
      CountIn(i, 148, 410, 420, 422, Drawn(0x303030, 40)),
      CountIn(i, 496, 320, 624, 424, BallGrey),
      CountIn(i, 240, 160, 400, 300, BallGrey),
  };
}

bool AimingShown(const AimingMarks& m) {
  return m.holeFrame > 1000 && m.wind > 15 && m.cup > 200 && m.clubFrame > 1000 && m.clubPicture > 500 &&
         m.gaugeFrame > 1000 && m.lieBall > 400 && m.middleBall < 100;
}

std::string Describe(const AimingMarks& m) {
  std::ostringstream s;
  s << " hole frame " << m.holeFrame << ", wind " << m.wind << ", cup " << m.cup << ", club frame "
    << m.clubFrame << ", club picture " << m.clubPicture << ", gauge frame " << m.gaugeFrame << ", lie ball "
    << m.lieBall << ", ball in the middle " << m.middleBall;
  return s.str();
}

// Yellow of the power bar along its row (x 148-418, line 416).
int BarPixels(const Image& i) {
  return CountIn(i, 140, 412, 430, 420,
                 [](std::uint32_t p) { return R(p) > 200 && G(p) > 200 && B(p) < 80; });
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
  AimingMarks last{};
  const bool shown = CaptureUntil(
      [&](const Image& i) {
        last = Marks(i);
        return AimingShown(last);
      },
      &image, 60000);
  EXPECT_TRUE(shown) << Log() << Describe(last);

  // The stick held back: the power bar grows on the gauge while the key stays down.
  display_.XdoTool("windowactivate --sync " + std::to_string(window_));
  display_.XdoTool("keydown n");
  int bar = 0;
  const bool rises = CaptureUntil(
      [&](const Image& i) {
        bar = BarPixels(i);
        return bar > 60;
      },
      &image, 30000);
  display_.XdoTool("keyup n");
  EXPECT_TRUE(rises) << "bar " << bar;

  // A whole swing then sends the ball away.
  ASSERT_TRUE(SwingUntilTaken(scene)) << Log();
  ASSERT_TRUE(WaitForLog("round: step 14\n", scene, 60000)) << Log();
  const std::string log = Log();
  std::size_t at = log.find("round: step 12\n", scene);
  // The impact shows the carry in display mode 2.
  for (const char* line : {"inpane: display mode 2\n", "round: step 13\n", "round: step 14\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

}  // namespace
