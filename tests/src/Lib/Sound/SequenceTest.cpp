// CSeq over generated banks in a scratch data folder, with the sound device's real threads on the
// manual mixer.
#include "Lib/Sound/Sequence.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "FileDeviceScope.h"
#include "SoundTestSupport.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "fixtures/SoundBank.h"
#include "fixtures/WaveFile.h"
#include "qmk/qmkSound/Sound.h"

namespace {

using fixtures::SeqBankFile;

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Writes bank files P.sq, P.whd, P.wbd: sequence 0 plays sound 0 (short), 1 plays sound 1 (long),
// 2 is empty.
void WriteBank(const std::string& path, bool withNames = true) {
  // fopen creates no folders, so the bank's folder has to exist before the first file is written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // At 48,000 Hz the short sound lasts 480 frames, or 10 ms, and the long one a full second. Their
  // different levels, 1000 and 2000, show in the mixed output which of them are playing.
  fixtures::WaveFile(1, 48000, 16).Constant(480, 1000).Write(path + "_a.wav");
  fixtures::WaveFile(1, 48000, 16).Constant(48000, 2000).Write(path + "_b.wav");
  fixtures::WaveBankFiles wave;
  wave.Sound(path + "_a.wav").Sound(path + "_b.wav");
  wave.Tone(0, 0, 0, {0, 127, 64, 0, 0}).Tone(0, 0, 1, {1, 127, 64, 0, 0});
  SeqBankFile seq;
  seq.Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)}))
      .Sequence(0, 1, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 1)}))
      .Sequence(0, 2, {0xFF});
  WriteBytes(path + ".sq", seq.Bytes());
  WriteBytes(path + ".whd", wave.Whd());
  // Without the .wbd file the bank can be loaded but not bound.
  if (withNames) WriteBytes(path + ".wbd", wave.Wbd());
}

std::string Utf8(const char* cp932) { return win32::Cp932ToUtf8(cp932); }

// The order in SetUp matters: the scratch folder comes first because the banks are written by
// relative path, and Init comes last because it binds the menu bank from those files. TearDown
// ends the sequences while the sound device is still running.
class SequenceTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("PELMO_DEBUG", "1", 1);
    // Host files of the data folder, as the game system sets the file device up.
    device_.emplace();
    WriteBank("SE/se_menu/se_menu");
    WriteBank("SE/se_game/se_game");
    StartManualSound();
    // Full master volume, so that the mixed values can be compared with the sample levels in the
    // wave files.
    CSound::SetMasterVolume(16383, 16383);
    ASSERT_TRUE(seq_.Init());
  }
  void TearDown() override {
    seq_.Term();
    StopManualSound();
  }
  // A slot with state 0 is free; any other state counts as busy.
  int BusySlots() {
    int n = 0;
    for (auto& s : seq_.m_Play) n += s.nState != 0;
    return n;
  }

  std::optional<support::FileDeviceScope> device_;
  CSeq seq_;
};

TEST_F(SequenceTest, InitBindsTheMenuBankAndPlaysBankAndNumber) {
  EXPECT_EQ(seq_.m_Bank[1].nState, 1);
  EXPECT_TRUE(seq_.m_Data[1].bBound);
  // Loaded and bound are separate states: a bank counts as loaded after LoadBank, but this one,
  // already bound, does not.
  EXPECT_FALSE(seq_.IsBankLoaded(1));
  EXPECT_EQ(seq_.m_nSetting0, 100);
  EXPECT_EQ(seq_.m_nBankType, 10);
  const int slot = seq_.Play(1, 0);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(seq_.m_Play[0].nState, 1);
  EXPECT_EQ(seq_.m_Play[0].nNumber, 0);
  EXPECT_EQ(seq_.m_Play[0].fVolume, 127.0f);
  EXPECT_EQ(seq_.m_Play[0].nFadeFrames, 60);
  EXPECT_EQ(seq_.m_Play[0].nPan, 64);
  // The third argument 1 puts the slot in state 4 instead of 1.
  EXPECT_EQ(seq_.Play(1, 1, 1), 1);
  EXPECT_EQ(seq_.m_Play[1].nState, 4);
  auto out = MixStereo(4);
  // Both sounds at full volume add up: 1000 + 2000.
  EXPECT_EQ(out[0], 3000);
  // The short sound ends and its slot is freed by the next update; the long one is kept.
  seq_.Update();
  EXPECT_EQ(BusySlots(), 2);
  // Past the end of the 480-frame sound but far short of the 48,000 frames of the other.
  MixStereo(1000);
  // The device's own threads notice the end, so it may take a while to show. Update has to run on
  // every try, since it is what frees the slot.
  ASSERT_TRUE(WaitUntil([&] {
    seq_.Update();
    return seq_.m_Play[0].nState == 0;
  }));
  EXPECT_EQ(seq_.m_Play[1].nState, 4);
  seq_.Stop(1, 1);
  EXPECT_EQ(BusySlots(), 0);
  EXPECT_EQ(CSound::m_nActive[1], 0);
}

