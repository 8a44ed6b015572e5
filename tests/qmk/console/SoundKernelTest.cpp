// Sound-kernel calls on generated banks: binding, playing a note's tone on the effect channels,
// chains, status, the limits of the tables, damaged banks and the voice stream. Real sound threads
// over the manual mixer; waits have time-outs.
#include "qmk/console/SoundKernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ScratchFolder.h"
#include "SoundTestSupport.h"
#include "fixtures/SoundBank.h"
#include "fixtures/WaveFile.h"
#include "qmk/Sample/Sample.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkSound/Sound.h"
#include "qmk/console/SoundHandle.h"

namespace {

using fixtures::SeqBankFile;

class SoundKernelTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.EnterAsWorkingFolder();
    std::filesystem::create_directories("SE/test");
    fixtures::WaveFile(1, 48000, 16).Constant(480, 10000).Write("SE/test/a.wav");
    fixtures::WaveFile(1, 24000, 16).Constant(48000, 2000).Write("SE/test/b.wav");
    StartManualSound();
    SoundKernelSetPanVolume(3, 128, 127, 127);
  }
  void TearDown() override { StopManualSound(); }
  // Binds sq, whd and wbd the way the sequencer does; returns the link.
  int Bind() {
    const int seq = SoundKernelBindSeqBank(0, -1, sq_.data(), std::uint32_t(sq_.size()));
    EXPECT_GE(seq, 0);
    const int wave = SoundKernelBindWaveBank(3, -1, whd_.data(), std::uint32_t(whd_.size()), wbd_.data(),
                                             std::uint32_t(wbd_.size()));
    EXPECT_GE(wave, 0);
    const int link =
        SoundKernelBindWaveBank(5, -1, reinterpret_cast<void*>(std::intptr_t(wave)), 0, nullptr, 0);
    EXPECT_GE(link, 0);
    EXPECT_EQ(SoundKernelBindSeqBank(5, link, reinterpret_cast<void*>(std::intptr_t(seq)), 0), link);
    return link;
  }
  void MakeBank(const SeqBankFile& seq, const fixtures::WaveBankFiles& wave) {
    sq_ = seq.Bytes();
    whd_ = wave.Whd();
    wbd_ = wave.Wbd();
  }
  LONG Volume(int channel) {
    LONG v = 1;
    CSound::m_Effect[channel].pSample->m_pDSB->GetVolume(&v);
    return v;
  }
  LONG Pan(int channel) {
    LONG p = 1;
    CSound::m_Effect[channel].pSample->m_pDSB->GetPan(&p);
    return p;
  }

  support::ScratchFolder dir_;
  std::vector<std::uint8_t> sq_, whd_, wbd_;
};

fixtures::WaveBankFiles TwoSounds() {
  fixtures::WaveBankFiles bank;
  bank.Sound("SE\\test\\a.wav").Sound("SE/TEST/B.WAV");
  bank.Tone(0, 0, 0, {0, 127, 64, 0, 0});
  bank.Tone(0, 0, 1, {1, 64, 0, 12, 0});
  bank.Tone(1, 2, 0, {1, 127, 127, 0, 0});
  return bank;
}

TEST_F(SoundKernelTest, PlaysANotesToneAndReportsTheEnd) {
  MakeBank(SeqBankFile().Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)})), TwoSounds());
  const int link = Bind();
  const int handle = sceSkSsPlaySESQ(link, 0, 10, 0, 0);
  ASSERT_EQ(handle, 0);
  ASSERT_NE(CSound::m_Effect[0].pSample, nullptr);
  EXPECT_EQ(Volume(0), 0);
  EXPECT_EQ(Pan(0), 0);
  auto out = MixStereo(4);
  EXPECT_EQ(out[0], 10000);
  EXPECT_EQ(out[1], 10000);
  EXPECT_EQ(SoundKernelSeqStatus(link, 3, 10, handle), 0);
  // Only command 3 asks about the chain; every other command answers 0, playing or not.
  for (std::uint16_t command : {0, 1, 2, 4, 0xFFFF})
    EXPECT_EQ(SoundKernelSeqStatus(link, command, 10, handle), 0);
  MixStereo(600);
  ASSERT_TRUE(WaitUntil([&] { return SoundKernelSeqStatus(link, 3, 10, handle) == SK_STATUS_DONE; }));
  for (std::uint16_t command : {0, 2, 0xFFFF}) EXPECT_EQ(SoundKernelSeqStatus(link, command, 10, handle), 0);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 2, 10, handle), 0);
  EXPECT_EQ(SoundKernelChainChannels(handle, nullptr, 0), 0);
}

