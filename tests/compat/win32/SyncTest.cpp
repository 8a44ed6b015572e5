/*
 * Checks events, waits that also listen for messages, and critical sections, using real threads.
 * Single waits come first; then sets of 32 events are waited on together with the thread's message
 * queue, as a sound refill loop does. Atomic counters or events tell the test when another thread
 * has reached a given point, and short sleeps then let it go on into its wait. Threads are joined
 * or waited for before the locals they use go away.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Watchdog.h"

TEST(Events, AutoResetEventWakesExactlyOneWait) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> waiting{0}, woken{0}, timedOut{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      // Counted just before the wait and not inside it, which is why the test sleeps a little
      // longer once the count is 4.
      ++waiting;
      DWORD r = WaitForSingleObject(event, 400);
      (r == WAIT_OBJECT_0 ? woken : timedOut)++;
    });
  while (waiting < 4) Sleep(1);
  Sleep(20);
  EXPECT_TRUE(SetEvent(event));
  for (auto& t : threads) t.join();
  // One SetEvent frees one of the four threads; the other three run out their 400 ms.
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(timedOut.load(), 3);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // the one wake reset it
  CloseHandle(event);
}

TEST(Events, ManualResetEventStaysSignalledUntilReset) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  DWORD start = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(event, 60), WAIT_TIMEOUT);
  // Five milliseconds of slack for a coarse tick count. The unsigned subtraction stays correct if
  // the counter wraps between the two readings.
  EXPECT_GE(GetTickCount() - start, 55u);
  CloseHandle(event);
}

TEST(Events, InitiallySignalledAutoResetEventPassesOneWait) {
  HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, BadHandlesFail) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_TRUE(CloseHandle(event));
  // Cleared so that the error checked below must come from the second CloseHandle.
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

namespace {
// Owns 32 auto-reset events, none of them signalled at first, and closes them when it goes out of
// scope.
struct EventSet {
  HANDLE events[32];
  EventSet() {
    for (HANDLE& e : events) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  ~EventSet() {
    for (HANDLE e : events) CloseHandle(e);
  }
};
}  // namespace

TEST(MsgWait, ReturnsTheIndexOfTheSignalledEvent) {
  EventSet set;
  // The first index, one in the middle and the last.
  for (DWORD index : {0u, 5u, 31u}) {
    SetEvent(set.events[index]);
    EXPECT_EQ(MsgWaitForMultipleObjects(32, set.events, FALSE, 0, QS_ALLEVENTS), WAIT_OBJECT_0 + index);
    // The auto-reset event was reset by the wait.
    EXPECT_EQ(MsgWaitForMultipleObjects(32, set.events, FALSE, 0, QS_ALLEVENTS), WAIT_TIMEOUT);
  }
  // Several signalled: the lowest index first.
  SetEvent(set.events[20]);
  // Set after event 20 and yet reported first, so the index decides and not the time of
  // signalling. Event 20 stays signalled for the next wait.
  SetEvent(set.events[3]);
  EXPECT_EQ(MsgWaitForMultipleObjects(32, set.events, FALSE, 0, QS_ALLEVENTS), WAIT_OBJECT_0 + 3);
  EXPECT_EQ(MsgWaitForMultipleObjects(32, set.events, FALSE, 0, QS_ALLEVENTS), WAIT_OBJECT_0 + 20);
}

TEST(MsgWait, AMessageAnswersTheCount) {
  EventSet set;
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
  // With 32 events the indexes run from 0 to 31, and 32 stands for a message. The wait is INFINITE
  // because the message is already queued.
  EXPECT_EQ(MsgWaitForMultipleObjects(32, set.events, FALSE, INFINITE, QS_ALLEVENTS), WAIT_OBJECT_0 + 32);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // the message stays until read
  EXPECT_EQ(MsgWaitForMultipleObjects(32, set.events, FALSE, 30, QS_ALLEVENTS), WAIT_TIMEOUT);
  // TRUE asks to wait for all events at once, and this is expected to be refused at once.
  EXPECT_EQ(MsgWaitForMultipleObjects(2, set.events, TRUE, 0, QS_ALLEVENTS), WAIT_FAILED);
}

namespace {
struct Refill {
  EventSet set;
  std::atomic<int> count{0};
  // 999 is no valid index, so it shows that no event has been seen yet.
  std::atomic<DWORD> last{999};
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ~Refill() { CloseHandle(ready); }
};

// The loop of a sound refill thread: events until a message; WM_QUIT ends it.
unsigned __stdcall RefillLoop(void* p) {
  auto* r = static_cast<Refill*>(p);
  SetEvent(r->ready);
  for (;;) {
    DWORD w = MsgWaitForMultipleObjects(32, r->set.events, FALSE, INFINITE, QS_ALLEVENTS);
    if (w == WAIT_OBJECT_0 + 32) {
      MSG msg;
      // Empties the queue before waiting again; a message left in it would end the next wait at
      // once. Other messages are dropped.
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) return 0;
      continue;
    }
    // Stored before the count goes up, so a thread that sees the new count also sees the matching
    // index.
    r->last = w - WAIT_OBJECT_0;
    ++r->count;
  }
}
}  // namespace

TEST(MsgWait, WakesABlockedThreadForAnEventOrAMessage) {
  Refill r;
  unsigned id = 0;
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RefillLoop, &r, 0, &id));
  ASSERT_EQ(WaitForSingleObject(r.ready, kTestTimeoutMs), WAIT_OBJECT_0);
  Sleep(20);
  // The loop has no time limit of its own, so nothing but this signal can raise the count.
  SetEvent(r.set.events[17]);
  DWORD until = GetTickCount() + kTestTimeoutMs;
  while (r.count == 0 && GetTickCount() < until) Sleep(1);
  EXPECT_EQ(r.count.load(), 1);
  EXPECT_EQ(r.last.load(), 17u);
  PostThreadMessageA(id, WM_QUIT, 0, 0);
  // The loop works on r, a local of this test, so it must have ended before r is destroyed.
  ASSERT_EQ(WaitForSingleObject(thread, kTestTimeoutMs), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION cs;
  std::memset(&cs, 0, sizeof cs);  // as a cleared record would hold it
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);
  BOOL otherGotIt = TRUE;
  // A second thread is needed, since the owner itself would be let in again. The join makes the
  // result ready to read.
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherGotIt);
  // Entered twice, so one leave is not enough: the other thread must still be kept out until the
  // second.
  LeaveCriticalSection(&cs);
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherGotIt);
  LeaveCriticalSection(&cs);

  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&cs);
        // A plain int on purpose: without the lock, threads would overwrite each other's additions
        // and the sum would fall short of 4 x 20000.
        ++counter;
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&cs);
}
