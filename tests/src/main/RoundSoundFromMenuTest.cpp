// The real program's sound recorded by the disk audio driver while it is played by keys into the demo
// round: after the keyed swing the recording holds the round's impact, a tone of a pitch no menu sound
// has, and the log names no missing bank or track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KeyedRound.h"

namespace {

using namespace window_play;
using namespace keyed_round;

constexpr double kImpactHertz = 1500.0;  // the demo impact sound's pitch
constexpr int kRate = 48000;             // the mixer's stereo 16-bit output
constexpr int kWindow = 2400;

// The recording as mono samples from byte `from` up to byte `to`.
std::vector<double> Mono(const std::string& path, std::uintmax_t from, std::uintmax_t to = UINTMAX_MAX) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t(3)));
  std::vector<double> mono;
  std::int16_t frame[2];
  for (std::uintmax_t at = from & ~std::uintmax_t(3);
       at + 4 <= to && in.read(reinterpret_cast<char*>(frame), sizeof frame); at += 4)
    mono.push_back((frame[0] + frame[1]) / 2.0);
  return mono;
}

// Windows in which one tone of the pitch holds most of a clearly heard sound.
int ToneWindows(const std::vector<double>& s, double hertz) {
  int n = 0;
  const double w = 2 * 3.14159265358979323846 * hertz / kRate;
  for (std::size_t at = 0; at + kWindow <= s.size(); at += kWindow / 2) {
    double re = 0, im = 0, energy = 0;
    for (int i = 0; i < kWindow; ++i) {
      const double x = s[at + i];
      re += x * std::cos(w * i);
      im -= x * std::sin(w * i);
      energy += x * x;
    }
    const double rms = std::sqrt(energy / kWindow);
    const double share = 2 * (re * re + im * im) / (kWindow * energy + 1e-9);
    n += rms > 300 && share > 0.5;
  }
  return n;
}

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

class RoundSoundFromMenu : public KeyedRound {};

TEST_F(RoundSoundFromMenu, TheKeyedSwingsImpactIsInTheRecordingAndNoBankOrTrackIsMissing) {
  const std::string recording = home_.root() + "/sound.raw";
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording});
  if (HasFatalFailure()) return;
  const std::size_t scene = Log().find(kRoundScene);
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();

  // Everything heard so far: the menus and the round up to aiming.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::uintmax_t beforeSwing = SizeOf(recording);
  ASSERT_GT(beforeSwing, 0u);
  ASSERT_TRUE(SwingUntilTaken(scene)) << Log();
  ASSERT_TRUE(WaitForLog("round: step 14\n", scene, 60000)) << Log();
  // The disk driver writes the mix as its thread gets time: wait for the impact, not for a clock.
  const auto impactHeard = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // reads the whole tail: not too often
    return ToneWindows(Mono(recording, beforeSwing), kImpactHertz) >= 2;
  };
  EXPECT_TRUE(WaitUntil(impactHeard, 30000)) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();

  EXPECT_EQ(ToneWindows(Mono(recording, 0, beforeSwing), kImpactHertz), 0)
      << "the impact's pitch was heard before the swing";
  const std::string log = Log();
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

}  // namespace
