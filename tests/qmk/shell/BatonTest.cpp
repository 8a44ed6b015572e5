/*
 * Checks how emulated threads take turns with the window thread, and how the emulated interrupt
 * table calls its handlers. In the baton tests the test body plays the window thread: BatonPass
 * lets the started threads run, each until it yields, and returns when the turn comes back. Entry
 * functions report through the global g_trace, which points at the running fixture's Trace, so the
 * threads must be shut down before it is cleared. Bodies that pass the baton run under RunWithin
 * with a time limit, as a lost wake-up would otherwise hang the program. The interrupt tests
 * record slots in g_raised and reset the table around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Watchdog.h"
#include "qmk/Thread/Baton.h"
#include "qmk/console/ConsoleThread.h"

namespace {

// Shared by the emulated threads of one test; each check runs while its thread holds the baton.
struct Trace {
  std::mutex lock;
  std::string order;
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  void Enter(char who) {
    // A count other than zero means another thread is still between Enter and Leave, so two were
    // running at once. The mutex keeps the string intact even then, and the test can report the
    // overlap instead of crashing.
    if (running.fetch_add(1) != 0) ++overlaps;
    std::lock_guard<std::mutex> guard(lock);
    order += who;
  }
  void Leave() { running.fetch_sub(1); }
};
Trace* g_trace;

template <char Who>
void LoopingEntry(void*) {
  // The loop has no exit of its own; the thread ends when it is shut down or deleted while waiting
  // in the yield. Leave comes before the yield, or the next thread's Enter would count as an
  // overlap.
  for (;;) {
    g_trace->Enter(Who);
    g_trace->Leave();
    ConsoleThreadYield(0);
  }
}

class BatonTest : public testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    BatonInit();
  }
  void TearDown() override {
    // Shutdown comes first because looping threads still use g_trace. It must also accept a second
    // call, since the rounds test has already shut down by then.
    BatonShutdown();
    g_trace = nullptr;
  }
  // One full round: the window thread notes its turn, leaves, and passes the baton through the
  // whole list.
  void WindowTurn() {
    trace.Enter('W');
    trace.Leave();
    BatonPass(0);
  }
  Trace trace;
};

TEST_F(BatonTest, RoundsRunOldestToNewestThenTheWindowThreadOneAtATime) {
  RunWithin(kWatchdogMs, [&] {
    BatonThread* threads[3] = {BatonThreadCreate(LoopingEntry<'1'>), BatonThreadCreate(LoopingEntry<'2'>),
                               BatonThreadCreate(LoopingEntry<'3'>)};
    for (BatonThread* t : threads) BatonThreadStart(t, nullptr);
    for (int round = 0; round < 20; ++round) WindowTurn();
    // A null current thread means the window thread holds the baton again.
    EXPECT_EQ(BatonGetCurrent(), nullptr);
    BatonShutdown();
    EXPECT_EQ(BatonThreadList().GetCount(), 0);
  });
  std::string expected;
  for (int round = 0; round < 20; ++round) expected += "W123";
  EXPECT_EQ(trace.order, expected);
  EXPECT_EQ(trace.overlaps.load(), 0);
}

TEST_F(BatonTest, EmptyListPassReturnsAtOnce) {
  RunWithin(kWatchdogMs, [] { EXPECT_EQ(BatonPass(0), static_cast<int>(WAIT_OBJECT_0)); });
}

BatonThread* g_seenCurrent;
void RecordCurrent(void*) {
  g_seenCurrent = ConsoleThreadGetCurrent();
  for (;;) ConsoleThreadYield(0);
}

TEST_F(BatonTest, CurrentNamesTheRunningThread) {
  RunWithin(kWatchdogMs, [] {
    BatonThread* t = BatonThreadCreate(RecordCurrent);
    BatonThreadStart(t, nullptr);
    BatonPass(0);
    EXPECT_EQ(g_seenCurrent, t);
    EXPECT_EQ(ConsoleThreadGetCurrent(), nullptr);
  });
}

std::atomic<bool> g_entered;
void NeverStarted(void*) { g_entered = true; }

// Starting a thread only makes it ready; its entry waits for the first pass. Deleting it before
// that pass must end it without running the entry.
TEST_F(BatonTest, ThreadDeletedBeforeItsFirstTurnNeverRunsItsEntry) {
  g_entered = false;
  RunWithin(kWatchdogMs, [] {
    BatonThread* t = BatonThreadCreate(NeverStarted);
    BatonThreadStart(t, nullptr);
    BatonThreadDelete(t);
    EXPECT_EQ(BatonThreadList().GetCount(), 0);
  });
  EXPECT_FALSE(g_entered);
}

// Shows that a deleted thread's stack is unwound: the flag is set only if the destructors of its
// locals run.
struct SetOnDestroy {
  std::atomic<bool>* flag;
  ~SetOnDestroy() { *flag = true; }
};
std::atomic<bool> g_unwound;
void BlockedForever(void*) {
  SetOnDestroy guard{&g_unwound};
  for (;;) ConsoleThreadYield(0);
}

TEST_F(BatonTest, ThreadDeletedWhileBlockedEnds) {
  g_unwound = false;
  RunWithin(kWatchdogMs, [] {
    BatonThread* t = BatonThreadCreate(BlockedForever);
    BatonThreadStart(t, nullptr);
    BatonPass(0);
    ConsoleThreadDelete(t);  // returns once the thread has ended
    EXPECT_EQ(BatonThreadList().GetCount(), 0);
    // A record deleted again is not touched.
    BatonThreadDelete(t);
  });
  // Set by the guard's destructor in BlockedForever, whose endless loop can be left only by
  // unwinding.
  EXPECT_TRUE(g_unwound);
}

void ReturnsAtOnce(void*) { g_trace->Enter('R'), g_trace->Leave(); }

TEST_F(BatonTest, ThreadWhoseEntryReturnsHandsOnAndLeavesTheOrder) {
  RunWithin(kWatchdogMs, [&] {
    BatonThreadStart(BatonThreadCreate(ReturnsAtOnce), nullptr);
    BatonThreadStart(BatonThreadCreate(LoopingEntry<'2'>), nullptr);
    WindowTurn();
    EXPECT_EQ(BatonThreadList().GetCount(), 1);
    WindowTurn();
    WindowTurn();
  });
  // The first round is W, R, 2. The entry that wrote R has returned and left the list, so the next
  // two rounds are W2 each.
  EXPECT_EQ(trace.order, "WR2W2W2");
  EXPECT_EQ(trace.overlaps.load(), 0);
}

// The newest thread's pass wakes the window thread through its event, not through a message.
TEST_F(BatonTest, NewestThreadWakesTheWindowThreadThroughItsEvent) {
  RunWithin(kWatchdogMs, [&] {
    BatonThreadStart(BatonThreadCreate(LoopingEntry<'1'>), nullptr);
    BatonPass(0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  });
}

std::vector<std::pair<int, int>> g_raised;
// The result names the handler that ran, so 102 from a raise means that slot 2's handler was
// called.
int Recorder(int cause) {
  g_raised.push_back({cause, cause});
  return 100 + cause;
}

class IntcTest : public testing::Test {
 protected:
  void SetUp() override {
    ConsoleIntcReset();
    g_raised.clear();
  }
  void TearDown() override { ConsoleIntcReset(); }
  std::vector<int> Raised() const {
    std::vector<int> slots;
    for (auto& r : g_raised) slots.push_back(r.first);
    return slots;
  }
};

// A handler runs only while it is both installed and enabled; otherwise the raise answers 0.
// Adding to slot 2 returns id 3, which is the value needed to remove the handler later. After that
// removal the slot is enabled but empty, and still gives 0.
TEST_F(IntcTest, HandlerIdAndEnableGate) {
  EXPECT_EQ(ConsoleIntcAddHandler(2, Recorder), 3);
  EXPECT_EQ(ConsoleIntcRaise(2), 0);
  EXPECT_TRUE(g_raised.empty());
  ConsoleIntcEnable(2);
  EXPECT_EQ(ConsoleIntcRaise(2), 102);
  EXPECT_EQ(Raised(), (std::vector<int>{2}));
  ConsoleIntcDisable(2);
  EXPECT_EQ(ConsoleIntcRaise(2), 0);
  ConsoleIntcEnable(2);
  ConsoleIntcRemoveHandler(2, 3);
  EXPECT_EQ(ConsoleIntcRaise(2), 0);
  EXPECT_EQ(ConsoleIntcRaise(11), 0);  // outside the table
  EXPECT_EQ(ConsoleDmacRaise(1), 0);   // nothing installs channel handlers
}

TEST_F(IntcTest, FinishedTransferRaisesItsSlotsInOrder) {
  for (int slot = 0; slot < CONSOLE_INTC_SLOTS; ++slot) {
    ConsoleIntcAddHandler(slot, Recorder);
    ConsoleIntcEnable(slot);
  }
  struct Case {
    int channel;
    std::vector<int> slots;
  };
  // Each row lists the slots one channel raises, in order. Channels 8 and 9 raise slot 1 twice,
  // and every list ends with slot 3, whose handler's 103 is the value returned for the whole
  // event.
  const Case cases[] = {
      {0, {4, 6, 3}}, {1, {0, 5, 7, 3}}, {2, {0, 3}},    {3, {8, 3}}, {4, {8, 3}},
      {5, {3}},       {8, {1, 1, 3}},    {9, {1, 1, 3}}, {7, {3}},
  };
  for (const Case& c : cases) {
    g_raised.clear();
    EXPECT_EQ(ConsoleIntcRaiseEvent(c.channel), 103) << c.channel;
    EXPECT_EQ(Raised(), c.slots) << c.channel;
  }
}

TEST(ConsoleCalls, NoWorkCallsAnswerZero) { EXPECT_EQ(ReturnZero(), 0); }

}  // namespace
