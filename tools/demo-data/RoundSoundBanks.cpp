// The round's sound banks and music: the effects, course, commentator, message, jingle, shout,
// reaction and heckle banks of the demo path, each a bank over a few synthesised sounds, and the
// tracks the rounds play (their courses' tracks, the green tracks and the hole-out tracks).
// The impact is a tone of its own pitch, heard nowhere else, so a recording shows the swing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DataSets.h"
#include "fixtures/SoundBank.h"
#include "fixtures/WaveFile.h"

namespace demo {

const double kRoundImpactHertz = 1500.0;

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

const char kImpactSound[] = "SE/se_game/impact.wav";
const char kSwingSound[] = "SE/se_game/swing.wav";
const char kThudSound[] = "SE/se_game/thud.wav";
const char kCourseSound[] = "SE/se_course/wind.wav";
const char kVoiceSound[] = "SE/voice/voice.wav";

fixtures::Bytes Tone(double hertz, double seconds, double decay, double level) {
  const auto frames = std::uint32_t(seconds * kRate);
  std::vector<std::int16_t> samples(frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.002);
    samples[i] = std::int16_t(
        std::lround(32767 * level * attack * std::exp(-t * decay) * std::sin(2 * kPi * hertz * t)));
  }
  return fixtures::WaveFile(1, kRate, 16).Samples(samples).Bytes();
}

// A short track: four notes of a quarter second, softly.
fixtures::Bytes Track(double root) {
  const double steps[4] = {1.0, 1.25, 1.5, 1.25};
  const auto noteFrames = std::uint32_t(0.25 * kRate);
  std::vector<std::int16_t> samples(4 * noteFrames);
  for (std::uint32_t i = 0; i < samples.size(); ++i) {
    const double t = double(i % noteFrames) / kRate;
    const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 4.0);
    samples[i] = std::int16_t(
        std::lround(32767 * 0.2 * envelope * std::sin(2 * kPi * root * steps[i / noteFrames] * t)));
  }
  return fixtures::WaveFile(1, kRate, 16).Samples(samples).Bytes();
}

// A bank whose sounds 0 .. count-1 each play one note of the sample program(id) names.
void Bank(DemoFolder& folder, const std::string& path, const std::vector<const char*>& sounds, int count,
          int (*program)(int id)) {
  fixtures::WaveBankFiles wave;
  for (const char* name : sounds) wave.Sound(name);
  for (int p = 0; p < int(sounds.size()); ++p) wave.Tone(0, p, 0, {std::int16_t(p), 110, 64, 0, 0});
  using Seq = fixtures::SeqBankFile;
  Seq seq;
  for (int id = 0; id < count; ++id) seq.Sequence(0, id, Seq::Notes({Seq::Note(0, program(id), 0)}));
  folder.Archive("DIMG0/SE")
      .File(path + ".sq", seq.Bytes())
      .File(path + ".whd", wave.Whd())
      .File(path + ".wbd", wave.Wbd());
}

int OnlySound(int) { return 0; }

// The effects bank: the impacts on their own tone, the swings, every other sound a thud.
int GameProgram(int id) {
  if ((id >= 15 && id <= 18) || (id >= 23 && id <= 25)) return 0;
  if ((id >= 6 && id <= 9) || id == 11 || id == 12) return 1;
  return 2;
}

const char* const kReactionNames[25] = {
    "act00_0", "act00_1", "act01_0", "act01_1", "act02_0", "act02_1", "act03_0", "act03_1", "act04_0",
    "act04_1", "act05_0", "act05_1", "act06_0", "act06_1", "act06_2", "act07_0", "act07_1", "act07_2",
    "act07_3", "act07_4", "act07_5", "act08_0", "act08_1", "act09_0", "act09_1"};

// The voice numbers: a stock golfer's is its number + 1 (1-13; survival meets every stock golfer),
// then the custom golfers' four voices (a man's two, a woman's two), which the golfer editor plays and
// a custom golfer speaks in the round.
constexpr int kDemoVoices = 17;

}  // namespace

void AddRoundSound(DemoFolder& folder) {
  folder.File(kImpactSound, Tone(kRoundImpactHertz, 0.5, 4.0, 0.7));
  folder.File(kSwingSound, Tone(600.0, 0.15, 30.0, 0.4));
  folder.File(kThudSound, Tone(150.0, 0.12, 30.0, 0.5));
  folder.File(kCourseSound, Tone(110.0, 0.5, 6.0, 0.2));
  folder.File(kVoiceSound, Tone(400.0, 0.3, 8.0, 0.4));

  Bank(folder, "SE/se_game/se_game", {kImpactSound, kSwingSound, kThudSound}, 73, GameProgram);
  Bank(folder, "SE/se_course/se_course", {kCourseSound}, 20, OnlySound);
  for (const char* set : {"se_man_0", "se_man_1", "se_lady_0", "se_lady_1"})
    Bank(folder, std::string("SE/") + set + "/" + set, {kVoiceSound}, 55, OnlySound);
  Bank(folder, "SE/se_message0/se_message0", {kVoiceSound}, 14, OnlySound);
  Bank(folder, "SE/se_jingle/se_jingle", {kVoiceSound}, 10, OnlySound);
  char path[128];
  for (int voice = 1; voice <= kDemoVoices; ++voice) {
    std::snprintf(path, sizeof path, "SE/act/se_c%02d_act/se_c%02d_act", voice, voice);
    Bank(folder, path, {kVoiceSound}, 7, OnlySound);
    std::snprintf(path, sizeof path, "SE/boo/se_c%02d_boo/se_c%02d_boo", voice, voice);
    Bank(folder, path, {kVoiceSound}, 4, OnlySound);
    for (const char* reaction : kReactionNames) {
      std::snprintf(path, sizeof path, "SE/act/se_c%02d_act/se_c%02d_%s", voice, voice, reaction);
      Bank(folder, path, {kVoiceSound}, 1, OnlySound);
    }
  }

  // Course tracks of the round courses (the course's number, the second variant's seven higher) and of
  // the edit course (14, 46), survival's every tenth match (32, 33), the trophy platform's, green and
  // hole-out tracks.
  std::vector<int> tracks = {14, 46, 32, 33, 35};
  for (int course : kDemoRoundCourses) {
    tracks.push_back(course);
    tracks.push_back(course + 7);
  }
  for (int t = 41; t <= 45; ++t) tracks.push_back(t);
  for (int t = 18; t <= 25; ++t) tracks.push_back(t);
  for (int track : tracks) {
    std::snprintf(path, sizeof path, "VAG/%02d/%03d.wav", track / 10, track);
    folder.File(path, Track(track >= 41 ? 330.0 : track >= 18 ? 523.25 : 261.63));
  }
}

}  // namespace demo
