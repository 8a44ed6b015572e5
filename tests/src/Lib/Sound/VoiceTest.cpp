// CADPCMEx streaming "VAG/%02d/%03d.wav" on stream channel 24, and the double-buffer reader.
#include "Lib/Sound/ADPCMEx.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ScratchFolder.h"
#include "SoundTestSupport.h"
#include "fixtures/WaveFile.h"
#include "qmk/Sample/Sample.h"
#include "qmk/console/SoundKernel.h"
#include "qmk/qmkSound/Sound.h"

namespace {

class VoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("PELMO_DEBUG", "1", 1);
    dir_.EnterAsWorkingFolder();
    std::filesystem::create_directories("VAG/03");
    char name[64];
    std::snprintf(name, sizeof name, "VAG/%02d/%03d.wav", 3, 12);
    name_ = name;
    fixtures::WaveFile(1, 48000, 16).Constant(48000, 16000).Loop(0, 48000).Write(name_);
    StartManualSound();
  }
  void TearDown() override { StopManualSound(); }
  support::ScratchFolder dir_;
  std::string name_;
};

TEST_F(VoiceTest, StreamsAWavOnChannel24) {
  CADPCMEx voice;
  voice.Init();
  EXPECT_EQ(CSound::m_nMasterLeft, 16383);
  ASSERT_TRUE(voice.Start(name_.c_str()));
  ASSERT_TRUE(WaitUntil([&] { return voice.IsReady(); }));
  ASSERT_TRUE(voice.Play());
  EXPECT_FALSE(voice.Play());  // both bits set: nothing more
  EXPECT_TRUE(CSound::StreamIsPlaying(SK_VOICE_CHANNEL));
  // The stored voice volume 13,106 of 16,383, at full master volume.
  const double gain = std::pow(10.0, CSample::VolumeToDirectSound(13106) / 2000.0);
  auto out = MixStereo(4);
  EXPECT_NEAR(out[0], 16000 * gain, 1);
  // Looping until told otherwise: the loop end sets the end flag, which is no finish yet.
  MixStereo(48000 + 100);
  ASSERT_TRUE(WaitUntil([&] { return voice.m_nEnd[0] == 1; }));
  EXPECT_FALSE(voice.IsFinished());
  voice.SetLoop(0);
  EXPECT_TRUE(voice.IsFinished());
  voice.SetVolume(50);
  EXPECT_EQ(CSound::m_nMasterLeft, 63 * 16383 / 127);
  ASSERT_TRUE(voice.Stop());
  EXPECT_FALSE(CSound::StreamIsPlaying(SK_VOICE_CHANNEL));
  EXPECT_EQ(voice.m_nStream[0], -1);
  EXPECT_EQ(CSound::m_SampleList.GetCount(), 0);
}

TEST_F(VoiceTest, SecondStartWithoutStopIsReported) {
  CADPCMEx voice;
  voice.Init();
  ASSERT_TRUE(voice.Start(name_.c_str()));
  testing::internal::CaptureStderr();
  voice.Start(name_.c_str());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(win32::Cp932ToUtf8("CADPCMEx::set_stream 多重Open\n")), std::string::npos) << log;
  ASSERT_TRUE(WaitUntil([&] { return voice.IsReady(); }));
  voice.Stop();
}

TEST(VagFileStream, ReadsAcrossTheTwoHalves) {
  vagFileStream s;
  s.InitBuffer(4, 8);
  for (int i = 0; i < 8; ++i) {
    s.Half(0)[i] = std::uint8_t(i);
    s.Half(1)[i] = std::uint8_t(100 + i);
  }
  s.SetFilled(0, 6);
  s.SetFilled(1, 8);
  std::uint8_t out[16] = {};
  EXPECT_EQ(s.Read(out, 4, 100), 4u);
  EXPECT_EQ(out[3], 3);
  EXPECT_EQ(s.Read(out, 5, 100), 5u);  // 2 from half 0, 3 from half 1
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[2], 100);
  EXPECT_EQ(s.m_nCurrent, 1);
  EXPECT_EQ(s.Read(out, 10, 100), 5u);  // half 0 was reset: only what half 1 holds
  EXPECT_EQ(s.m_nPosition, 14u);
  EXPECT_EQ(s.Read(out, 10, 14), 0u);  // the stream has no more
}

}  // namespace
