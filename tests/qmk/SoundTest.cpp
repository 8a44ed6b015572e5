// CSound with its five real threads over the manual mixer: sample lists loaded by the request
// thread, streams refilled by the refill thread, ends handled by the end thread. Every wait has a
// time-out.
#include "qmk/qmkSound/Sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <list>

#include "ScratchFolder.h"
#include "SoundTestSupport.h"
#include "fixtures/WaveFile.h"
#include "qmk/Sample/Sample.h"
#include "qmk/console/SoundHandle.h"

namespace {

class SoundTest : public testing::Test {
 protected:
  void SetUp() override { StartManualSound(); }
  void TearDown() override { StopManualSound(); }
  // A list of one record named path, in the state "named".
  void NameList(SoundSampleRecord* list, const std::string& path) {
    names_.push_back(path);
    list[0] = {SoundHandleOf(names_.back().c_str()), 0, 0, SAMPLE_NAMED, 0};
    list[1] = {0, -1, 0, 0, 0};
  }
  bool Loaded(SoundSampleRecord* list) {
    return WaitUntil([&] { return CSound::RecordState(list[0]) == SAMPLE_LOADED; });
  }

  support::ScratchFolder dir_;
  std::list<std::string> names_;
};

// A 16-bit mono ramp at 48 kHz that does not repeat within 5 s.
std::int16_t RampAt(std::uint32_t frame) { return std::int16_t(frame % 30011); }

fixtures::WaveFile Ramp48k(std::uint32_t frames) {
  std::vector<std::int16_t> s(frames);
  for (std::uint32_t i = 0; i < frames; ++i) s[i] = RampAt(i);
  return fixtures::WaveFile(1, 48000, 16).Samples(s);
}

TEST_F(SoundTest, StreamChannelPlaysALongFileThroughTheRefillAndEndThreads) {
  const std::uint32_t frames = 48000 * 5;
  Ramp48k(frames).Write(dir_ / "v.wav");
  SoundSampleRecord list[2];
  NameList(list, (dir_ / "v.wav").string());
  ASSERT_TRUE(CSound::RequestSampleList(list, 0, 2, nullptr, nullptr));
  ASSERT_TRUE(Loaded(list));
  CSample* sample = CSound::RecordSample(list[0]);
  ASSERT_NE(sample, nullptr);
  EXPECT_TRUE(sample->m_bStream);

  ASSERT_TRUE(CSound::SetMasterVolume(16383, 16383));
  ASSERT_TRUE(CSound::StreamSetVolume(24, 16383, 16383));
  ASSERT_TRUE(CSound::StreamAttach(24, sample, 0));
  int endFlag = 7;
  ASSERT_TRUE(CSound::StreamPlay(24, &endFlag));
  EXPECT_EQ(endFlag, 0);

  // Mix in steps of half a segment; after each segment the refill thread must have refilled it.
  const std::uint32_t step = sample->m_dwSegmentBytes / 2 / 2;
  const DWORD segment = sample->m_dwSegmentBytes;
  const DWORD endOffset = (frames * 2 - 1) % sample->m_dwBufferBytes;
  ASSERT_EQ(sample->m_dwEndTotal, 1u);
  std::uint32_t played = 0;
  bool exact = true;
  while (played + step <= frames) {
    auto out = MixStereo(step);
    for (std::uint32_t k = 0; k < step && exact; ++k)
      if (out[2 * k] != RampAt(played + k) || out[2 * k + 1] != RampAt(played + k)) {
        ADD_FAILURE() << "frame " << played + k << ": " << out[2 * k] << " want " << RampAt(played + k);
        exact = false;
      }
    played += step;
    // Segment boundaries passed so far (the notification sits on each segment's last frame).
    // Each notification is waited for before the next can come, as the threads' events do not count.
    const DWORD refills = (played * 2 + 1) / segment;
    const DWORD endPasses = played * 2 > endOffset ? 1 : 0;
    ASSERT_TRUE(WaitUntil([&] {
      EnterCriticalSection(&CSound::m_Stream[24].cs);
      const CSample* s = CSound::m_Stream[24].pSample;
      const bool done =
          s && s->m_dwWriteOffset == (refills * segment) % s->m_dwBufferBytes && s->m_dwEndCount == endPasses;
      LeaveCriticalSection(&CSound::m_Stream[24].cs);
      return done;
    })) << "refill after "
        << played << " frames";
  }
  MixStereo(frames - played + 48000);
  // The end thread stops the channel once the end notification has passed often enough.
  ASSERT_TRUE(WaitUntil([&] { return endFlag == 1; }));
  EXPECT_EQ(CSound::m_Stream[24].pSample, nullptr);
  EXPECT_EQ(CSound::m_nActive[0], 0);
  // Stopping the group's last channel played the silence buffer once.
  DWORD status = 0;
  CSound::m_pDSB->GetStatus(&status);
  EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING));
  CSound::UnloadSampleList(list);
  EXPECT_EQ(CSound::RecordState(list[0]), SAMPLE_NAMED);
}

