// CSample over the manual mixer: stream geometry, the static/stream choice, loop regions, the end
// count, unit conversions and clones.
#include "qmk/Sample/Sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "SoundTestSupport.h"
#include "fixtures/WaveFile.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkSound/Sound.h"
#include "ScratchHome.h"

namespace {

// Gives each test a device in manual mode, where sound advances only when the test mixes it, and a
// folder for its wave files. CSound's threads are not started here, so the tests call OnEnd
// themselves where the end thread would, and look straight at the sample's fields and its
// DirectSound buffer.
class SampleTest : public testing::Test {
 protected:
  void SetUp() override {
    // Manual mode has to be set before the device is created, because a device made in normal mode
    // opens SDL's audio output.
    dsound::SetManualMode(true);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &CSound::m_pDS, nullptr), DS_OK);
    CSound::m_pDS->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    // Auto-reset events, not signalled at first. They are handed to SetLoopMode for its
    // notifications, and nothing in these tests waits on them.
    events_[0] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    events_[1] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  void TearDown() override {
    CSound::m_pDS->Release();
    CSound::m_pDS = nullptr;
    CloseHandle(events_[0]);
    CloseHandle(events_[1]);
    // The samples are locals of the test bodies, so they are gone by now. A count above zero means
    // that a sample or one of its clones kept its buffer.
    EXPECT_EQ(dsound::LiveBufferCount(), 0);
    dsound::SetManualMode(false);
  }
  // Returns the full path for Create. Calls with the same name write the same file, so a test that
  // keeps several samples alive passes a different name for each one, as a stream may still be
  // reading from its file.
  std::string Write(const fixtures::WaveFile& wave, const char* name = "s.wav") {
    std::string path = (dir_ / name).string();
    wave.Write(path);
    return path;
  }
  // Copies the whole buffer as it is now. A lock that starts at offset 0 and spans the full length
  // cannot wrap, so the second part is not asked for. The copy is made before Unlock, after which
  // the locked pointer may no longer be used.
  std::vector<std::uint8_t> RingBytes(CSample& s) {
    void* p;
    DWORD n;
    s.m_pDSB->Lock(0, s.m_dwBufferBytes, &p, &n, nullptr, nullptr, 0);
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(p), static_cast<std::uint8_t*>(p) + n);
    s.m_pDSB->Unlock(p, n, nullptr, 0);
    return out;
  }

  support::ScratchFolder dir_;
  HANDLE events_[2];
};

TEST_F(SampleTest, StreamGeometryIsSixteenSegmentsOfThreeSixteenthsOfASecond) {
  CSample s(0, CSound::m_pDS);
  ASSERT_TRUE(s.Create(nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(22050, 1)).c_str(), 1));
  EXPECT_TRUE(s.m_bStream);
  // Mono 16-bit at 22,050 Hz is 44,100 bytes a second. 3/16 of that is 8,268.75, cut to 8,268,
  // which is a whole number of 2-byte frames. Sixteen of these make the ring of 132,288 bytes,
  // about 3 s.
  EXPECT_EQ(s.m_dwSegmentBytes, 8268u);
  EXPECT_EQ(s.m_dwBufferBytes, 132288u);
  EXPECT_EQ(s.m_nChannel, CSound::kStreamChannels);
  // A channel number equal to the group's channel count means "on no channel", as valid numbers
  // end one below it. Group 0 uses the stream count and group 1 the effect count.
  EXPECT_EQ(CSample(1, CSound::m_pDS).m_nChannel, CSound::kEffectChannels);
}

