/*
 * Holds the process-wide handle table, the message queues by thread id and the wait loop for
 * kernel objects. One mutex, KernelLock, guards the table, the queues and the objects' state and
 * waiter lists. A thread in WaitAny adds a Waiter to its objects and sleeps; code that signals an
 * object calls WakeWaiters under the lock, and the sleeper checks again. The mutex is not
 * recursive, so a function that takes it must not be called while holding it.
 */
#include "Kernel.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "win32/errors.h"
#include "win32/sync.h"
#include "win32/threads.h"
#include "win32/time.h"

namespace win32::detail {

namespace {

struct HandleTable {
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Starting at 1 makes the first handle 4, so no object gets the null handle.
  std::uintptr_t next = 1;
};

// Never destroyed: detached threads may still use it while the process exits.
HandleTable& Handles() {
  static HandleTable* table = new HandleTable;
  return *table;
}

}  // namespace

std::mutex& KernelLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

void KernelObject::RemoveWaiter(Waiter* w) {
  auto it = std::find(waiters_.begin(), waiters_.end(), w);
  if (it != waiters_.end()) waiters_.erase(it);
}

void KernelObject::WakeWaiters() {
  for (Waiter* w : waiters_) w->cv.notify_all();
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> lock(KernelLock());
  HandleTable& t = Handles();
  // Handle values are multiples of 4 and never reused, so a stale handle fails instead of naming
  // another object.
  std::uintptr_t value = t.next++ * 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

// The returned shared pointer keeps the object alive even if another thread closes the handle
// meanwhile.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  std::lock_guard<std::mutex> lock(KernelLock());
  auto it = Handles().objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == Handles().objects.end() ? nullptr : it->second;
}

namespace {

std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>& Queues() {
  static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>;
  return *queues;
}

thread_local ThreadState t_thread;

}  // namespace

DWORD NewThreadId() {
  // Starts above 0 because CurrentThread takes an id of 0 to mean that the thread has none yet.
  static std::atomic<DWORD> next{1000};
  return next.fetch_add(4);
}

void RegisterQueue(DWORD threadId, std::shared_ptr<MessageQueue> queue) {
  std::lock_guard<std::mutex> lock(KernelLock());
  Queues()[threadId] = std::move(queue);
}

void UnregisterQueue(DWORD threadId) {
  std::lock_guard<std::mutex> lock(KernelLock());
  Queues().erase(threadId);
}

void ThreadState::Detach() {
  if (!queue) return;
  std::lock_guard<std::mutex> lock(KernelLock());
  auto it = Queues().find(id);
  // Erases the entry only while it is still this thread's queue, so another one registered under
  // the same id stays.
  if (it != Queues().end() && it->second == queue) Queues().erase(it);
  queue.reset();
}

ThreadState& CurrentThread() {
  if (t_thread.id == 0) {
    t_thread.id = NewThreadId();
    t_thread.queue = std::make_shared<MessageQueue>();
    RegisterQueue(t_thread.id, t_thread.queue);
  }
  return t_thread;
}

// Setting a nonzero id keeps CurrentThread from making a new id and queue. The queue is not
// registered here; RegisterQueue does that.
void BindCurrentThread(DWORD id, std::shared_ptr<MessageQueue> queue, void* thread) {
  t_thread.id = id;
  t_thread.queue = std::move(queue);
  t_thread.thread = thread;
}

std::shared_ptr<MessageQueue> CurrentQueue() { return CurrentThread().queue; }

bool PostToThread(DWORD threadId, const MSG& msg) {
  std::lock_guard<std::mutex> lock(KernelLock());
  auto it = Queues().find(threadId);
  if (it == Queues().end()) return false;
  it->second->messages.push_back(msg);
  ++it->second->posted;
  it->second->WakeWaiters();
  return true;
}

// Must be called with the lock held. Returns the index of the first signalled object in list
// order, or objects.size() on timeout. The objects are raw pointers, so the caller must keep them
// alive throughout.
std::size_t WaitAny(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects,
                    DWORD milliseconds, bool pumpMessages) {
  using Clock = std::chrono::steady_clock;
  void (*pump)() = pumpMessages ? t_thread.pump : nullptr;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  Waiter waiter;
  for (KernelObject* o : objects) o->AddWaiter(&waiter);
  std::size_t result = objects.size();
  bool timedOut = milliseconds == 0;
  for (;;) {
    if (pump) {
      // The pump runs without the lock so that code it calls can take it.
      lock.unlock();
      pump();
      lock.lock();
    }
    auto it = std::find_if(objects.begin(), objects.end(), [](KernelObject* o) { return o->IsSignalled(); });
    if (it != objects.end()) {
      (*it)->OnWaitSatisfied();
      result = static_cast<std::size_t>(it - objects.begin());
      break;
    }
    if (timedOut) break;
    if (pump) {
      // Sleeps at most 4 ms at a time, since the pump must keep running even when no object is
      // signalled.
      auto until = Clock::now() + std::chrono::milliseconds(4);
      if (milliseconds != INFINITE && deadline < until) until = deadline;
      waiter.cv.wait_until(lock, until);
    } else if (milliseconds == INFINITE) {
      waiter.cv.wait(lock);
    } else {
      waiter.cv.wait_until(lock, deadline);
    }
    // The loop checks the objects once more after the time is up, so a signal arriving at the
    // deadline still counts.
    timedOut = milliseconds != INFINITE && Clock::now() >= deadline;
  }
  // The waiter lives in this stack frame, so no object may keep its address after the return.
  for (KernelObject* o : objects) o->RemoveWaiter(&waiter);
  return result;
}

}  // namespace win32::detail

BOOL CloseHandle(HANDLE handle) {
  using namespace win32::detail;
  std::shared_ptr<KernelObject> object;  // released after the lock is left
  {
    std::lock_guard<std::mutex> lock(KernelLock());
    auto it = Handles().objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == Handles().objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    Handles().objects.erase(it);
  }
  return TRUE;
}
