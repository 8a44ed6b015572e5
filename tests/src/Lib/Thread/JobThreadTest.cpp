#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "DebugCapture.h"
#include "Lib/Thread/JobThread.h"
#include "Watchdog.h"
#include "qmk/Thread/Baton.h"

namespace {

struct Counter : CJob {
  int execs = 0;
  void Exec() override { ++execs; }
};

// A game thread that owns a job thread: each of its frames runs the action, then gives the job
// thread (and the threads after it) their turns.
struct Game {
  CJobThread* jobs;
  void (*frame)(Game&) = nullptr;
  int frames = 0;
  Counter* a = nullptr;
  Counter* b = nullptr;
};
Game* g_game;

void GameEntry(void*) {
  g_game->jobs->Start();
  for (;;) {
    ++g_game->frames;
    if (g_game->frame) g_game->frame(*g_game);
    g_game->jobs->RunOnce();
  }
}

class JobThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    BatonInit();
    game.jobs = &jobs;
    game.a = &a;
    game.b = &b;
    g_game = &game;
  }
  void TearDown() override {
    BatonShutdown();
    g_game = nullptr;
  }
  // Starts the game thread and gives the baton n rounds from the window side.
  void Rounds(int n) {
    if (!started) {
      BatonThreadStart(BatonThreadCreate(GameEntry), nullptr);
      started = true;
    }
    for (int i = 0; i < n; ++i) BatonPass(0);
  }
  CJobThread jobs;
  Game game;
  Counter a, b;
  bool started = false;
};

TEST_F(JobThreadTest, OneExecPerBatonRoundStartingInTheRoundTheJobIsSet) {
  RunWithin(kWatchdogMs, [&] {
    game.frame = [](Game& g) {
      if (g.frames == 3) g.jobs->SetJob(g.a);
    };
    Rounds(10);
  });
  EXPECT_EQ(game.frames, 10);
  EXPECT_EQ(a.execs, 8);  // set during frame 3: its first step in that same round
  EXPECT_EQ(jobs.GetOwner(), BatonThreadList().GetFirst());
  EXPECT_EQ(jobs.GetThread(), BatonThreadList().GetFirst()->next);
}

TEST_F(JobThreadTest, NewJobReplacesTheCurrentOneAtOnce) {
  RunWithin(kWatchdogMs, [&] {
    game.frame = [](Game& g) {
      if (g.frames == 1) g.jobs->SetJob(g.a);
      if (g.frames == 4) g.jobs->SetJob(g.b);
      if (g.frames == 6) g.jobs->SetJob(nullptr);
    };
    Rounds(8);
  });
  EXPECT_EQ(a.execs, 3);
  EXPECT_EQ(b.execs, 2);
}

TEST_F(JobThreadTest, BrokenGuardWordIsReportedEveryTurnAndTheLoopGoesOn) {
  std::string out = CaptureDebug([&] {
    RunWithin(kWatchdogMs, [&] {
      game.frame = [](Game& g) {
        if (g.frames == 2) {
          *g.jobs->GuardWord() = 0;
          g.jobs->SetJob(g.a);
        }
      };
      Rounds(4);
    });
  });
  EXPECT_EQ(a.execs, 3);
  const std::string message = reinterpret_cast<const char*>(u8"スレッドスタック破壊\n");
  std::size_t count = 0;
  for (std::size_t at = out.find(message); at != std::string::npos; at = out.find(message, at + 1)) ++count;
  EXPECT_EQ(count, 3u);
}

TEST_F(JobThreadTest, YieldPointPassesOnlyOnTheJobThreadWhileSwitchedOn) {
  struct Yielding : CJob {
    CJobThread* jobs;
    int halves = 0;
    void Exec() override {
      ++halves;
      jobs->YieldPoint();
      ++halves;
    }
  } job;
  job.jobs = &jobs;
  RunWithin(kWatchdogMs, [&] {
    jobs.YieldPoint();  // not the job thread: nothing
    jobs.SetJob(&job);
    Rounds(2);
    EXPECT_EQ(job.halves, 4);  // switch off: each step runs to its end
    jobs.m_nYield = 1;
    Rounds(1);
    EXPECT_EQ(job.halves, 5);  // switched on: the step gave the baton away in its middle
    jobs.m_nYield = 0;
    Rounds(1);
    EXPECT_EQ(job.halves, 6);  // the rest of the interrupted step ends this turn
    jobs.SetJob(nullptr);
  });
}

}  // namespace