TEST_F(SampleTest, ModeTwoChoosesStaticOrStreamFromMemory) {
  CSample plain(1, CSound::m_pDS);
  ASSERT_TRUE(plain.Create(nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(44100, 5)).c_str(), 2));
  EXPECT_FALSE(plain.m_bStream);
  // Static: the buffer is exactly as large as the data, 44,100 frames of 2 bytes.
  EXPECT_EQ(plain.m_dwBufferBytes, 88200u);

  CSample looped(1, CSound::m_pDS);
  ASSERT_TRUE(looped.Create(
      nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(44100, 5).Loop(100, 200), "l.wav").c_str(),
      2));
  // Same length as the plain file, but the loop region makes it a stream, with the data held in
  // memory. The loop points are byte offsets: frames 100 and 200 become 200 and 400.
  EXPECT_TRUE(looped.m_bStream);
  EXPECT_TRUE(looped.m_Wave.IsReadingFromMemory());
  EXPECT_EQ(looped.m_dwStartLoopPos, 200u);
  EXPECT_EQ(looped.m_dwEndLoopPos, 400u);

  CSample longer(1, CSound::m_pDS);
  ASSERT_TRUE(longer.Create(
      nullptr, Write(fixtures::WaveFile(1, 8000, 8).Constant(8000 * 4, 0), "4s.wav").c_str(), 2));
  // 4 s is more than a ring of sixteen 3/16 s segments can hold, so this one streams, and it reads
  // from the file instead of memory.
  EXPECT_TRUE(longer.m_bStream);
  EXPECT_FALSE(longer.m_Wave.IsReadingFromMemory());
}

TEST_F(SampleTest, LoopPointsAreKeptInsideTheData) {
  struct Case {
    std::uint32_t start, end;
    DWORD wantStart, wantEnd;
  } cases[] = {
      {10, 20, 20, 40},      // in frames of 2 bytes
      {10, 5000, 20, 2000},  // end past the data: clamped to it
      {20, 10, 0, 0},        // start after the end: no loop
      {5000, 6000, 0, 0},    // start past the data: no loop
      {10, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    CSample s(1, CSound::m_pDS);
    ASSERT_TRUE(s.Create(
        nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(1000, 3).Loop(c.start, c.end)).c_str(), 0));
    // Both fields are 0 when there is no usable loop. An end of 0 can stand for "no loop" because
    // a kept loop has its end after its start.
    EXPECT_EQ(s.m_dwStartLoopPos, c.wantStart);
    EXPECT_EQ(s.m_dwEndLoopPos, c.wantEnd);
  }
  CSample none(1, CSound::m_pDS);
  ASSERT_TRUE(none.Create(
      nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(100, 3).SamplerWithoutLoop()).c_str(), 0));
  // A sampler chunk alone does not make a loop; it has to contain one.
  EXPECT_EQ(none.m_dwEndLoopPos, 0u);
}

TEST_F(SampleTest, LoopedStreamFromMemoryFillsTheRingWithTheLoopRegion) {
  // 8 frames 0..70, loop over frames 2..5: the ring holds 0 10 20 30 40 50, then 20 30 40 50 ...
  CSample s(1, CSound::m_pDS);
  // The end given to Loop is the first frame after the region, so 2 and 6 loop over frames 2 to 5,
  // the values 20 to 50.
  auto wave = fixtures::WaveFile(1, 22050, 16).Ramp(8, 10).Loop(2, 6);
  ASSERT_TRUE(s.Create(nullptr, Write(wave).c_str(), 2));
  ASSERT_TRUE(s.SetLoopMode(2, events_[0], events_[1]));
  EXPECT_TRUE(s.m_bLoop);
  ASSERT_TRUE(s.Play());
  // The whole ring is already filled when Play returns, so it can be checked without a refill
  // thread.
  auto ring = RingBytes(s);
  const auto* v = reinterpret_cast<const std::int16_t*>(ring.data());
  const std::int16_t want[] = {0, 10, 20, 30, 40, 50, 20, 30, 40, 50, 20};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(v[i], want[i]) << i;
  std::int16_t lastFrame = v[ring.size() / 2 - 1];
  // The last frame of the ring must still come from the loop region. 60 or 70 would mean that
  // reading ran on past the loop end.
  EXPECT_TRUE(lastFrame >= 20 && lastFrame <= 50);
}

