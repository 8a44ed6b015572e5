/*
 * Implements Win32 events as kernel objects reached through handles. SetState finds the event and
 * changes it under KernelLock, the lock under which WaitAny reads the state and, once a wait
 * succeeds, calls OnWaitSatisfied.
 */
#include "Kernel.h"
#include "win32/errors.h"
#include "win32/sync.h"

using namespace win32::detail;

namespace {

class EventObject : public KernelObject {
 public:
  EventObject(bool manual, bool state) : manual_(manual), state_(state) {}
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return state_; }
  void OnWaitSatisfied() override {
    // An auto-reset event is used up by the wait it satisfies, so of several woken threads just
    // one gets through.
    if (!manual_) state_ = false;
  }
  void Set(bool on) {
    state_ = on;
    if (on) WakeWaiters();
  }

 private:
  bool manual_;
  bool state_;
};

BOOL SetState(HANDLE event, bool on) {
  std::shared_ptr<EventObject> e = FindHandleAs<EventObject>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(KernelLock());
  e->Set(on);
  return TRUE;
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
  return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return SetState(event, true); }
BOOL ResetEvent(HANDLE event) { return SetState(event, false); }