TEST_F(SoundKernelTest, NotesChainOnFurtherChannelsWithTheirVolumePanAndPitch) {
  MakeBank(
      SeqBankFile().Sequence(
          0, 3,
          SeqBankFile::Notes(
              {SeqBankFile::Note(0, 0, 0), {0x20}, SeqBankFile::Note(0, 0, 1), SeqBankFile::Note(1, 2, 0)})),
      TwoSounds());
  const int link = Bind();
  const int handle = sceSkSsPlaySESQ(link, 0, 10, 0, 3);
  ASSERT_EQ(handle, 0);
  int channels[4];
  ASSERT_EQ(SoundKernelChainChannels(handle, channels, 4), 3);
  EXPECT_EQ(channels[1], 1);
  EXPECT_EQ(channels[2], 2);
  EXPECT_EQ(Volume(1), CSample::VolumeToDirectSound(8256));  // volume byte 64
  EXPECT_EQ(Pan(1), -10000);                                 // pan byte 0
  EXPECT_EQ(Pan(2), 10000);                                  // pan byte 127
  DWORD hz = 0;
  CSound::m_Effect[1].pSample->m_pDSB->GetFrequency(&hz);
  EXPECT_EQ(hz, 48000u);  // 24 kHz an octave up
  // Channels 1 and 2 play clones of the same sound.
  EXPECT_NE(CSound::m_Effect[1].pSample, CSound::m_Effect[2].pSample);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 2, 10, handle), 0);
  EXPECT_EQ(CSound::m_nActive[1], 0);
}

TEST_F(SoundKernelTest, PanByteTable) {
  struct Case {
    std::uint8_t pan;
    int console;
  } cases[] = {{0, -16383}, {32, -8191}, {64, 0}, {127, 16383}, {192, 0}, {96, 8321}};
  for (const Case& c : cases) {
    fixtures::WaveBankFiles bank;
    bank.Sound("SE/test/a.wav").Tone(0, 0, 0, {0, 127, c.pan, 0, 0});
    MakeBank(SeqBankFile().Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)})), bank);
    const int link = Bind();
    ASSERT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), 0);
    EXPECT_EQ(Pan(0), CSample::PanToDirectSound(c.console)) << int(c.pan);
    SoundKernelStopAll(link, 31);
    SoundKernelReleaseWaveBank(5, link);
    SoundKernelReleaseSeqBank(0, 0);
    SoundKernelReleaseWaveBank(3, 0);
  }
}

TEST_F(SoundKernelTest, EmptySequenceAndFullChainTable) {
  MakeBank(SeqBankFile().Sequence(0, 0, {0xFF}), TwoSounds());
  const int link = Bind();
  for (int i = 0; i < 32; ++i) {
    const int handle = sceSkSsPlaySESQ(link, 0, 10, 0, 0);
    ASSERT_EQ(handle, i);
    EXPECT_EQ(SoundKernelSeqStatus(link, 3, 10, handle), SK_STATUS_DONE);
  }
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), SK_ERROR_PLAY);
  SoundKernelStopAll(link, 31);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), 0);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 7, 10, 0, 0), -1);
}

TEST_F(SoundKernelTest, FailedPlaysGiveBackTheirRecords) {
  // A failed look-up, and an effect of more notes than there are effect channels: each fails with
  // -303 and leaves every play-chain record free for the next effect.
  std::vector<std::vector<std::uint8_t>> notes(33, SeqBankFile::Note(0, 0, 0));
  MakeBank(SeqBankFile().Sequence(0, 0, {0xFF}).Sequence(1, 0, SeqBankFile::Notes(notes)), TwoSounds());
  const int link = Bind();
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 5, 0), SK_ERROR_PLAY);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 1, 0), SK_ERROR_PLAY);
  int channels[CSound::kEffectChannels];
  for (int h = 0; h < CSound::kEffectChannels; ++h)
    EXPECT_EQ(SoundKernelChainChannels(h, channels, CSound::kEffectChannels), 0) << h;
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), 0);
}

