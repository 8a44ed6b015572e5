#include <windows.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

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

namespace {

// A thread that reports its own nice value once let go.
struct NiceProbe {
  HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> nice{100};
  ~NiceProbe() { CloseHandle(go); }
};
unsigned __stdcall ReportNice(void* p) {
  auto* probe = static_cast<NiceProbe*>(p);
  WaitForSingleObject(probe->go, kTestTimeoutMs);
  probe->nice = getpriority(PRIO_PROCESS, 0);  // the calling thread's own on Linux
  return 0;
}

// A privileged process gets the priority it asks for, also for a thread that has not run yet.
TEST(ThreadPriority, RaisedPriorityIsRequestedFromTheSystem) {
  if (geteuid() != 0) GTEST_SKIP() << "raising a priority needs privileges";
  for (unsigned flags : {0u, unsigned{CREATE_SUSPENDED}}) {
    NiceProbe probe;
    HANDLE thread = Start(ReportNice, &probe, flags);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
    if (flags) ResumeThread(thread);
    SetEvent(probe.go);
    ASSERT_EQ(WaitForSingleObject(thread, kTestTimeoutMs), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(probe.nice.load(), -5) << "flags " << flags;
  }
  EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_ABOVE_NORMAL));
}

// As an unprivileged user (nobody, with no room to raise nice values): asks three threads, one
// not yet running, for a raised priority; exits 0 when every call succeeded and every thread ran at
// normal priority.
[[noreturn]] void AskRaisedPrioritiesUnprivileged() {
  const rlimit none{0, 0};
  if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
  setrlimit(RLIMIT_NICE, &none);
  bool ok = true;
  for (unsigned flags : {0u, unsigned{CREATE_SUSPENDED}, 0u}) {
    NiceProbe probe;
    HANDLE thread = Start(ReportNice, &probe, flags);
    ok = ok && SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL);
    if (flags) ResumeThread(thread);
    SetEvent(probe.go);
    ok = ok && WaitForSingleObject(thread, kTestTimeoutMs) == WAIT_OBJECT_0 && probe.nice == 0;
    CloseHandle(thread);
  }
  _exit(ok ? 0 : 1);
}

// An unprivileged user may not raise a priority: the refusal is said once on standard error and
// the calls still succeed.
TEST(ThreadPriority, RefusalIsSaidOnceAndIgnored) {
  // A run already raised above normal (a negative nice value) asks for a lower priority: nothing to refuse.
  if (getpriority(PRIO_PROCESS, 0) < 0) GTEST_SKIP() << "the test runs above normal priority";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AskRaisedPrioritiesUnprivileged(), testing::ExitedWithCode(0),
              "^SetThreadPriority: the system refused priority 1 \\([^)]*\\); the thread runs at normal "
              "priority\n$");
}

}  // namespace
