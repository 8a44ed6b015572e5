// The real program keyed into the demo round: the strike's and the landing's effects seen on the frames
// the game saves at the moments its log names them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "KeyedRound.h"
#include "SavedFrame.h"
#include "fixtures/CourseHole.h"

namespace {

using namespace keyed_round;

// The 3D view the saved frames show without the round's panels (the player boxes on the left, the
// gauge and the club rows below and right).
constexpr int kX0 = 150, kX1 = 510, kY0 = 16, kY1 = 366;

// The effects' colours over the demo hole's flat grass (20, 90, 20), as the frames show them. The
// burst's streaks: the light blue-white line texture added over the grass.
bool Streak(int r, int g, int b) { return b - r >= 30 && g - r >= 50 && g >= b && r >= 30; }
// The dust puff: its grey-brown at a quarter of full alpha at most, lightening the grass.
bool Dust(int r, int g, int b) {
  return r >= 28 && r <= 75 && g >= 92 && g <= 125 && b >= 24 && b <= 60 && r > b && g - r >= 35;
}
// The fairway's spray: light green bits, far greener than the grass.
bool Spray(int r, int g, int b) { return g >= 180 && g - r >= 90 && b < g; }
// The turf clods and the divot mark: the two browns of the divot textures.
bool Turf(int r, int g, int b) { return r > g && g > b && r - b >= 50 && r <= 160 && g - b >= 25; }

// The ripple's rings: the ring texture's teal over the grass (84, 186, 148); the flight line's
// fading trail passes through it in a few pixels only.
bool Ripple(int r, int g, int b) {
  return std::abs(r - 84) <= 16 && std::abs(g - 186) <= 16 && std::abs(b - 148) <= 16;
}

// The demo tree's trunk, its red as the window shows it, across the aiming view's row above the
// golfer's head: its first and last columns; false while none shows.
bool TrunkColumns(const Image& image, int* left, int* right) {
  *left = *right = -1;
  for (int x = 150; x < 560; ++x) {
    const std::uint32_t p = image.At(x, kTop + 89);
    if (R(p) < 100 || R(p) > 180 || G(p) >= 75 || B(p) >= 75) continue;
    if (*left < 0) *left = x;
    *right = x;
  }
  return *left >= 0;
}

// How far across the trunk, from its right edge, the aiming view's centre column (the aim line through
// the ball) meets it: the trunk's near face runs from x = kTreeX + half width on the left of the screen
// to kTreeX - half width on the right.
float TrunkAt(int left, int right) { return right > left ? (right - 320.0f) / (right - left) : -1.0f; }

// The trunk fraction of an aim line from the tee through the pond's middle.
float PondLineOnTrunk() {
  using L = fixtures::CourseHoleLayout;
  const L::LieArea& pond = L::kLies[3];
  const float x = (pond.x0 + pond.x1) / 2 * L::kTreeZ / ((pond.z0 + pond.z1) / 2 - L::kTeeZ);
  return (x - (L::kTreeX - L::kTreeHalfWidth)) / (2 * L::kTreeHalfWidth);
}

// Pixels (every second one) of the view that pass a colour test.
int Count(const Picture& picture, bool (*test)(int, int, int)) {
  int n = 0;
  for (int y = kY0; y < kY1; y += 2)
    for (int x = kX0; x < kX1; x += 2) n += test(picture.R(x, y), picture.G(x, y), picture.B(x, y));
  return n;
}

// Pixels (every second one) of the view that pass a colour test with a pixel passing `near` within
// 24 pixels: the turf beside the spray, not the brown of a panel elsewhere.
int CountNear(const Picture& picture, bool (*test)(int, int, int), bool (*near)(int, int, int)) {
  int n = 0;
  for (int y = kY0; y < kY1; y += 2)
    for (int x = kX0; x < kX1; x += 2) {
      if (!test(picture.R(x, y), picture.G(x, y), picture.B(x, y))) continue;
      bool beside = false;
      for (int v = std::max(kY0, y - 24); v < std::min(kY1, y + 25) && !beside; v += 2)
        for (int u = std::max(kX0, x - 24); u < std::min(kX1, x + 25) && !beside; u += 2)
          beside = near(picture.R(u, v), picture.G(u, v), picture.B(u, v));
      n += beside;
    }
  return n;
}

class EffectsByKeys : public KeyedRound {
 protected:
  // Every game frame drawn: a watched line's series is then game frames four apart, short effects
  // included.
  void SetUp() override {
    KeyedRound::SetUp();
    ASSERT_TRUE(ScratchHome::DrawEveryFrame());
  }
  // The frame a watched line asked for `after` frames after the line, read; false when not saved.
  bool Frame(const std::string& watched, unsigned after, Picture* out) {
    return WatchedFrame(frames_, watched, after, out);
  }
  // The pixels of a colour on each frame of a watched line's series (every 4th frame from the line's),
  // -1 where a frame was not saved.
  std::vector<int> Series(const std::string& watched, bool (*test)(int, int, int),
                          bool (*near)(int, int, int) = nullptr) {
    std::vector<int> counts;
    Picture picture;
    for (unsigned after = 0; after <= 24; after += 4)
      counts.push_back(!Frame(watched, after, &picture) ? -1
                       : near                           ? CountNear(picture, test, near)
                                                        : Count(picture, test));
    std::printf("%s:", watched.c_str());
    for (int n : counts) std::printf(" %d", n);
    std::printf("\n");
    return counts;
  }
  // Turns the aim toward +x (left on the screen) with the mouse, the keyboard pad's left stick while
  // its left button is held: a small move deflects the stick just past the dead zone, where the aim
  // turns about a degree a second, so the captures (lagging a few frames) stop it close enough. Let go
  // once the aim line meets the trunk at `at`; gives where it settled, -1 when it never got there.
  float AimByMouse(float at) {
    const std::string window = std::to_string(window_);
    display_.XdoTool("windowactivate --sync " + window);
    display_.XdoTool("mousemove --sync --window " + window + " 320 240");
    // The move to the window is read before the button goes down: held, it would all count.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    display_.XdoTool("mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    display_.XdoTool("mousemove_relative -- -60 0");
    Image image;
    int left = -1, right = -1;
    const bool reached = CaptureUntil(
        [&](const Image& i) { return TrunkColumns(i, &left, &right) && TrunkAt(left, right) >= at; }, &image,
        60000);
    display_.XdoTool("mouseup 1");
    if (!reached) return -1.0f;
    // The view follows the aim a frame or two late: where it rests after the button is let go.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (!Capture(&image) || !TrunkColumns(image, &left, &right)) return -1.0f;
    Dump(image, "pond-aim");
    std::printf("aimed: trunk at columns %d..%d, the aim line %.2f across it (%.2f wanted)\n", left, right,
                TrunkAt(left, right), at);
    return TrunkAt(left, right);
  }
  std::string frames_ = CaptureFolder();
};

// What the log says picked a strike's effect.
struct Strike {
  int lie = -1, onTee = 0, accuracy = 9;
  float power = 0;
};
// The strike line at `at` of the log, printed into the test's output; false when it does not read.
bool ReadStrike(const std::string& log, std::size_t at, Strike* strike) {
  const std::string line = log.substr(at, log.find('\n', at) - at);
  std::printf("%s\n", line.c_str());
  return std::sscanf(line.c_str(), "effect: shot from lie %d, on tee %d, accuracy %d, power %f", &strike->lie,
                     &strike->onTee, &strike->accuracy, &strike->power) == 4;
}

int Most(const std::vector<int>& counts, std::size_t from, std::size_t to) {
  return *std::max_element(counts.begin() + from, counts.begin() + to + 1);
}

// Onto the demo hole: a tee shot held back long enough for the burst's power, then a shot from where it
// rests on the fairway. The game saves the frames from the line of each effect's start.
TEST_F(EffectsByKeys, TheStrikeAndTheLandingShowTheirEffects) {
  const std::string watched = "effect: shot slot 4|effect: bounce|effect: shot slot 6";
  // (no chosen frame number is reached: only the watched lines' frames are saved)
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT,
               {"PELMO_FRAME_CAPTURE=" + frames_, "PELMO_FRAME_CAPTURE_AT=4294967295",
                "PELMO_FRAME_CAPTURE_ON=" + watched});
  if (HasFatalFailure()) return;
  std::size_t from = Log().find(kRoundScene);
  for (int shot = 0; shot < 2; ++shot) {
    ASSERT_TRUE(WaitForLog("round: step 10\n", from, 180000)) << Log();
    const std::size_t aimed = Log().size();
    // The tee shot's gauge rises to full in about 1.25 s held back and falls again: held 1.35 s it
    // stays above 0.7 when the machine's load takes a few tenths from the hold or adds them.
    const std::string back = shot == 0 ? "1.35" : "0.8";
    ASSERT_TRUE(SwingUntilLaunched(aimed, back)) << Log();
    ASSERT_TRUE(WaitUntil(
        [&] { return Logged("round: step 9\n", aimed) || Logged("round: step 19\n", aimed); }, 180000))
        << Log();
    // The second shot may find the hole (step 19); the tee shot must leave a next shot to play.
    if (shot == 1) break;
    from = Log().find("round: step 9\n", aimed);
    ASSERT_NE(from, std::string::npos) << Log();
  }
  const std::string log = Log();