TEST_F(SoundKernelTest, RecordStateAndHandleAreNeverTakenFromTheFile) {
  // A record that the file marks loaded, with a handle that the process has given out (the handle of
  // the bank's own name text): bound like any other, from its name offset.
  MakeBank(SeqBankFile().Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)})), TwoSounds());
  auto* list = reinterpret_cast<SoundSampleRecord*>(whd_.data());
  const std::uint32_t offset = list[1].wName;
  const int link = Bind();
  SoundKernelStopAll(link, 31);
  SoundKernelReleaseWaveBank(5, link);
  SoundKernelReleaseSeqBank(0, 0);
  SoundKernelReleaseWaveBank(3, 0);
  // Released, the data reads as it came from the file again.
  EXPECT_EQ(list[1].wName, offset);
  EXPECT_EQ(list[1].wState, SAMPLE_UNBOUND);
  list[1].wName = SoundHandleOf(wbd_.data());
  list[1].wState = SAMPLE_LOADED;
  list[0].wState = SAMPLE_NAMED;
  list[0].wName = 0x7FFFFFFF;
  const int wave = SoundKernelBindWaveBank(3, -1, whd_.data(), std::uint32_t(whd_.size()), wbd_.data(),
                                           std::uint32_t(wbd_.size()));
  ASSERT_EQ(wave, 0);
  EXPECT_EQ(CSound::RecordState(list[1]), SAMPLE_NAMED);  // its name offset names no sound
  EXPECT_EQ(CSound::RecordSample(list[1]), nullptr);
  EXPECT_EQ(CSound::RecordState(list[0]), SAMPLE_NAMED);  // refused name
  SoundKernelReleaseWaveBank(3, wave);
}

TEST_F(SoundKernelTest, BanksWithoutSequenceTableLeaveNoHeaderBehind) {
  MakeBank(SeqBankFile().NoTable(), TwoSounds());
  const int before = SoundKernelHeaderCount();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(SoundKernelBindSeqBank(0, -1, sq_.data(), std::uint32_t(sq_.size())), 0);
    SoundKernelReleaseSeqBank(0, 0);
  }
  EXPECT_EQ(SoundKernelHeaderCount(), before);
}

TEST_F(SoundKernelTest, EventStreamWithoutItsEndStopsAtTheBankEnd) {
  // The stream is the last thing in the bank; cut behind it, its second note lacks its tone byte and
  // no 0xFF follows.
  MakeBank(SeqBankFile().Sequence(0, 0, {0x10, 0x90, 0, 0, 0x90, 0}), TwoSounds());
  while (!sq_.empty() && sq_.back() == 0) sq_.pop_back();
  const int link = Bind();
  const int handle = sceSkSsPlaySESQ(link, 0, 10, 0, 0);
  ASSERT_EQ(handle, 0);
  int channels[4];
  EXPECT_EQ(SoundKernelChainChannels(handle, channels, 4), 1);
  EXPECT_NE(CSound::m_Effect[0].pSample, nullptr);
}

TEST_F(SoundKernelTest, BindingLimitsAndRebinding) {
  MakeBank(SeqBankFile().Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)})), TwoSounds());
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(SoundKernelBindSeqBank(0, -1, sq_.data(), std::uint32_t(sq_.size())), i);
  EXPECT_EQ(SoundKernelBindSeqBank(0, -1, sq_.data(), std::uint32_t(sq_.size())), SK_ERROR_BIND);
  EXPECT_EQ(SoundKernelBindSeqBank(0, 3, sq_.data(), std::uint32_t(sq_.size())), SK_ERROR_BIND);
  EXPECT_EQ(SoundKernelBindSeqBank(4, -1, sq_.data(), 0), SK_ERROR_BIND);
  EXPECT_EQ(SoundKernelBindSeqBank(5, -1, nullptr, 0), SK_ERROR_BIND);
  // Release in reverse order: each release gives the table's slot back to the binding before it.
  for (int i = 15; i >= 1; --i) SoundKernelReleaseSeqBank(0, i);
  const int wave = SoundKernelBindWaveBank(3, -1, whd_.data(), std::uint32_t(whd_.size()), wbd_.data(),
                                           std::uint32_t(wbd_.size()));
  ASSERT_EQ(wave, 0);
  const int link =
      SoundKernelBindWaveBank(5, -1, reinterpret_cast<void*>(std::intptr_t(wave)), 0, nullptr, 0);
  SoundKernelBindSeqBank(5, link, reinterpret_cast<void*>(std::intptr_t(0)), 0);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), 0);
  SoundKernelStopAll(link, 31);
  SoundKernelReleaseSeqBank(0, 0);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), SK_ERROR_PLAY);  // no header left in the slot
  SoundKernelStopAll(link, 31);

  // Released and bound again: the release gave the records back their name offsets, so the names
  // are the same and are not offset twice.
  auto* list = reinterpret_cast<SoundSampleRecord*>(whd_.data());
  const std::uint32_t name = list[0].wSavedName;
  SoundKernelReleaseWaveBank(3, wave);
  EXPECT_EQ(CSound::RecordState(list[0]), SAMPLE_UNBOUND);
  ASSERT_EQ(SoundKernelBindWaveBank(3, wave, whd_.data(), std::uint32_t(whd_.size()), wbd_.data(),
                                    std::uint32_t(wbd_.size())),
            wave);
  EXPECT_EQ(list[0].wSavedName, name);
  EXPECT_EQ(CSound::RecordState(list[0]), SAMPLE_LOADED);
  EXPECT_EQ(CSound::RecordState(list[1]), SAMPLE_LOADED);
  EXPECT_EQ(SoundKernelBindWaveBank(3, wave, whd_.data(), std::uint32_t(whd_.size()), wbd_.data(),
                                    std::uint32_t(wbd_.size())),
            SK_ERROR_BIND);
  EXPECT_EQ(SoundKernelBindWaveBank(9, -1, nullptr, 0, nullptr, 0), SK_ERROR_BIND);
}

