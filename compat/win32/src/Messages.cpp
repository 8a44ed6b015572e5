/*
 * Implements the Win32 message calls on the per-thread queues, whose contents change under
 * KernelLock. GetMessageA and PeekMessageA first run the thread's pump, so that the window layer
 * can deliver its events, and then search the queue through Take. GetMessageA sleeps until the
 * queue's post counter moves; PostQuitMessage sets a flag that Take turns into WM_QUIT.
 */
#include <algorithm>

#include "Kernel.h"
#include "win32/errors.h"
#include "win32/messages.h"
#include "win32/process.h"
#include "win32/time.h"

using namespace win32::detail;

namespace {

// WM_QUIT passes any filter. A window of -1 selects only messages without a window, null selects
// all, and a 0, 0 range means no limit.
bool Matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (m.message == WM_QUIT) return true;
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (hwnd && m.hwnd != hwnd) {
    return false;
  }
  return (filterMin == 0 && filterMax == 0) || (m.message >= filterMin && m.message <= filterMax);
}

// Takes (or copies) the first message within the filter; a pending quit comes once nothing else does.
bool Take(MessageQueue& q, LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
  auto it = std::find_if(q.messages.begin(), q.messages.end(),
                         [&](const MSG& m) { return Matches(m, hwnd, filterMin, filterMax); });
  if (it != q.messages.end()) {
    *msg = *it;
    if (remove) q.messages.erase(it);
    return true;
  }
  // Reached when no queued message matches, so messages outside the filter do not hold back the
  // quit. Peeking without removal leaves the flag set.
  if (q.quitPending) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {0, 0}};
    if (remove) q.quitPending = false;
    return true;
  }
  return false;
}

void Pump() {
  if (void (*pump)() = CurrentThread().pump) pump();
}

}  // namespace

namespace win32 {
void SetThreadMessagePump(void (*pump)()) { CurrentThread().pump = pump; }
}  // namespace win32

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!PostToThread(threadId, MSG{nullptr, message, wParam, lParam, GetTickCount(), {0, 0}})) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  win32::SignalInputIdle();
  std::shared_ptr<MessageQueue> q = CurrentQueue();
  void (*pump)() = CurrentThread().pump;
  Pump();
  std::unique_lock<std::mutex> lock(KernelLock());
  Waiter waiter;
  // The waiter lives on this stack frame, so it must be removed from the queue before returning.
  q->AddWaiter(&waiter);
  for (;;) {
    if (Take(*q, msg, hwnd, filterMin, filterMax, true)) break;
    // Wait for a post: messages outside the filter stay in the queue without waking us in a loop.
    std::uint64_t seen = q->posted;
    // The lock is held from Take until the wait, so a post cannot slip in between unnoticed.
    while (q->posted == seen) {
      if (pump) {
        // Window events do not notify this variable, so a thread with a pump wakes at least every
        // 4 ms to run it. The lock is released around the pump because it may post messages.
        waiter.cv.wait_for(lock, std::chrono::milliseconds(4));
        lock.unlock();
        pump();
        lock.lock();
      } else {
        waiter.cv.wait(lock);
      }
    }
  }
  q->RemoveWaiter(&waiter);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  win32::SignalInputIdle();
  std::shared_ptr<MessageQueue> q = CurrentQueue();
  Pump();
  std::lock_guard<std::mutex> lock(KernelLock());
  return Take(*q, msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
  std::shared_ptr<MessageQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> lock(KernelLock());
  q->quitPending = true;
  q->quitCode = exitCode;
  // Counted as a post; otherwise GetMessageA would wake, see an unchanged counter and go back to
  // sleep.
  ++q->posted;
  q->WakeWaiters();
}

BOOL WaitMessage() {
  std::shared_ptr<MessageQueue> q = CurrentQueue();
  std::unique_lock<std::mutex> lock(KernelLock());
  WaitAny(lock, {q.get()}, INFINITE, true);
  return TRUE;
}
