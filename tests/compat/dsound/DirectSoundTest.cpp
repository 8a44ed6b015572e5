// The software mixer in manual mode: cursors move only when the test mixes, so every sample value,
// cursor and notification can be checked exactly. One test runs the audio device on SDL's dummy driver.
#include <dsound.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "dsound/Mixer.h"

namespace {

// Derives block size and byte rate from the other fields, so callers can't make them disagree. The
// division truncates: one channel of 12 bits gives a block of 1 byte, which the bad-format cases
// pass on purpose.
WAVEFORMATEX Format(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = WORD(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

constexpr DWORD kAllControls = DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME |
                               DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;

// Holds the references a test creates: Make registers a buffer in buffers_, and TearDown gives
// back one reference for each entry before releasing ds_.
class ManualMixer : public testing::Test {
 protected:
  void SetUp() override {
    dsound::SetManualMode(true);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
    ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    // One Release per entry, so a test that releases a registered buffer itself must also erase it
    // from buffers_.
    for (auto* b : buffers_) b->Release();
    ds_->Release();
    // Catches a reference leaked by the test body, since by now the buffers and the device should
    // all be gone.
    EXPECT_EQ(dsound::LiveBufferCount(), 0);
    dsound::SetManualMode(false);
  }

  LPDIRECTSOUNDBUFFER Make(const WAVEFORMATEX& f, DWORD bytes, DWORD flags = kAllControls) {
    // lpwfxFormat points to a non-const structure, so the const argument is copied first.
    WAVEFORMATEX copy = f;
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = &copy;
    LPDIRECTSOUNDBUFFER b = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    if (b) buffers_.push_back(b);
    return b;
  }
  // A 16-bit buffer whose samples are filled by f(frame, channel).
  template <class F>
  LPDIRECTSOUNDBUFFER Make16(WORD channels, DWORD rate, DWORD frames, F f) {
    // Two bytes per sample. The lock below starts at 0 and covers the whole buffer, so there is no
    // wrapped second part to ask for.
    LPDIRECTSOUNDBUFFER b = Make(Format(channels, rate, 16), frames * channels * 2);
    void* p;
    DWORD n;
    EXPECT_EQ(b->Lock(0, frames * channels * 2, &p, &n, nullptr, nullptr, 0), DS_OK);
    auto* s = static_cast<std::int16_t*>(p);
    for (DWORD i = 0; i < frames; ++i)
      for (WORD c = 0; c < channels; ++c) s[i * channels + c] = std::int16_t(f(i, c));
    EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
    return b;
  }
  // The output is interleaved stereo whatever the buffers hold: frame i has its left sample at
  // out[2 * i] and its right at out[2 * i + 1].
  std::vector<std::int16_t> Mix(std::uint32_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    dsound::MixFrames(out.data(), frames);
    return out;
  }
  // The cursor is in bytes, not frames; a mono 16-bit buffer at frame 2 reports 4.
  DWORD Cursor(LPDIRECTSOUNDBUFFER b) {
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    return play;
  }

  LPDIRECTSOUND8 ds_ = nullptr;
  std::vector<LPDIRECTSOUNDBUFFER> buffers_;
};

// Polls with a zero timeout. The events used here are auto-reset, so a true answer also clears the
// event and the next true needs a new signal.
bool Signalled(HANDLE e) { return WaitForSingleObject(e, 0) == WAIT_OBJECT_0; }

// Volume and pan are in hundredths of a decibel and add up per side: -602 is a factor of
// 10^(-602/2000), about 0.5. With volume -602 and pan -602 the left side gets 5000, while the
// right loses 1204 in total and gets 2500. A positive pan lowers the left side instead.
TEST_F(ManualMixer, VolumeAndPanGiveDecibelGains) {
  struct Case {
    LONG volume, pan;
    int left, right;
  } cases[] = {
      {0, 0, 10000, 10000}, {-602, 0, 5000, 5000}, {-2000, 0, 1000, 1000},   {0, -10000, 10000, 0},
      {0, 10000, 0, 10000}, {0, 602, 5000, 10000}, {-602, -602, 5000, 2500}, {DSBVOLUME_MIN, 0, 0, 0},
  };
  LPDIRECTSOUNDBUFFER b = Make16(1, 48000, 64, [](DWORD, WORD) { return 10000; });
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    auto out = Mix(8);
    // Frame 3 of the eight; the source is constant, so the choice of frame is free. The tolerance
    // of 1 allows for rounding the gain.
    EXPECT_NEAR(out[6], c.left, 1);
    EXPECT_NEAR(out[7], c.right, 1);
  }
}

TEST_F(ManualMixer, EightBitStereoAndClippingOfTheSum) {
  LPDIRECTSOUNDBUFFER b = Make(Format(2, 48000, 8), 8);
  void* p;
  DWORD n;
  ASSERT_EQ(b->Lock(0, 8, &p, &n, nullptr, nullptr, 0), DS_OK);
  // 8-bit samples are unsigned around 0x80: 0xC0 is +64 and 0x40 is -64, each scaled by 256 to 16
  // bits.
  const std::uint8_t bytes[8] = {0xC0, 0x40, 0xC0, 0x40, 0xC0, 0x40, 0xC0, 0x40};
  memcpy(p, bytes, 8);
  b->Unlock(p, n, nullptr, 0);
  LPDIRECTSOUNDBUFFER loud = Make16(1, 48000, 4, [](DWORD, WORD) { return 30000; });
  b->Play(0, 0, DSBPLAY_LOOPING);
  auto out = Mix(2);
  EXPECT_EQ(out[0], 64 * 256);
  EXPECT_EQ(out[1], -64 * 256);
  loud->Play(0, 0, DSBPLAY_LOOPING);
  // Left is 16384 + 30000 = 46384, which must saturate at 32767 and not wrap negative. Right is
  // 30000 - 16384 = 13616 and fits, so clipping works per channel on the sum.
  out = Mix(2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], 30000 - 64 * 256);
}

TEST_F(ManualMixer, FrequencyChangesTheRateWithInterpolation) {
  LPDIRECTSOUNDBUFFER b = Make16(1, 48000, 48000, [](DWORD i, WORD) { return int(i % 300) * 100; });
  // Half the 48,000 Hz output rate, so each output frame advances half a source frame: positions
  // 0, 0.5, 1 and 1.5 over samples 0, 100 and 200.
  ASSERT_EQ(b->SetFrequency(24000), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  auto out = Mix(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 50);  // half-way between the first two samples
  EXPECT_EQ(out[4], 100);
  EXPECT_EQ(out[6], 150);
  EXPECT_EQ(Cursor(b), 2u * 2);
  DWORD hz = 0;
  b->GetFrequency(&hz);
  EXPECT_EQ(hz, 24000u);

  // The buffer's own rate again (22,050 Hz buffer mixed for 4,800 output frames: 2,205 frames).
  LPDIRECTSOUNDBUFFER c = Make16(1, 22050, 22050, [](DWORD, WORD) { return 0; });
  // Moves the rate away first, so that DSBFREQUENCY_ORIGINAL has something to restore; at 44,100
  // Hz the cursor would end at 4,410 frames.
  c->SetFrequency(44100);
  c->SetFrequency(DSBFREQUENCY_ORIGINAL);
  c->Play(0, 0, 0);
  Mix(4800);
  EXPECT_EQ(Cursor(c), 2205u * 2);
  // One below and one above the accepted range of 100 to 100,000 Hz.
  EXPECT_EQ(c->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(c->SetFrequency(100001), DSERR_INVALIDPARAM);
}

TEST_F(ManualMixer, NotificationsFireAtTheirOffsetsOnEveryLoop) {
  LPDIRECTSOUNDBUFFER b = Make16(1, 48000, 1000, [](DWORD, WORD) { return 0; });
  LPDIRECTSOUNDNOTIFY notify = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
  HANDLE quarter = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE last = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // Offsets are bytes. Frame 249 occupies bytes 498 and 499, and 1999 is the last byte of frame
  // 999, so each event is due only once its whole frame has been played.
  DSBPOSITIONNOTIFY pos[3] = {{249 * 2 + 1, quarter}, {1999, last}, {DSBPN_OFFSETSTOP, stop}};
  ASSERT_EQ(notify->SetNotificationPositions(3, pos), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Positions can't be replaced while the buffer plays.
  EXPECT_EQ(notify->SetNotificationPositions(3, pos), DSERR_INVALIDCALL);

  Mix(249);  // frames 0..248 played: the quarter's frame 249 not yet passed
  EXPECT_FALSE(Signalled(quarter));
  Mix(1);
  EXPECT_TRUE(Signalled(quarter));
  // 250 + 749 = 999 frames played, so frame 999 is still to come.
  Mix(749);
  EXPECT_FALSE(Signalled(last));
  Mix(1);
  EXPECT_TRUE(Signalled(last));
  EXPECT_EQ(Cursor(b), 0u);
  // 600 + 400 frames make one full turn, so each pass starts at cursor 0 and needs fresh signals
  // for both events.
  for (int loop = 0; loop < 3; ++loop) {
    Mix(600);  // across the quarter, and on the way back across the end
    EXPECT_TRUE(Signalled(quarter));
    Mix(400);
    EXPECT_TRUE(Signalled(last));
  }
  // Wrapping round is not a stop; only the Stop call below sets this event.
  EXPECT_FALSE(Signalled(stop));
  b->Stop();
  EXPECT_TRUE(Signalled(stop));
  notify->Release();
  for (HANDLE e : {quarter, last, stop}) CloseHandle(e);
}

TEST_F(ManualMixer, OnceStopsAtTheEnd) {
  LPDIRECTSOUNDBUFFER b = Make16(1, 48000, 100, [](DWORD, WORD) { return 1000; });
  LPDIRECTSOUNDNOTIFY notify = nullptr;
  b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
  HANDLE end = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  DSBPOSITIONNOTIFY pos[2] = {{199, end}, {DSBPN_OFFSETSTOP, stop}};
  notify->SetNotificationPositions(2, pos);
  b->Play(0, 0, 0);
  // Runs 50 frames past the end: frames 0 to 99 carry sound and the rest must be silence, not a
  // second pass.
  auto out = Mix(150);
  EXPECT_EQ(out[2 * 99], 1000);
  EXPECT_EQ(out[2 * 100], 0);
  // Starts non-zero so that the 0 below must have been written by GetStatus.
  DWORD status = 1;
  b->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  EXPECT_TRUE(Signalled(end));
  // Reaching the end without looping counts as a stop, so both events fire.
  EXPECT_TRUE(Signalled(stop));
  notify->Release();
  CloseHandle(end);
  CloseHandle(stop);
}

TEST_F(ManualMixer, DuplicatesShareDataButPlayOnTheirOwn) {
  LPDIRECTSOUNDBUFFER b = Make16(1, 48000, 100, [](DWORD i, WORD) { return int(i) * 10; });
  LPDIRECTSOUNDBUFFER d = nullptr;
  ASSERT_EQ(ds_->DuplicateSoundBuffer(b, &d), DS_OK);
  // Made without Make, so it has to be registered here for TearDown to release it.
  buffers_.push_back(d);
  ASSERT_EQ(d->SetCurrentPosition(50 * 2), DS_OK);
  // Opposite hard pans put each buffer alone on one side, so out[0] and out[1] can be read
  // separately.
  d->SetPan(DSBPAN_RIGHT);
  b->SetPan(DSBPAN_LEFT);
  b->Play(0, 0, DSBPLAY_LOOPING);
  d->Play(0, 0, DSBPLAY_LOOPING);
  auto out = Mix(2);
  EXPECT_EQ(out[0], 0);    // original on the left from frame 0
  EXPECT_EQ(out[1], 500);  // duplicate on the right from frame 50
  EXPECT_EQ(out[3], 510);
  // Data written through the original is heard in the duplicate.
  void* p;
  DWORD n;
  // Two frames were mixed from frame 50, so frame 52 is the next one the duplicate plays.
  b->Lock(52 * 2, 2, &p, &n, nullptr, nullptr, 0);
  *static_cast<std::int16_t*>(p) = -7;
  b->Unlock(p, n, nullptr, 0);
  out = Mix(1);
  EXPECT_EQ(out[1], -7);
  d->Stop();
  DWORD status = 0;
  b->GetStatus(&status);
  EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  // Releasing the original leaves the duplicate's data alive.
  b->Release();
  // Make registered the original first, so begin() is its entry; left in place, TearDown would
  // release it again.
  buffers_.erase(buffers_.begin());
  // Stop kept the duplicate's position. It had played frame 52, so it goes on at frame 53 with
  // 530.
  d->Play(0, 0, DSBPLAY_LOOPING);
  out = Mix(1);
  EXPECT_EQ(out[1], 530);
}

TEST_F(ManualMixer, RefusesWhatTheBufferCannotDo) {
  WAVEFORMATEX f = Format(1, 22050, 16);
  // Created with no control flags, so the valid values below are refused for the missing control,
  // not for their range.
  LPDIRECTSOUNDBUFFER plain = Make(f, 64, DSBCAPS_STATIC);
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(8000), DSERR_CONTROLUNAVAIL);
  void* n = nullptr;
  EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, &n), DSERR_CONTROLUNAVAIL);
  LPDIRECTSOUNDBUFFER b = Make(f, 64);
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(-10001), DSERR_INVALIDPARAM);
  // Valid positions in 64 bytes are 0 to 63; the size itself is already outside, for Lock's offset
  // too.
  EXPECT_EQ(b->SetCurrentPosition(64), DSERR_INVALIDPARAM);
  void* p;
  DWORD size;
  EXPECT_EQ(b->Lock(64, 2, &p, &size, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 65, &p, &size, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  void* p2;
  DWORD size2;
  // Only 4 bytes remain after offset 60, so the lock returns two pieces, and both go back to
  // Unlock.
  ASSERT_EQ(b->Lock(60, 8, &p, &size, &p2, &size2, 0), DS_OK);  // wraps round the end
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(size2, 4u);
  EXPECT_EQ(b->Unlock(p, size, p2, size2), DS_OK);

  DSBUFFERDESC d{};
  d.dwSize = sizeof d;
  d.dwBufferBytes = 64;
  LPDIRECTSOUNDBUFFER none = nullptr;
  // Three channels, 12 bits and 50 Hz each break one rule while the other fields stay valid.
  for (WAVEFORMATEX bad : {Format(3, 22050, 16), Format(1, 22050, 12), Format(1, 50, 8)}) {
    d.lpwfxFormat = &bad;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &none, nullptr), DSERR_BADFORMAT);
  }
  d.lpwfxFormat = &f;
  // Less than one 2-byte block of a valid format, hence a parameter error and not a format error.
  d.dwBufferBytes = 1;
  EXPECT_EQ(ds_->CreateSoundBuffer(&d, &none, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(none, nullptr);
}

// Normal mode: the audio device on SDL's dummy driver pulls the mix by itself.
TEST(AudioDevice, DummyDriverMovesTheCursor) {
  // The test registration passes only the first of its environment settings through.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The device must pull the mix here, so this test sets the mode itself and doesn't depend on
  // what ran before.
  dsound::SetManualMode(false);
  LPDIRECTSOUND8 ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  WAVEFORMATEX f = Format(1, 22050, 16);
  DSBUFFERDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = kAllControls;
  d.dwBufferBytes = 22050 * 2;
  d.lpwfxFormat = &f;
  LPDIRECTSOUNDBUFFER b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  b->Play(0, 0, DSBPLAY_LOOPING);
  DWORD play = 0;
  // Waits up to about two seconds (400 times 5 ms) and leaves as soon as the cursor has moved.
  for (int i = 0; i < 400 && play == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    b->GetCurrentPosition(&play, nullptr);
  }
  EXPECT_GT(play, 0u);
  b->Release();
  ds->Release();
}

}  // namespace