TEST_F(SoundTest, LoopingStreamSetsItsEndFlagAtTheFirstLoopEndAndPlaysOn) {
  Ramp48k(48000 / 2).Loop(0, 48000 / 2).Write(dir_ / "l.wav");
  SoundSampleRecord list[2];
  NameList(list, (dir_ / "l.wav").string());
  ASSERT_TRUE(CSound::RequestSampleList(list, 0, 2, nullptr, nullptr));
  ASSERT_TRUE(Loaded(list));
  CSound::SetMasterVolume(16383, 16383);
  CSound::StreamSetVolume(3, 16383, 16383);
  ASSERT_TRUE(CSound::StreamAttach(3, CSound::RecordSample(list[0]), 1));
  int endFlag = 0;
  ASSERT_TRUE(CSound::StreamPlay(3, &endFlag));
  MixStereo(48000 / 4);
  EXPECT_EQ(endFlag, 0);
  MixStereo(48000 / 4 + 100);
  ASSERT_TRUE(WaitUntil([&] { return endFlag == 1; }));
  EXPECT_EQ(CSound::m_Stream[3].pEndFlag, nullptr);
  endFlag = 0;
  for (int i = 0; i < 4; ++i) {
    auto out = MixStereo(48000 / 8);
    (void)out;
  }
  EXPECT_TRUE(CSound::StreamIsPlaying(3));
  EXPECT_EQ(endFlag, 0);
  CSound::StreamStop(3);
  EXPECT_FALSE(CSound::StreamIsPlaying(3));
}

TEST_F(SoundTest, EffectChannelEndsByItselfAndIsFreed) {
  fixtures::WaveFile(1, 48000, 16).Constant(480, 5000).Write(dir_ / "e.wav");
  SoundSampleRecord list[2];
  NameList(list, (dir_ / "e.wav").string());
  ASSERT_TRUE(CSound::LoadSampleList(list, 1, 2));
  ASSERT_EQ(CSound::RecordState(list[0]), SAMPLE_LOADED);
  CSound::SetMasterVolume(16383, 16383);
  ASSERT_TRUE(CSound::EffectAttach(5, CSound::RecordSample(list[0]), 2));
  ASSERT_TRUE(CSound::EffectSetVolume(5, 16383, 16383));
  ASSERT_TRUE(CSound::EffectPlay(5));
  // The same sound on a second channel plays from a clone.
  ASSERT_TRUE(CSound::EffectAttach(6, CSound::RecordSample(list[0]), 2));
  EXPECT_NE(CSound::m_Effect[6].pSample, CSound::m_Effect[5].pSample);
  ASSERT_TRUE(CSound::EffectSetVolume(6, 16383, 0));
  ASSERT_TRUE(CSound::EffectPlay(6));
  auto out = MixStereo(10);
  EXPECT_EQ(out[0], 10000);
  EXPECT_EQ(out[1], 5000);
  MixStereo(600);
  ASSERT_TRUE(WaitUntil([] { return CSound::m_nActive[1] == 0; }));
  EXPECT_FALSE(CSound::EffectIsPlaying(5));
  EXPECT_EQ(CSound::m_Effect[5].pSample, nullptr);
}

TEST_F(SoundTest, MasterVolumeScalesTheChannels) {
  fixtures::WaveFile(1, 48000, 16).Constant(48000, 8000).Write(dir_ / "m.wav");
  SoundSampleRecord list[2];
  NameList(list, (dir_ / "m.wav").string());
  ASSERT_TRUE(CSound::LoadSampleList(list, 0, 1));
  ASSERT_TRUE(CSound::StreamAttach(0, CSound::RecordSample(list[0]), 1));
  CSound::StreamSetVolume(0, 16383, 16383);
  ASSERT_TRUE(CSound::StreamPlay(0, nullptr));
  EXPECT_EQ(MixStereo(4)[2], 0);  // master volume 0 until set
  ASSERT_TRUE(CSound::SetMasterVolume(8191, 16383));
  auto out = MixStereo(4);
  EXPECT_NEAR(out[2], 4000, 1);
  EXPECT_EQ(out[3], 8000);
  // A negative value keeps the stored side.
  ASSERT_TRUE(CSound::StreamSetVolume(0, -1, 8191));
  out = MixStereo(4);
  EXPECT_NEAR(out[2], 4000, 1);
  EXPECT_NEAR(out[3], 4000, 1);
  // Pitch 2048 plays at 24,000 samples per second.
  ASSERT_TRUE(CSound::StreamSetPitch(0, 2048));
  DWORD hz = 0;
  CSound::m_Stream[0].pSample->m_pDSB->GetFrequency(&hz);
  EXPECT_EQ(hz, 24000u);
  ASSERT_TRUE(CSound::StreamSetPitch(0, int(0x80000000u)));
  EXPECT_EQ(CSound::m_Stream[0].nPitch, 2048);
}

