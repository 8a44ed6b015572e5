#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "GameSystem/VoiceQueue.h"
#include "GameSystem/VoiceThread.h"

namespace {

// Records what the voice thread asks of the player, with the turn number.
struct FakePlayer : IVoicePlayer {
  bool Start(const char* header, const char* data) override {
    log.push_back("start " + std::string(header) + " " + std::string(data) + " @" + std::to_string(turn));
    return true;
  }
  bool ConfirmStart() override {
    log.push_back("confirm @" + std::to_string(turn));
    return true;
  }
  void Step() override {}
  bool Stop() override {
    log.push_back("stop @" + std::to_string(turn));
    return true;
  }
  std::vector<std::string> log;
  int turn = 0;
};

struct VoiceQueue : testing::Test {
  void SetUp() override {
    saved = g_pGameState;
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    ResetVoiceQueue();
  }
  void TearDown() override { g_pGameState = saved; }
  void Turns(int n) {
    for (int i = 0; i < n; ++i) {
      ++player.turn;
      VoiceThreadStep(thread, player);
    }
  }
  CGameState* saved;
  std::unique_ptr<CGameState> state;
  FakePlayer player;
  VoiceThreadState thread;
};

TEST_F(VoiceQueue, MusicOptionOffQueuesNothing) {
  state->m_SaveData.m_Options.m_ucMusic = 0;
  PlayVoice(5);
  EXPECT_EQ(g_nVoiceWrite, 0);
  EXPECT_FALSE(state->m_SaveData.TestBit(705));
  Turns(30);
  EXPECT_TRUE(player.log.empty());
}

// Two voices in one frame: the first starts, and more than 10 turns after its start was confirmed
// it is stopped and replaced by the second.
TEST_F(VoiceQueue, TwoVoicesInOneFrameKeepTheSpacing) {
  state->m_SaveData.m_Options.m_ucMusic = 1;
  PlayVoice(5);
  PlayVoice(123);
  EXPECT_EQ(g_nVoiceWrite, 4);
  Turns(40);
  EXPECT_EQ(player.log, (std::vector<std::string>{
                            "start VAG/00/005.wav VAG/00/005.wav @13",
                            "confirm @14",
                            "stop @25",
                            "start VAG/12/123.wav VAG/12/123.wav @26",
                            "confirm @27",
                        }));
  EXPECT_EQ(g_nVoiceRead, g_nVoiceWrite);
  EXPECT_EQ(IsVoicePlaying(), 0);  // the thread's step is over when the game thread looks
}

// A stop while nothing plays is dropped without touching the player: at once when the spacing has
// passed.
TEST_F(VoiceQueue, StopWhileNothingPlaysIsDropped) {
  thread.turns = 20;
  VoiceQueueStop();
  VoiceQueuePush(7);
  Turns(2);
  EXPECT_EQ(player.log, (std::vector<std::string>{"start VAG/00/007.wav VAG/00/007.wav @2"}));
}

// Numbers 0-46 mark their heard bit when queued, even when the ring overflows and they never play.
TEST_F(VoiceQueue, HeardBitsAreSetWhenQueued) {
  for (int n = 40; n < 48; ++n) VoiceQueuePush(n);
  for (int n = 40; n < 47; ++n) EXPECT_TRUE(state->m_SaveData.TestBit(700 + n)) << n;
  EXPECT_FALSE(state->m_SaveData.TestBit(747));
  // The eighth unread request makes the ring read as empty.
  EXPECT_EQ(g_nVoiceWrite, g_nVoiceRead);
  Turns(20);
  EXPECT_TRUE(player.log.empty());
  char name[32];
  VoiceFileName(name, sizeof name, 123);
  EXPECT_STREQ(name, "VAG/12/123.wav");
}

}  // namespace
