#pragma once
// Kernel objects behind HANDLE values, and the one lock under which they change state and waits
// look at them. Other objects of this substitute (searches, later mutexes and processes) derive
// from KernelObject and are registered with AddHandle.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "win32/messages.h"
#include "win32/wintypes.h"

namespace win32::detail {

std::mutex& KernelLock();

// One blocked wait: every object it waits on notifies its condition variable when it changes.
struct Waiter {
  std::condition_variable cv;
};

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // The rest is called under KernelLock.
  virtual bool IsWaitable() const { return false; }
  virtual bool IsSignalled() const { return false; }
  // A wait was satisfied by this object (an auto-reset event resets here).
  virtual void OnWaitSatisfied() {}
  void AddWaiter(Waiter* w) { waiters_.push_back(w); }
  void RemoveWaiter(Waiter* w);
  void WakeWaiters();

 private:
  std::vector<Waiter*> waiters_;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

// The queue of one thread. Signalled while it holds a message (or a pending quit).
class MessageQueue : public KernelObject {
 public:
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return !messages.empty() || quitPending; }
  std::deque<MSG> messages;
  bool quitPending = false;
  int quitCode = 0;
  std::uint64_t posted = 0;  // counts posts, so a filtered wait sees only new messages
};

// What this substitute keeps per thread: its id, its queue (registered under the id while the
// thread lives) and the window layer's pump.
struct ThreadState {
  DWORD id = 0;
  std::shared_ptr<MessageQueue> queue;
  void (*pump)() = nullptr;
  void* thread = nullptr;  // the ThreadObject of a thread started by _beginthreadex
  ~ThreadState() { Detach(); }
  void Detach();
};
ThreadState& CurrentThread();  // gives the thread its id and queue on first use
// A thread started by _beginthreadex takes the id and queue made for it before it ran.
void BindCurrentThread(DWORD id, std::shared_ptr<MessageQueue> queue, void* thread);
DWORD NewThreadId();
void RegisterQueue(DWORD threadId, std::shared_ptr<MessageQueue> queue);
void UnregisterQueue(DWORD threadId);

// The calling thread's queue (made on first use).
std::shared_ptr<MessageQueue> CurrentQueue();
// Appends msg to the queue of the thread (false when it has none). The window layer posts through
// this too.
bool PostToThread(DWORD threadId, const MSG& msg);

// Waits until one object is signalled; its index, objects.size() on time-out. The caller holds lock.
std::size_t WaitAny(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects,
                    DWORD milliseconds, bool pumpMessages);

}  // namespace win32::detail