TEST_F(SoundKernelTest, DamagedWaveBanks) {
  const std::filesystem::path log = dir_.UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt";
  AppLogRestartForTest();
  // Names that leave the data folder are refused: their notes stay silent.
  std::filesystem::create_directories("SE2");
  fixtures::WaveBankFiles outside;
  outside.Sound("../outside.wav").Tone(0, 0, 0, {0, 127, 64, 0, 0});
  fixtures::WaveFile(1, 48000, 16)
      .Constant(480, 1)
      .Write((dir_.Path().parent_path() / "outside.wav").string());
  MakeBank(SeqBankFile().Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)})), outside);
  const int link = Bind();
  auto* list = reinterpret_cast<SoundSampleRecord*>(whd_.data());
  EXPECT_EQ(CSound::RecordState(list[0]), SAMPLE_NAMED);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 0, 10, 0, 0), 0);
  EXPECT_EQ(CSound::m_Effect[0].pSample, nullptr);
  std::filesystem::remove(dir_.Path().parent_path() / "outside.wav");

  // A sample list without its terminator cannot be bound.
  std::vector<std::uint8_t> open(64, 0);
  EXPECT_EQ(SoundKernelBindWaveBank(3, -1, open.data(), 64, wbd_.data(), std::uint32_t(wbd_.size())),
            SK_ERROR_BIND);
  std::ifstream in(log);
  const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lines,
            "SoundKernelBindWaveBank: sound name 0 refused\n"
            "SoundKernelBindWaveBank: sample list without its end\n");
}

TEST_F(SoundKernelTest, VoiceStreamOnChannel24) {
  std::filesystem::create_directories("VAG/01");
  fixtures::WaveFile(1, 48000, 16).Constant(48000 * 4, 3000).Write("VAG/01/002.wav");
  int endFlag = 5;
  EXPECT_FALSE(VoiceStreamStart(false, &endFlag));  // nothing loaded yet
  EXPECT_EQ(endFlag, 5);
  VoiceStreamRequest("VAG/01/002.wav");
  ASSERT_TRUE(WaitUntil([] { return VoiceStreamIsReady(); }));
  ASSERT_TRUE(VoiceStreamSetVolume(16383, 16383));
  ASSERT_TRUE(VoiceStreamStart(false, &endFlag));
  EXPECT_EQ(endFlag, 0);
  EXPECT_TRUE(CSound::StreamIsPlaying(SK_VOICE_CHANNEL));
  auto out = MixStereo(4);
  EXPECT_EQ(out[0], 3000);
  // Master volume from the console's 0..127 scale.
  SoundKernelSetPanVolume(3, 128, 64, 127);
  EXPECT_EQ(CSound::m_nMasterLeft, 64 * 16383 / 127);
  out = MixStereo(4);
  EXPECT_NEAR(out[0], 3000 * 8256 / 16383, 2);
  EXPECT_EQ(out[1], 3000);
  ASSERT_TRUE(VoiceStreamStop());
  EXPECT_EQ(endFlag, 1);
  VoiceStreamRelease();
  EXPECT_EQ(CSound::m_SampleList.GetCount(), 0);
  EXPECT_FALSE(VoiceStreamStart(true, &endFlag));
}

}  // namespace