TEST_F(SampleTest, LoopRegionCutShortByDamagedDataStillEnds) {
  // The data chunk claims more than the file holds and the loop lies in the missing part.
  CSample s(1, CSound::m_pDS);
  // Loop frames 150 to 400 are bytes 300 to 800: inside the 4,000 bytes declared, but past the 200
  // bytes that are there. The loop is therefore judged by the real data and dropped.
  auto wave = fixtures::WaveFile(1, 22050, 16).Ramp(100, 1).Loop(150, 400).DeclaredDataSize(4000);
  ASSERT_TRUE(s.Create(nullptr, Write(wave).c_str(), 1));
  EXPECT_EQ(s.m_dwEndLoopPos, 0u);  // the real data ends at frame 100
  ASSERT_TRUE(s.SetLoopMode(1, events_[0], events_[1]));
  ASSERT_TRUE(s.Play());  // loops over the whole data without spinning
  auto ring = RingBytes(s);
  const auto* v = reinterpret_cast<const std::int16_t*>(ring.data());
  EXPECT_EQ(v[99], 99);
  EXPECT_EQ(v[100], 0);
}

TEST_F(SampleTest, StreamEndsAfterTheEndNotificationPassedOftenEnough) {
  // 5 s at 22,050 Hz mono 16-bit: 220,500 bytes in a ring of 132,288: (220,500 - 1) / 132,288 = 1.
  CSample s(0, CSound::m_pDS);
  ASSERT_TRUE(s.Create(nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(110250, 0)).c_str(), 2));
  ASSERT_TRUE(s.SetLoopMode(0, events_[0], events_[1]));
  EXPECT_EQ(s.m_dwEndTotal, 1u);
  // The end lies at ring offset 220,499 - 132,288 = 88,211. Playback first passes it in the first
  // trip round the ring, when data is still to come, so OnEnd returns 1. The second pass is the
  // real end and returns 3.
  EXPECT_EQ(s.OnEnd(), 1);
  EXPECT_EQ(s.OnEnd(), 3);

  CSample loop(0, CSound::m_pDS);
  ASSERT_TRUE(
      loop.Create(nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(110250, 0), "b.wav").c_str(), 2));
  ASSERT_TRUE(loop.SetLoopMode(1, events_[0], events_[1]));
  EXPECT_EQ(loop.OnEnd(), 2);  // looping without an end point: every pass is a loop

  CSample once(1, CSound::m_pDS);
  ASSERT_TRUE(once.Create(
      nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(100, 0).Loop(10, 50), "c.wav").c_str(), 0));
  ASSERT_TRUE(once.SetLoopMode(2, events_[0], events_[1]));
  ASSERT_TRUE(once.Play());
  MixStereo(10);
  EXPECT_EQ(once.OnEnd(), 2);  // static loop: back to the loop start
  DWORD play = 0;
  once.m_pDSB->GetCurrentPosition(&play, nullptr);
  // Positions are in bytes: loop start frame 10 times 2 bytes.
  EXPECT_EQ(play, 20u);
}

TEST_F(SampleTest, ConsoleUnitsBecomeDirectSoundUnits) {
  // Volumes are hundredths of a decibel, 2000 * log10(v / 16383). Half volume gives -602, and 1
  // gives -8428.8, cut towards zero. 0 has no logarithm and is set to the minimum of -10000.
  EXPECT_EQ(CSample::VolumeToDirectSound(8191), -602);
  EXPECT_EQ(CSample::VolumeToDirectSound(0), -10000);
  EXPECT_EQ(CSample::VolumeToDirectSound(16383), 0);
  EXPECT_EQ(CSample::VolumeToDirectSound(1), -8428);
  EXPECT_EQ(CSample::PanToDirectSound(-16383), -10000);
  EXPECT_EQ(CSample::PanToDirectSound(16383), 10000);
  // Pan is how far the other side is turned down: 8192 leaves it 8191 of 16383, which is 602
  // hundredths of a decibel. The sign names the louder side, with minus for left.
  EXPECT_EQ(CSample::PanToDirectSound(8192), 602);
  EXPECT_EQ(CSample::PanToDirectSound(-8192), -602);
  // Pitch 4096 stands for 48,000 Hz and scales linearly, so 2048 is half of that.
  EXPECT_EQ(CSample::PitchToFrequency(2048), 24000u);
  EXPECT_EQ(CSample::PitchToFrequency(4096), 48000u);

  CSample s(1, CSound::m_pDS);
  ASSERT_TRUE(s.Create(nullptr, Write(fixtures::WaveFile(2, 22050, 16).Constant(10, 0)).c_str(), 0));
  // Left and right levels become one volume and one pan. The louder side sets the volume, here
  // full, and the difference 8191 - 16383 = -8192 sets the pan towards the left.
  ASSERT_TRUE(s.SetVolumePan(16383, 8191));
  LONG v, p;
  s.m_pDSB->GetVolume(&v);
  s.m_pDSB->GetPan(&p);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(p, CSample::PanToDirectSound(-8192));
  ASSERT_TRUE(s.SetVolumePan(0, 0));
  s.m_pDSB->GetVolume(&v);
  EXPECT_EQ(v, -10000);
  DWORD hz;
  ASSERT_TRUE(s.SetPitch(2048));
  s.m_pDSB->GetFrequency(&hz);
  EXPECT_EQ(hz, 24000u);
  // Below DirectSound's lowest frequency, so it is raised to 100 Hz.
  ASSERT_TRUE(s.SetFrequency(50));
  s.m_pDSB->GetFrequency(&hz);
  EXPECT_EQ(hz, 100u);
  // 0 is DirectSound's value for the original frequency, which brings back the file's own 22,050
  // Hz.
  ASSERT_TRUE(s.SetFrequency(0));
  s.m_pDSB->GetFrequency(&hz);
  EXPECT_EQ(hz, 22050u);
}

