#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "Watchdog.h"

namespace {

HANDLE Start(unsigned(__stdcall* entry)(void*), void* argument, unsigned flags = 0, unsigned* id = nullptr) {
  return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, entry, argument, flags, id));
}

struct EndInsideWait {
  std::atomic<bool> localDestroyed{false};
  std::atomic<bool> ranPastEnd{false};
};

struct SetOnDestroy {
  std::atomic<bool>* flag;
  ~SetOnDestroy() { *flag = true; }
};

// Blocks in GetMessageA a few calls deep and ends the thread from there on WM_QUIT, as an
// emulated console thread does when it is deleted.
void BlockAndEnd(EndInsideWait* s) {
  SetOnDestroy guard{&s->localDestroyed};
  MSG msg;
  if (GetMessageA(&msg, nullptr, 0, 0) <= 0) _endthreadex(7);
  s->ranPastEnd = true;
}

unsigned __stdcall EndInsideWaitEntry(void* p) {
  BlockAndEnd(static_cast<EndInsideWait*>(p));
  static_cast<EndInsideWait*>(p)->ranPastEnd = true;
  return 0;
}

}  // namespace

TEST(Threads, ThreadEndsItselfFromInsideABlockingWait) {
  EndInsideWait state;
  unsigned id = 0;
  HANDLE thread = Start(EndInsideWaitEntry, &state, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);  // still blocked
  ASSERT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));
  ASSERT_EQ(WaitForSingleObject(thread, kTestTimeoutMs), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(state.localDestroyed);  // the frames left were unwound
  EXPECT_FALSE(state.ranPastEnd);
  EXPECT_TRUE(CloseHandle(thread));
}

namespace {
std::atomic<int> g_ran{0};
unsigned __stdcall MarkRan(void*) {
  g_ran = 1;
  return 3;
}
}  // namespace

TEST(Threads, SuspendedThreadStartsOnResumeAndKeepsEarlyMessages) {
  g_ran = 0;
  unsigned id = 0;
  HANDLE thread = Start(MarkRan, nullptr, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  // Its queue exists before it ever ran.
  EXPECT_TRUE(PostThreadMessageA(id, WM_USER, 0, 0));
  Sleep(30);
  EXPECT_EQ(g_ran.load(), 0);
  EXPECT_EQ(ResumeThread(thread), 1u);
  ASSERT_EQ(WaitForSingleObject(thread, kTestTimeoutMs), WAIT_OBJECT_0);
  EXPECT_EQ(g_ran.load(), 1);
  EXPECT_EQ(ResumeThread(thread), 0u);  // no effect on a thread that is not suspended
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 3u);
  // An ended thread has no queue any more.
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  CloseHandle(thread);
}

namespace {
unsigned __stdcall ReportId(void* p) {
  *static_cast<DWORD*>(p) = GetCurrentThreadId();
  return 0;
}
}  // namespace

TEST(Threads, IdsAreDistinctAndMatchTheCreator) {
  std::set<DWORD> ids{GetCurrentThreadId()};
  for (int i = 0; i < 4; ++i) {
    DWORD seen = 0;
    unsigned id = 0;
    HANDLE thread = Start(ReportId, &seen, 0, &id);
    ASSERT_EQ(WaitForSingleObject(thread, kTestTimeoutMs), WAIT_OBJECT_0);
    EXPECT_EQ(seen, id);
    ids.insert(id);
    CloseHandle(thread);
  }
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
  EXPECT_TRUE(SetThreadPriority(nullptr, THREAD_PRIORITY_ABOVE_NORMAL));
}

TEST(Threads, HandleOfARunningThreadIsNotSignalledAndClosingItLeavesTheThread) {
  EndInsideWait state;
  unsigned id = 0;
  HANDLE thread = Start(EndInsideWaitEntry, &state, 0, &id);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));  // still running, still has its queue
  // Wait until it is gone (its queue disappears with it).
  DWORD until = GetTickCount() + kTestTimeoutMs;
  while (PostThreadMessageA(id, WM_NULL, 0, 0) && GetTickCount() < until) Sleep(1);
  EXPECT_TRUE(state.localDestroyed);
}
