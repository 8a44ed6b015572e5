// Mixing cost of the game's full load: 32 effect channels and 25 stream channels playing at once,
// all resampled to the 48 kHz output. "core_pct" is the share of one core the mix needs in real
// time (time spent per second of sound, in percent).
#include <benchmark/benchmark.h>
#include <dsound.h>

#include <cmath>
#include <vector>

#include "dsound/Mixer.h"

namespace {

LPDIRECTSOUNDBUFFER MakeBuffer(LPDIRECTSOUND8 ds, WORD channels, DWORD rate, DWORD frames) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = WORD(channels * 2);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  DSBUFFERDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME |
              DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  d.dwBufferBytes = frames * f.nBlockAlign;
  d.lpwfxFormat = &f;
  LPDIRECTSOUNDBUFFER b = nullptr;
  ds->CreateSoundBuffer(&d, &b, nullptr);
  void* p;
  DWORD n;
  b->Lock(0, d.dwBufferBytes, &p, &n, nullptr, nullptr, 0);
  auto* s = static_cast<std::int16_t*>(p);
  for (DWORD i = 0; i < n / 2; ++i) s[i] = std::int16_t(8000 * std::sin(i * 0.01));
  b->Unlock(p, n, nullptr, 0);
  return b;
}

void BM_Mix57Channels(benchmark::State& state) {
  dsound::SetManualMode(true);
  LPDIRECTSOUND8 ds = nullptr;
  DirectSoundCreate8(nullptr, &ds, nullptr);
  ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
  std::vector<LPDIRECTSOUNDBUFFER> buffers;
  // Effects: mono 22,050 Hz sounds tuned by notes.
  for (int i = 0; i < 32; ++i) {
    LPDIRECTSOUNDBUFFER b = MakeBuffer(ds, 1, 22050, 22050);
    b->SetFrequency(DWORD(22050 * std::pow(2.0, (i % 12 - 6) / 12.0)));
    b->SetVolume(-300 - 10 * i);
    b->SetPan(-5000 + 300 * i);
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  // Streams: 3-second stereo rings at 44,100 Hz.
  for (int i = 0; i < 25; ++i) {
    LPDIRECTSOUNDBUFFER b = MakeBuffer(ds, 2, 44100, 44100 * 3);
    b->SetVolume(-600);
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  constexpr std::uint32_t kFrames = 1024;  // one callback of the audio device
  std::vector<std::int16_t> out(kFrames * 2);
  for (auto _ : state) {
    dsound::MixFrames(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  const double audioSeconds = double(state.iterations()) * kFrames / dsound::kMixRate;
  state.counters["core_pct"] =
      benchmark::Counter(audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (auto* b : buffers) b->Release();
  ds->Release();
  dsound::SetManualMode(false);
}
BENCHMARK(BM_Mix57Channels);

}  // namespace
