/*
 * Checks the thread message queue: order of arrival, removal, filtering, quitting and the ways a
 * blocked reader is woken. Some tests post to their own thread and read back at once; others start
 * a thread that sits in GetMessageA and talk to it through its id. Events tell the test how far
 * the other thread has got, and waits on them have a time limit so that a lost wake fails instead
 * of hanging. Tests that use the calling thread's queue must leave it empty for the next one.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "Watchdog.h"

namespace {

struct Reader {
  // Manual reset, so it stays set once the reader has started; gotOne resets itself with the wait
  // that sees it.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE gotOne = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::vector<MSG> received;
  // GetMessageA returns -1, 0 or a positive value, so -2 means that it has not returned yet.
  BOOL lastResult = -2;
  ~Reader() {
    CloseHandle(ready);
    CloseHandle(gotOne);
  }
};

unsigned __stdcall ReadUntilQuit(void* p) {
  auto* r = static_cast<Reader*>(p);
  SetEvent(r->ready);
  MSG msg;
  while ((r->lastResult = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    r->received.push_back(msg);
    SetEvent(r->gotOne);
  }
  // WM_QUIT ends the loop before the push inside it, so it is stored here for the test to inspect.
  r->received.push_back(msg);
  return 0;
}

}  // namespace

TEST(Messages, ThreadMessagesArriveInOrderAndWakeABlockedReader) {
  Reader r;
  unsigned id = 0;
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ReadUntilQuit, &r, 0, &id));
  ASSERT_EQ(WaitForSingleObject(r.ready, kTestTimeoutMs), WAIT_OBJECT_0);
  Sleep(20);  // let it block in GetMessageA
  ASSERT_TRUE(PostThreadMessageA(id, WM_USER, 1, 2));
  // Waiting for the first message proves that a sleeping reader was woken, before the burst that
  // may find it already awake.
  ASSERT_EQ(WaitForSingleObject(r.gotOne, kTestTimeoutMs), WAIT_OBJECT_0);
  for (UINT i = 1; i <= 200; ++i)
    ASSERT_TRUE(PostThreadMessageA(id, WM_USER + i, i, -static_cast<LPARAM>(i)));
  ASSERT_TRUE(PostThreadMessageA(id, WM_QUIT, 5, 0));
  // The reader writes r.received without a lock, so the list is read only after the thread has
  // ended.
  ASSERT_EQ(WaitForSingleObject(thread, kTestTimeoutMs), WAIT_OBJECT_0);
  CloseHandle(thread);

  // One message to wake the reader, 200 in the burst and WM_QUIT.
  ASSERT_EQ(r.received.size(), 202u);
  EXPECT_EQ(r.received[0].message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(r.received[0].lParam, 2);
  for (UINT i = 1; i <= 200; ++i) {
    EXPECT_EQ(r.received[i].message, WM_USER + i);
    EXPECT_EQ(r.received[i].wParam, i);
    EXPECT_EQ(r.received[i].lParam, -static_cast<LPARAM>(i));
    EXPECT_EQ(r.received[i].hwnd, nullptr);
  }
  EXPECT_EQ(r.received.back().message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(r.received.back().wParam, 5u);
  EXPECT_EQ(r.lastResult, FALSE);  // GetMessageA gives 0 for WM_QUIT
}

TEST(Messages, PeekRemovesOnlyWhenAsked) {
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0));
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 0, 0));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  // A range filter skips messages outside it.
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0));
  // The queue holds +2 and +3 at this point. The filter takes +3 and leaves +2 in place for the
  // unfiltered read below.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3u);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Messages, PostQuitMessageComesAfterTheMessagesAlreadyQueued) {
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
  PostQuitMessage(9);
  // Posted after the quit request and still delivered before it: WM_QUIT is given out when no
  // other message is waiting.
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0));
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 9u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

namespace {
// A baton round as the emulated console threads pass it: window thread -> A -> B -> window thread.
struct Round {
  // Auto reset, so a wait uses up one signal and a round cannot pass on the signal of the round
  // before.
  HANDLE backToWindow = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  unsigned idA = 0, idB = 0;
  int turnsA = 0, turnsB = 0;
};
// Must be set before the threads start, since they get no argument. It points to a local of the
// test, so the threads must end before that test returns.
Round* g_round;

unsigned __stdcall TurnA(void*) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ++g_round->turnsA;
    // idB is already filled in here: the first message to A is posted after both threads have been
    // created.
    PostThreadMessageA(g_round->idB, WM_USER, 0, 0);
  }
  return 0;
}

unsigned __stdcall TurnB(void*) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Counted before the event is set, so the waiting thread sees the new number when it wakes.
    ++g_round->turnsB;
    SetEvent(g_round->backToWindow);
  }
  return 0;
}
}  // namespace

TEST(Messages, BatonRoundsGiveEachThreadOneTurn) {
  Round round;
  g_round = &round;
  HANDLE a = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, TurnA, nullptr, 0, &round.idA));
  HANDLE b = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, TurnB, nullptr, 0, &round.idB));
  for (int i = 1; i <= 300; ++i) {
    ASSERT_TRUE(PostThreadMessageA(round.idA, WM_USER, 0, 0));
    ASSERT_EQ(WaitForSingleObject(round.backToWindow, kTestTimeoutMs), WAIT_OBJECT_0);
    // Exactly i after round i: a lost message would leave a count behind and a doubled one would
    // push it ahead.
    ASSERT_EQ(round.turnsA, i);
    ASSERT_EQ(round.turnsB, i);
  }
  PostThreadMessageA(round.idA, WM_QUIT, 0, 0);
  PostThreadMessageA(round.idB, WM_QUIT, 0, 0);
  EXPECT_EQ(WaitForSingleObject(a, kTestTimeoutMs), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, kTestTimeoutMs), WAIT_OBJECT_0);
  CloseHandle(a);
  CloseHandle(b);
  CloseHandle(round.backToWindow);
}

namespace {
int g_pumped = 0;
void CountingPump() {
  // Posts on the third call alone, so the reader gets its message only if the pump is called again
  // and again while it waits.
  if (++g_pumped == 3) PostThreadMessageA(GetCurrentThreadId(), WM_USER + 7, 0, 0);
}
}  // namespace

TEST(Messages, PumpOfTheThreadFeedsABlockedGetMessage) {
  g_pumped = 0;
  win32::SetThreadMessagePump(CountingPump);
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_USER + 7u);
  EXPECT_GE(g_pumped, 3);
  // Taken off again so that later tests on this thread do not run it.
  win32::SetThreadMessagePump(nullptr);
}

namespace {
unsigned __stdcall PostLater(void* p) {
  // Gives the main thread time to block in WaitMessage before the post.
  Sleep(30);
  PostThreadMessageA(*static_cast<DWORD*>(p), WM_USER + 9, 0, 0);
  return 0;
}
}  // namespace

TEST(Messages, WaitMessageReturnsWhenAMessageArrives) {
  DWORD self = GetCurrentThreadId();
  HANDLE poster = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, PostLater, &self, 0, nullptr));
  EXPECT_TRUE(WaitMessage());
  MSG msg;
  // WaitMessage leaves the message in the queue, so it is still there to be taken.
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
  EXPECT_EQ(msg.message, WM_USER + 9u);
  // The poster reads self through a pointer, so it must finish before this function returns.
  EXPECT_EQ(WaitForSingleObject(poster, kTestTimeoutMs), WAIT_OBJECT_0);
  CloseHandle(poster);
}
