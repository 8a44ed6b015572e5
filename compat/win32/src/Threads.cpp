/*
 * Runs Windows-style threads on detached pthreads. _beginthreadex builds a ThreadObject, registers
 * its message queue and handle and starts ThreadMain, which binds the object to the new thread,
 * applies a priority asked for earlier, waits until the suspend count is zero and then calls the
 * start routine. The counts, flags, exit code, system id and priority are shared between threads
 * under KernelLock. EndOfThread marks the object ended and wakes its waiters.
 */
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Kernel.h"
#include "win32/errors.h"
#include "win32/sync.h"
#include "win32/threads.h"

namespace win32::detail {
bool SleepOnTestClock(DWORD milliseconds);  // Time.cpp
}

using namespace win32::detail;

namespace {

class ThreadObject : public KernelObject {
 public:
  bool IsWaitable() const override { return true; }
  // Nothing sets ended back to false, so a thread's handle stays signalled once its thread has
  // ended.
  bool IsSignalled() const override { return ended; }

  DWORD id = 0;
  unsigned(__stdcall* start)(void*) = nullptr;
  void* argument = nullptr;
  std::shared_ptr<MessageQueue> queue;
  // Under KernelLock:
  DWORD suspendCount = 0;
  // ThreadMain waits on this with KernelLock; ResumeThread notifies it when suspendCount reaches
  // 0.
  std::condition_variable resumed;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  pid_t tid = 0;     // the system's id of the thread, once it runs
  int priority = 0;  // asked for by SetThreadPriority
  bool priorityAsked = false;
};

// The nice value of a Windows thread priority: above normal runs before the normal threads.
int NiceOf(int priority) {
  // The two extremes are compared as ranges, so values beyond them still give the ends of the nice
  // scale; a value in between that has no case gives 0.
  if (priority >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
  if (priority <= THREAD_PRIORITY_IDLE) return 19;
  switch (priority) {
    case THREAD_PRIORITY_HIGHEST:
      return -10;
    case THREAD_PRIORITY_ABOVE_NORMAL:
      return -5;
    case THREAD_PRIORITY_BELOW_NORMAL:
      return 5;
    case THREAD_PRIORITY_LOWEST:
      return 10;
    default:
      return 0;
  }
}

// Asks the system for the priority; an unprivileged user may not raise it, which is said once and
// otherwise ignored (the thread runs at normal priority).
void ApplyPriority(pid_t tid, int priority) {
  static std::atomic<bool> refusalSaid{false};
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceOf(priority)) == 0) return;
  if (!refusalSaid.exchange(true))
    std::fprintf(
        stderr,
        "SetThreadPriority: the system refused priority %d (%s); the thread runs at normal priority\n",
        priority, std::strerror(errno));
}

// Marks the thread ended however it leaves: by returning, or by _endthreadex unwinding its stack.
struct EndOfThread {
  // Borrowed: ThreadMain declares its shared_ptr before this guard, so the object outlives the
  // destructor below.
  ThreadObject* self;
  ~EndOfThread() {
    CurrentThread().Detach();
    std::lock_guard<std::mutex> lock(KernelLock());
    self->ended = true;
    self->WakeWaiters();
  }
};