TEST_F(SoundTest, NotePitchFollowsSemitonesAndFineSteps) {
  fixtures::WaveFile(1, 22050, 16).Constant(100, 1).Write(dir_ / "n.wav");
  SoundSampleRecord list[2];
  NameList(list, (dir_ / "n.wav").string());
  ASSERT_TRUE(CSound::LoadSampleList(list, 1, 0));
  ASSERT_TRUE(CSound::EffectAttach(0, CSound::RecordSample(list[0]), 0));
  struct Case {
    int coarse, fine;
    DWORD hz;
  } cases[] = {{0, 0, 22050},   {12, 0, 44100},   {-12, 0, 11025}, {7, 0, 33037},
               {0, 127, 23361}, {0, -128, 20802}, {48, 0, 100000}, {-100, 0, 100}};
  for (const Case& c : cases) {
    ASSERT_TRUE(CSound::EffectSetNotePitch(0, c.coarse, c.fine));
    DWORD hz = 0;
    CSound::m_Effect[0].pSample->m_pDSB->GetFrequency(&hz);
    EXPECT_EQ(hz, c.hz) << c.coarse << " " << c.fine;
  }
  EXPECT_TRUE(CSound::EffectSetNotePitch(1, 3, 3));  // nothing attached
}

TEST_F(SoundTest, RequestsAndUnloads) {
  fixtures::WaveFile(1, 22050, 16).Constant(100, 1).Write(dir_ / "r.wav");
  SoundSampleRecord list[2];
  NameList(list, (dir_ / "r.wav").string());
  std::atomic<int> calls{0};
  auto callback = [](SoundSampleRecord*, void* arg) { ++*static_cast<std::atomic<int>*>(arg); };
  ASSERT_TRUE(CSound::RequestSampleList(list, 1, 2, callback, &calls));
  // Unloading while the request thread may still load waits for it, then deletes the sample.
  CSound::UnloadSampleList(list);
  EXPECT_EQ(CSound::RecordState(list[0]), SAMPLE_NAMED);
  EXPECT_EQ(CSound::m_SampleList.GetCount(), 0);
  ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));

  ASSERT_TRUE(CSound::RequestSampleList(list, 1, 2, callback, &calls));
  ASSERT_TRUE(Loaded(list));
  ASSERT_TRUE(WaitUntil([&] { return calls == 2; }));
  // Nothing left to load: no request is posted.
  EXPECT_TRUE(CSound::RequestSampleList(list, 1, 2, callback, &calls));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls, 2);

  // A failed load puts the record back to "named".
  SoundSampleRecord bad[3];
  NameList(bad, (dir_ / "missing.wav").string());
  bad[1] = bad[0];
  bad[2] = {0, -1, 0, 0, 0};
  EXPECT_FALSE(CSound::LoadSampleList(bad, 1, 2));
  EXPECT_EQ(CSound::RecordState(bad[0]), SAMPLE_NAMED);
  ASSERT_TRUE(CSound::RequestSampleList(bad, 1, 2, callback, &calls));
  ASSERT_TRUE(WaitUntil([&] { return calls == 3; }));
  EXPECT_EQ(CSound::RecordState(bad[0]), SAMPLE_NAMED);
  EXPECT_EQ(CSound::RecordState(bad[1]), SAMPLE_NAMED);
}

}  // namespace

namespace {

// Normal mode: the device opens SDL's audio output; headless, the dummy driver serves it.
TEST(SoundDevice, StartsOnTheDummyDriverAndFailsWithoutADriver) {
  dsound::SetManualMode(false);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CSound::Init(nullptr));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(CSound::m_pDS, nullptr);
  CSound::Term();  // the window's end calls it whatever Init did
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(CSound::Init(nullptr));
  EXPECT_NE(CSound::m_pDSB, nullptr);
  CSound::Term();
  EXPECT_EQ(dsound::LiveBufferCount(), 0);
}

}  // namespace