  // The tee shot, clean and strong enough, bursts into streaks round the ball at the impact, gone
  // within a third of a second (20 frames).
  const std::size_t teeShot = log.find("effect: shot from lie ");
  ASSERT_NE(teeShot, std::string::npos) << log;
  Strike tee;
  ASSERT_TRUE(ReadStrike(log, teeShot, &tee)) << log;
  const int accuracy = tee.accuracy;
  const float power = tee.power;
  if (accuracy <= 2 && power > 0.7f) {
    const std::vector<int> streaks = Series("effect: shot slot 4", Streak);
    ASSERT_EQ(std::count(streaks.begin(), streaks.end(), -1), 0) << log;
    EXPECT_GT(Most(streaks, 0, 2), 60);
    EXPECT_LT(Most(streaks, 5, 6), 10);
  } else {
    std::printf("no burst: accuracy %d, power %.2f\n", accuracy, power);
  }

  // The landing raises a dust puff that fades in from nothing.
  const std::vector<int> dust = Series("effect: bounce", Dust);
  ASSERT_EQ(std::count(dust.begin(), dust.end(), -1), 0) << log;
  EXPECT_LT(dust[0], 5);
  EXPECT_GT(Most(dust, 1, 6), 20);

  // The second shot, from the fairway where the tee shot rested, throws its green spray with the
  // turf's clods and divot at the ball (seen until the camera turns after the ball). The round's wind
  // is drawn at random: a tee shot it carried off the fairway's edge has no spray to show.
  const std::size_t second = log.find("effect: shot from lie ", teeShot + 1);
  ASSERT_NE(second, std::string::npos) << log;
  if (log.compare(second, 33, "effect: shot from lie 3, on tee 0") != 0)
    GTEST_SKIP() << "the wind carried the tee shot off the fairway: "
                 << log.substr(second, log.find('\n', second) - second);
  Strike fairway;
  ASSERT_TRUE(ReadStrike(log, second, &fairway)) << log;
  const float secondPower = fairway.power;
  // The spray flies with the ball: a swing a crowded machine cut to a tap barely lifts it off the turf,
  // under the club head.
  if (secondPower < 0.4f)
    GTEST_SKIP() << "the second swing's power " << secondPower << " is too weak to spray";
  const std::vector<int> spray = Series("effect: shot slot 6", Spray);
  const std::vector<int> turf = Series("effect: shot slot 6", Turf, Spray);
  ASSERT_EQ(std::count(spray.begin(), spray.end(), -1), 0) << log;
  // How much of the spray the view shows depends on the shot's power (the hold is timed by the test's
  // clock) and on where the ball rests: from 16 to 130 of the counted pixels in runs, none without it.
  EXPECT_GT(Most(spray, 0, 2), 10);
  // The clods fly up within a fifth of a second of the strike: the sprays' frames vary by one step.
  EXPECT_GT(Most(turf, 0, 3), 4);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

// The pond lies left of the tee line, beyond the tree: the aim turned by the mouse until its line
// meets the trunk where a line through the pond's middle does, and a tee shot of about three quarters
// power lands in the water (at 0.67 it bounces and rolls in, at 0.85 it flies over): rings spread where
// it went in.
TEST_F(EffectsByKeys, AShotIntoThePondRaisesRipples) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT,
               {"PELMO_FRAME_CAPTURE=" + frames_, "PELMO_FRAME_CAPTURE_AT=4294967295",
                "PELMO_FRAME_CAPTURE_ON=effect: ripple"});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForLog("round: step 10\n", Log().find(kRoundScene), 180000)) << Log();
  const std::size_t aimed = Log().size();
  // Aiming stands a moment before the stick is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const float want = PondLineOnTrunk();
  const float at = AimByMouse(want);
  // The pond spans a line from 0.4 to 0.95 across the trunk.
  ASSERT_GT(at, 0.4f) << Log();
  ASSERT_LT(at, 0.95f) << Log();
  // Held back 0.95 s, the gauge is still rising (full at 1.25 s): about three quarters.
  ASSERT_TRUE(SwingUntilLaunched(aimed, "0.95")) << Log();
  ASSERT_TRUE(WaitUntil([&] { return Logged("round: step 9\n", aimed) || Logged("round: step 19\n", aimed); },
                        180000))
      << Log();
  const std::string log = Log();
  const std::size_t strike = log.find("effect: shot from lie ", aimed);
  ASSERT_NE(strike, std::string::npos) << log;
  Strike shot;
  ASSERT_TRUE(ReadStrike(log, strike, &shot)) << log;
  const float power = shot.power;
  // The hold is timed by the test's clock: on a loaded machine it can give a power outside the pond's
  // window, and the ball then lands elsewhere; only a shot within it must raise the rings.
  if (log.find("effect: ripple\n", aimed) == std::string::npos && (power < 0.66f || power > 0.83f))
    GTEST_SKIP() << "the swing's power " << power << " carries the ball past or short of the pond";
  ASSERT_NE(log.find("effect: ripple\n", aimed), std::string::npos) << "power " << power << "\n" << log;

  // Seen from above, the rings hardly show on the frame of the splash and widen on the later ones
  // (until the camera leaves the pond: a ball that rolled in is followed a little less long).
  const std::vector<int> rings = Series("effect: ripple", Ripple);
  ASSERT_EQ(std::count(rings.begin(), rings.end(), -1), 0) << log;
  EXPECT_LT(rings[0], 20);
  const std::size_t widest = std::max_element(rings.begin(), rings.end()) - rings.begin();
  ASSERT_GE(widest, 2u) << log;
  // They widen on every frame after the splash's first up to the widest: how much per frame depends on
  // how far from the pond the camera has come, which varies with where the ball went in (the widest
  // from 677 to 999 of the counted pixels in runs).
  for (std::size_t i = 2; i <= widest; ++i) EXPECT_GT(rings[i], rings[i - 1]) << "frame " << 4 * i;
  EXPECT_GT(rings[widest], rings[1] + 400);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