void* ThreadMain(void* parameter) {
  auto* passed = static_cast<std::shared_ptr<ThreadObject>*>(parameter);
  // The new thread takes over the reference made in _beginthreadex, so the object lives on even if
  // the caller closes the handle at once.
  std::shared_ptr<ThreadObject> self = std::move(*passed);
  delete passed;
  BindCurrentThread(self->id, self->queue, self.get());
  bool priorityAsked;
  int priority;
  {
    // Storing tid and reading the request under one lock leaves no gap: SetThreadPriority either
    // finds tid and applies the priority itself, or has stored its request before this point.
    std::unique_lock<std::mutex> lock(KernelLock());
    self->tid = gettid();
    priorityAsked = self->priorityAsked;
    priority = self->priority;
  }
  // A priority asked for before the thread ran is applied now.
  if (priorityAsked) ApplyPriority(gettid(), priority);
  {
    std::unique_lock<std::mutex> lock(KernelLock());
    self->resumed.wait(lock, [&] { return self->suspendCount == 0; });
  }
  EndOfThread end{self.get()};
  unsigned code = self->start(self->argument);
  // Declared after end, so it is released before end's destructor locks KernelLock; held any
  // longer, the thread would deadlock with itself. The code is stored before ended is set, so a
  // woken waiter reads the final value.
  std::lock_guard<std::mutex> lock(KernelLock());
  self->exitCode = code;
  return nullptr;
}

}  // namespace

UINT_PTR _beginthreadex(void*, unsigned, unsigned(__stdcall* start)(void*), void* argument, unsigned flags,
                        unsigned* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto thread = std::make_shared<ThreadObject>();
  thread->id = NewThreadId();
  thread->start = start;
  thread->argument = argument;
  // A count of 1 holds ThreadMain back before the start routine until ResumeThread lowers it to 0.
  thread->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  // The queue exists before the thread runs, so posts right after this call are kept.
  thread->queue = std::make_shared<MessageQueue>();
  RegisterQueue(thread->id, thread->queue);
  HANDLE handle = AddHandle(thread);

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // If pthread_create succeeds, ThreadMain deletes this copy; if it fails, the copy is still ours
  // and is deleted below.
  auto* passed = new std::shared_ptr<ThreadObject>(thread);
  pthread_t posix;
  int err = pthread_create(&posix, &attr, ThreadMain, passed);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    delete passed;
    UnregisterQueue(thread->id);
    {
      std::lock_guard<std::mutex> lock(KernelLock());
      thread->ended = true;
    }
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  if (threadId) *threadId = thread->id;
  return reinterpret_cast<UINT_PTR>(handle);
}

void _endthreadex(unsigned exitCode) {
  if (auto* self = static_cast<ThreadObject*>(CurrentThread().thread)) {
    // This lock must be gone before pthread_exit, because the unwinding runs EndOfThread's
    // destructor, which takes KernelLock itself.
    std::lock_guard<std::mutex> lock(KernelLock());
    self->exitCode = exitCode;
  }
  // Unwinds the stack (running destructors) up to the thread's start.
  pthread_exit(nullptr);
}

// Returns the count from before the call: 1 for a thread created suspended that now starts, 0 for
// one that was not suspended, which is left as it is.
DWORD ResumeThread(HANDLE handle) {
  std::shared_ptr<ThreadObject> thread = FindHandleAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(KernelLock());
  DWORD previous = thread->suspendCount;
  if (previous > 0 && --thread->suspendCount == 0) thread->resumed.notify_all();
  return previous;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  std::shared_ptr<ThreadObject> thread = FindHandleAs<ThreadObject>(handle);
  if (!thread || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // _endthreadex stores the code before the stack is unwound, so ended decides: until it is set,
  // callers see STILL_ACTIVE.
  std::lock_guard<std::mutex> lock(KernelLock());
  *exitCode = thread->ended ? thread->exitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD GetCurrentThreadId() { return CurrentThread().id; }

BOOL SetThreadPriority(HANDLE handle, int priority) {
  std::shared_ptr<ThreadObject> thread = FindHandleAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  pid_t tid;
  {
    std::lock_guard<std::mutex> lock(KernelLock());
    thread->priority = priority;
    thread->priorityAsked = true;
    // 0 means not running yet, and ThreadMain applies the stored request later, or already ended,
    // when the system may have given the id to another thread. A refusal by the system still
    // returns TRUE.
    tid = thread->ended ? 0 : thread->tid;
  }
  if (tid) ApplyPriority(tid, priority);
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  if (SleepOnTestClock(milliseconds)) {
    std::this_thread::yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