// Files that do not open are logged with their name; a format the sound buffer refuses leaves the
// DXLOG block of the refused call.
TEST_F(SampleTest, DamagedFilesDoNotOpen) {
  ScratchHome home;
  AppLogRestartForTest();
  struct Case {
    const char* what;
    fixtures::WaveFile wave;
  } cases[] = {
      {"short fmt", fixtures::WaveFile(1, 22050, 16).Constant(10, 0).FmtBytes(14)},
      {"not WAVE", fixtures::WaveFile(1, 22050, 16).Constant(10, 0).Form("AVI ")},
      // Loop set-up divides by the block alignment; buffers are sized from the byte rate.
      {"block align 0", fixtures::WaveFile(1, 22050, 16).Constant(10, 0).Loop(1, 5).BlockAlignField(0)},
      {"byte rate of 256 MB a second",
       fixtures::WaveFile(1, 22050, 16).Constant(400, 0).BytesPerSecondField(0x10000000)},
      {"byte rate below rate x align",
       fixtures::WaveFile(2, 22050, 16).Constant(10, 0).BytesPerSecondField(1000)},
  };
  std::string expected;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSample s(1, CSound::m_pDS);
    const std::string path = Write(c.wave, c.what);
    EXPECT_FALSE(s.Create(nullptr, path.c_str(), 0));
    EXPECT_EQ(s.m_pDSB, nullptr);
    // The lines are gathered in order and compared with the whole log after the loop, so an extra,
    // missing or swapped entry fails the test too.
    expected += "[ERROR] CSample::Create: m_Wave.Open(0x00000000, \"" + path + "\", WAVEFILE_READ)\n";
  }
  const std::string none = (dir_ / "none.wav").string();
  CSample missing(1, CSound::m_pDS);
  EXPECT_FALSE(missing.Create(nullptr, none.c_str(), 0));
  expected += "[ERROR] CSample::Create: m_Wave.Open(0x00000000, \"" + none + "\", WAVEFILE_READ)\n";
  EXPECT_EQ(home.Read(home.LogPath()), expected);

  AppLogRestartForTest();
  CSample floating(1, CSound::m_pDS);
  EXPECT_FALSE(floating.Create(nullptr, Write(fixtures::WaveFile(3, 22050, 16).Constant(10, 0)).c_str(), 0));
  EXPECT_EQ(floating.m_pDSB, nullptr);
  const std::string log = home.Read(home.LogPath());
  EXPECT_NE(log.find("DXLOG"), std::string::npos) << log;
  // The source relative to the tree, whatever folder was built.
  EXPECT_NE(log.find("\nfile = qmk/Sample"), std::string::npos) << log;
  EXPECT_EQ(log.find("file = /"), std::string::npos) << log;
  EXPECT_NE(log.find("code = DSERR_BADFORMAT(0x88780064)\nfunc = CSound::m_pDS->CreateSoundBuffer(&dsbd, "
                     "&m_pDSB, NULL)\n"),
            std::string::npos)
      << log;
}

