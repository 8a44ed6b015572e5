// The system sound bank: the menu's sound effects, entry 0 of the sequence bank, one sequence per
// effect number, each a chord of notes over three short synthesised sounds.
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataSets.h"
#include "fixtures/SoundBank.h"
#include "fixtures/WaveFile.h"

namespace demo {

const char kSystemSoundBank[] = "SE/se_menu/se_menu";
// Loose files in the data folder: the bank names them and the sound class opens them directly.
const char* const kSystemSoundFiles[3] = {"SE/se_menu/tick.wav", "SE/se_menu/bell.wav", "SE/se_menu/low.wav"};

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A decaying tone: the fundamental and a softer octave, with a 2 ms attack against clicks.
fixtures::Bytes Tone(double hertz, double seconds, double decay, double level) {
  const auto frames = std::uint32_t(seconds * kRate);
  std::vector<std::int16_t> samples(frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.002);
    const double wave = std::sin(2 * kPi * hertz * t) + 0.3 * std::sin(4 * kPi * hertz * t);
    samples[i] = std::int16_t(std::lround(32767 * level * attack * std::exp(-t * decay) * wave / 1.3));
  }
  return fixtures::WaveFile(1, kRate, 16).Samples(samples).Bytes();
}

}  // namespace

void AddSystemSoundBank(DemoFolder& folder) {
  folder.File(kSystemSoundFiles[0], Tone(1760.0, 0.06, 60.0, 0.5));  // a short tick
  folder.File(kSystemSoundFiles[1], Tone(880.0, 0.5, 8.0, 0.5));     // a bell
  folder.File(kSystemSoundFiles[2], Tone(220.0, 0.3, 10.0, 0.6));    // a low note

  fixtures::WaveBankFiles wave;
  for (const char* name : kSystemSoundFiles) wave.Sound(name);
  // Tone set 0: program 0 the tick, program 1 the bell and the bell a fifth up, program 2 the low
  // note and the low note a semitone up (a buzz).
  wave.Tone(0, 0, 0, {0, 100, 64, 0, 0});
  wave.Tone(0, 1, 0, {1, 100, 64, 0, 0});
  wave.Tone(0, 1, 1, {1, 80, 64, 7, 0});
  wave.Tone(0, 2, 0, {2, 110, 64, 0, 0});
  wave.Tone(0, 2, 1, {2, 110, 64, 1, 0});

  using Seq = fixtures::SeqBankFile;
  Seq seq;
  seq.Sequence(0, 0, Seq::Notes({Seq::Note(0, 0, 0)}));                      // cursor
  seq.Sequence(0, 1, Seq::Notes({Seq::Note(0, 1, 0), Seq::Note(0, 1, 1)}));  // decide
  seq.Sequence(0, 2, Seq::Notes({Seq::Note(0, 2, 0)}));                      // cancel
  seq.Sequence(0, 3, Seq::Notes({Seq::Note(0, 2, 0), Seq::Note(0, 2, 1)}));  // refused

  const std::string bank = kSystemSoundBank;
  folder.Archive("DIMG0/SE")
      .File(bank + ".sq", seq.Bytes())
      .File(bank + ".whd", wave.Whd())
      .File(bank + ".wbd", wave.Wbd());
}

}  // namespace demo
