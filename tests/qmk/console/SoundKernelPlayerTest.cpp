// The sound kernel drives whatever player is registered, and nothing when none is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/SoundBank.h"
#include "qmk/console/SoundHandle.h"
#include "qmk/console/SoundKernel.h"

namespace {

using fixtures::SeqBankFile;

// Journal of the player calls. The tests compare it as a whole, so an extra, missing or reordered
// call fails them.
std::vector<std::string> g_calls;
// The recording player's answer to "playing?". Clearing it ends a note without any audio or
// waiting.
bool g_playing;
int g_sample;  // what loaded records name

std::string At(int group, int channel) { return std::to_string(group) + "/" + std::to_string(channel); }

// Stands in for real loading: walks the list up to the record with a negative nKey. The name is
// saved before the handle overwrites it, because unloading puts it back from wSavedName.
void Load(SoundSampleRecord* list) {
  for (SoundSampleRecord* r = list; r->nKey >= 0; ++r) {
    r->wSavedName = r->wName;
    r->wName = SoundHandleOf(&g_sample);
    r->wState = SAMPLE_LOADED;
  }
}

// The entries are matched to the player's members by position, so their order matters. Each one
// writes its arguments to the journal before it answers.
const SoundKernelPlayer kRecordingPlayer{
    [](SoundSampleRecord* list, int group, int mode) {
      g_calls.push_back("load " + std::to_string(group) + " " + std::to_string(mode));
      return Load(list), true;
    },
    [](SoundSampleRecord* list, int group, int mode) {
      g_calls.push_back("request " + std::to_string(group) + " " + std::to_string(mode));
      return Load(list), true;
    },
    [](SoundSampleRecord* list) {
      g_calls.push_back("unload");
      // Only loaded records get their name back. In the others wSavedName was not filled by Load,
      // so copying it could destroy a valid name.
      for (SoundSampleRecord* r = list; r->nKey >= 0; ++r)
        if (r->wState == SAMPLE_LOADED) r->wName = r->wSavedName, r->wState = SAMPLE_NAMED;
    },
    [](int group, int channel, const SoundSampleRecord&, int loop) {
      return g_calls.push_back("attach " + At(group, channel) + " " + std::to_string(loop)), true;
    },
    [](int group, int channel, int*) { return g_calls.push_back("play " + At(group, channel)), true; },
    [](int group, int channel) { return g_calls.push_back("stop " + At(group, channel)), true; },
    [](int group, int channel) { return g_calls.push_back("playing? " + At(group, channel)), g_playing; },
    [](int group, int channel, int left, int right) {
      g_calls.push_back("volume " + At(group, channel) + " " + std::to_string(left) + " " +
                        std::to_string(right));
      return true;
    },
    [](int channel, int pan) {
      return g_calls.push_back("pan " + std::to_string(channel) + " " + std::to_string(pan)), true;
    },
    [](int channel, int coarse, int fine) {
      g_calls.push_back("pitch " + std::to_string(channel) + " " + std::to_string(coarse) + " " +
                        std::to_string(fine));
      return true;
    },
    [](int left, int right) {
      return g_calls.push_back("master " + std::to_string(left) + " " + std::to_string(right)), true;
    },
};

class SoundKernelPlayer : public testing::Test {
 protected:
  // The tables are reset first, so that the ids and handles of a test don't depend on what ran
  // before it. No player is set here: each test chooses whether there is one before it binds.
  void SetUp() override {
    SoundKernelResetTables();
    g_calls.clear();
    g_playing = true;
    fixtures::WaveBankFiles wave;
    wave.Sound("SE/test/a.wav");
    wave.Tone(0, 0, 0, {0, 127, 0, 12, 3});
    sq_ = SeqBankFile().Sequence(0, 0, SeqBankFile::Notes({SeqBankFile::Note(0, 0, 0)})).Bytes();
    whd_ = wave.Whd();
    wbd_ = wave.Wbd();
  }
  // The headers are deleted while the bank vectors still exist, since the fixture's members are
  // destroyed only after TearDown.
  void TearDown() override {
    SoundKernelSetPlayer(nullptr);
    SoundKernelDeleteHeaders();
  }
  // Binds the sequence and wave data, then joins both under one link. The two calls with mode 5
  // take the id of an earlier binding in the pointer argument, not an address, so both banks must
  // be bound first. The wave id is kept in wave_ because the tests release that bank themselves.
  int Bind() {
    const int seq = SoundKernelBindSeqBank(0, -1, sq_.data(), std::uint32_t(sq_.size()));
    wave_ = SoundKernelBindWaveBank(3, -1, whd_.data(), std::uint32_t(whd_.size()), wbd_.data(),
                                    std::uint32_t(wbd_.size()));
    const int link =
        SoundKernelBindWaveBank(5, -1, reinterpret_cast<void*>(std::intptr_t(wave_)), 0, nullptr, 0);
    SoundKernelBindSeqBank(5, link, reinterpret_cast<void*>(std::intptr_t(seq)), 0);
    return link;
  }