TEST_F(SampleTest, ClonesShareTheSoundAndTakeTurns) {
  CSample s(1, CSound::m_pDS);
  ASSERT_TRUE(s.Create(nullptr, Write(fixtures::WaveFile(1, 48000, 16).Constant(100, 1000)).c_str(), 0));
  EXPECT_EQ(s.GetFreeInstance(), &s);
  s.m_nChannel = 3;  // as if attached
  // The original is taken, so a clone is made and entered in its list. A later call gives out a
  // free clone again before it makes another, which is why the count stays at 2 below.
  CSample* clone = s.GetFreeInstance();
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, &s);
  EXPECT_EQ(s.m_Duplicates.GetCount(), 1);
  EXPECT_EQ(clone->m_dwBufferBytes, s.m_dwBufferBytes);
  clone->m_nChannel = 4;
  CSample* third = s.GetFreeInstance();
  EXPECT_NE(third, clone);
  third->m_nChannel = CSound::kEffectChannels;
  EXPECT_EQ(s.GetFreeInstance(), third);
  EXPECT_EQ(s.m_Duplicates.GetCount(), 2);
  clone->m_nChannel = CSound::kEffectChannels;
  s.m_nChannel = CSound::kEffectChannels;
  // Both play the shared data.
  ASSERT_TRUE(s.SetLoopMode(0, events_[0], events_[1]));
  ASSERT_TRUE(clone->SetLoopMode(0, events_[0], events_[1]));
  s.SetVolume(16383);
  clone->SetVolume(16383);
  s.Play();
  clone->Play();
  auto out = MixStereo(2);
  // Two voices of 1000 at full volume add up to 2000, which shows that the clone plays the
  // original's data.
  EXPECT_EQ(out[0], 2000);
  // The original owns its clones: Release empties the list, and the test deletes none of them
  // itself.
  s.Release();
  EXPECT_EQ(s.m_Duplicates.GetCount(), 0);
}

// Global because the stop call is a plain function that gets only a group and a channel, with no
// place for a pointer to the test.
std::vector<std::pair<int, int>> g_stops;
bool RecordStop(int group, int channel) {
  g_stops.emplace_back(group, channel);
  return true;
}

// A sample released while on a channel is taken off it through its owner's call, once per sample,
// clones included; without an owner, or on no channel, nothing is called.
TEST_F(SampleTest, ReleaseTakesTheSampleOffItsChannelThroughTheOwnersCall) {
  using Stops = std::vector<std::pair<int, int>>;
  const struct {
    int group;
    int channel;
    int cloneChannel;  // -1: no clone
    bool owner;
    Stops stops;
  } cases[] = {
      {1, 5, -1, true, {{1, 5}}},
      {0, 24, -1, true, {{0, 24}}},
      {1, 3, 7, true, {{1, 7}, {1, 3}}},
      {1, kSoundEffectChannels, -1, true, {}},
      {0, kSoundStreamChannels, -1, true, {}},
      {1, 5, -1, false, {}},
  };
  for (const auto& c : cases) {
    g_stops.clear();
    CSample::SetChannelStop(c.owner ? RecordStop : nullptr);
    {
      // The inner block ends the sample's life before the stops are compared, so it is the
      // destructor that releases it.
      CSample s(c.group, CSound::m_pDS);
      ASSERT_TRUE(s.Create(nullptr, Write(fixtures::WaveFile(1, 22050, 16).Constant(2205, 1)).c_str(), 0));
      if (c.cloneChannel >= 0) {
        CSample* clone = s.Duplicate();
        ASSERT_NE(clone, nullptr);
        // The channel numbers are set by hand, with no CSound channel behind them. In the case
        // with channels 3 and 7 the clone's stop is expected before the original's.
        clone->m_nChannel = c.cloneChannel;
      }
      s.m_nChannel = c.channel;
    }
    EXPECT_EQ(g_stops, c.stops) << c.group << " " << c.channel;
  }
  // The stop call is shared by all samples, so it is cleared to keep samples of later tests from
  // reaching RecordStop.
  CSample::SetChannelStop(nullptr);
}

}  // namespace