TEST_F(SequenceTest, ThirtyThirdPlayIsRefused) {
  // Sequence 2 has no notes, so the slots fill without starting a sound. They stay taken because
  // Update is not called in between.
  for (int i = 0; i < SEQ_PLAY_SLOTS; ++i) ASSERT_EQ(seq_.Play(1, 2), i);
  testing::internal::CaptureStderr();
  // The bank has no sequence 7, yet the full table is what gets reported, with the refused number
  // in the message.
  EXPECT_EQ(seq_.Play(1, 7), -1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(Utf8("CSeq::Play    ＳＥの同時再生数オーバー  try to play [7]\n")), std::string::npos)
      << log;
  // Empty sequences count as finished.
  seq_.Update();
  EXPECT_EQ(BusySlots(), 0);
}

TEST_F(SequenceTest, BanksLoadBindStopAndRelease) {
  seq_.LoadBank(3, "SE/se_game/se_game");
  EXPECT_TRUE(seq_.IsBankLoaded(3));
  EXPECT_NE(seq_.m_Data[3].pSq, nullptr);
  // Bound with the bytes of the file, never with its sector-rounded size.
  EXPECT_EQ(seq_.m_Data[3].nSqSize, std::filesystem::file_size("SE/se_game/se_game.sq"));
  EXPECT_EQ(seq_.m_Data[3].nWhdSize, std::filesystem::file_size("SE/se_game/se_game.whd"));
  seq_.SetBank(3);
  // An unchanged link after the second SetBank shows that the bank was not bound anew.
  const int link = seq_.m_Bank[3].nLink;
  seq_.SetBank(3);  // bound already: nothing happens
  EXPECT_EQ(seq_.m_Bank[3].nLink, link);
  ASSERT_GE(seq_.Play(3, 1), 0);
  ASSERT_GE(seq_.Play(3, 1), 0);
  ASSERT_GE(seq_.Play(1, 1), 0);
  EXPECT_EQ(CSound::m_nActive[1], 3);
  // Two of the three sounds belong to bank 3; the menu bank's sound must go on playing.
  seq_.StopBank(3);
  EXPECT_EQ(BusySlots(), 1);
  EXPECT_EQ(CSound::m_nActive[1], 1);
  // Unbinding also drops the file data, so the bank would have to be loaded again before another
  // SetBank.
  seq_.UnsetBank(3);
  EXPECT_EQ(seq_.m_Bank[3].nState, 0);
  EXPECT_FALSE(seq_.m_Data[3].bBound);
  EXPECT_EQ(seq_.m_Data[3].pSq, nullptr);

  // A bank that was loaded but never bound is given back with FreeBank.
  seq_.LoadBank(4, "SE/se_game/se_game");
  seq_.FreeBank(4);
  EXPECT_FALSE(seq_.IsBankLoaded(4));
  EXPECT_EQ(seq_.m_Data[4].pWhd, nullptr);
}

TEST_F(SequenceTest, BankWithoutItsNamesCannotBeBoundAndStaysSilent) {
  WriteBank("SE/se_bad/se_bad", false);
  seq_.LoadBank(5, "SE/se_bad/se_bad");
  EXPECT_EQ(seq_.m_Data[5].pWbd, nullptr);
  seq_.SetBank(5);
  EXPECT_EQ(seq_.m_Bank[5].nState, 0);
  testing::internal::CaptureStderr();
  // Play still hands out a slot, but with a negative handle as no sequence could be started. The
  // next Update frees it.
  const int slot = seq_.Play(5, 0);
  testing::internal::GetCapturedStderr();
  ASSERT_GE(slot, 0);
  EXPECT_LT(seq_.m_Play[slot].nHandle, 0);
  seq_.Update();
  EXPECT_EQ(seq_.m_Play[slot].nState, 0);
  seq_.UnsetBank(5);
}

}  // namespace