  std::vector<std::uint8_t> sq_, whd_, wbd_;
  int wave_ = -1;
};

TEST_F(SoundKernelPlayer, AnEffectSequenceIsPlayedOnTheRegisteredPlayer) {
  // The player has to be registered before Bind, because binding the wave bank is what makes the
  // "load" call.
  SoundKernelSetPlayer(&kRecordingPlayer);
  const int link = Bind();
  const int handle = sceSkSsPlaySESQ(link, 0, 10, 0, 0);
  ASSERT_EQ(handle, 0);
  EXPECT_EQ(SoundKernelSeqStatus(link, 3, 10, handle), 0);
  // The chain has no end of its own here: its status follows the player's answer, so the same
  // question now gives SK_STATUS_DONE.
  g_playing = false;
  EXPECT_EQ(SoundKernelSeqStatus(link, 3, 10, handle), SK_STATUS_DONE);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 2, 10, handle), 0);
  SoundKernelSetPanVolume(3, 128, 127, 0);
  SoundKernelReleaseWaveBank(3, wave_);
  // Tone bytes reach the player in its own scale: volume 127 becomes 16383 on both sides and pan 0
  // becomes -16383, while coarse 12 and fine 3 pass unchanged. The two status questions give the
  // two "playing?" entries, and releasing the wave bank gives "unload".
  EXPECT_EQ(g_calls, (std::vector<std::string>{"load 1 2", "attach 1/0 2", "volume 1/0 16383 16383",
                                                "pan 0 -16383", "pitch 0 12 3", "play 1/0", "playing? 1/0",
                                                "playing? 1/0", "stop 1/0", "master 16383 0", "unload"}));
}

TEST_F(SoundKernelPlayer, TheVoiceStreamPlaysOnStreamChannel24OfTheRegisteredPlayer) {
  SoundKernelSetPlayer(&kRecordingPlayer);
  VoiceStreamRequest("VAG/01/002.wav");
  // The stream is ready at once because the recording player marks the record loaded inside the
  // request itself. Nothing needs to be waited for.
  EXPECT_TRUE(VoiceStreamIsReady());
  int endFlag = 0;
  EXPECT_TRUE(VoiceStreamStart(true, &endFlag));
  EXPECT_TRUE(VoiceStreamSetVolume(100, 200));
  EXPECT_TRUE(VoiceStreamStop());
  VoiceStreamRelease();
  // The stream uses group 0, while effects use group 1. Its volume is already in the player's
  // scale, so 100 and 200 arrive unconverted.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"request 0 2", "attach 0/24 1", "play 0/24",
                                                "volume 0/24 100 200", "stop 0/24", "unload"}));
}

TEST_F(SoundKernelPlayer, WithoutAPlayerNothingLoadsOrSounds) {
  const int link = Bind();
  const int handle = sceSkSsPlaySESQ(link, 0, 10, 0, 0);
  EXPECT_EQ(handle, 0);  // the chain is taken, silent
  // Without a player the chain counts as finished straight away, so code that waits for the end of
  // an effect doesn't hang.
  EXPECT_EQ(SoundKernelSeqStatus(link, 3, 10, handle), SK_STATUS_DONE);
  EXPECT_EQ(sceSkSsPlaySESQ(link, 2, 10, handle), 0);
  VoiceStreamRequest("VAG/01/002.wav");
  // Ready is also the answer when nothing can load, which lets a waiting caller go on. The failure
  // shows only in VoiceStreamStart, which returns false and leaves the end flag at 5.
  EXPECT_TRUE(VoiceStreamIsReady());
  int endFlag = 5;
  EXPECT_FALSE(VoiceStreamStart(false, &endFlag));
  EXPECT_EQ(endFlag, 5);
  EXPECT_FALSE(VoiceStreamSetVolume(1, 1));
  EXPECT_FALSE(VoiceStreamStop());
  VoiceStreamRelease();
  SoundKernelReleaseWaveBank(3, wave_);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
