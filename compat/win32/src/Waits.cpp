/*
 * Turns the wait calls into WaitAny on kernel objects with KernelLock held. The shared pointers
 * taken from the handles keep each object alive during the wait, even if another thread closes its
 * handle.
 */
#include <vector>

#include "Kernel.h"
#include "win32/errors.h"
#include "win32/messages.h"
#include "win32/sync.h"

using namespace win32::detail;

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  std::shared_ptr<KernelObject> object = FindHandle(handle);
  if (!object || !object->IsWaitable()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> lock(KernelLock());
  return WaitAny(lock, {object.get()}, milliseconds, false) == 0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD) {
  // One place of the limit is kept for the thread's message queue, which is added below.
  if (waitAll || count > MAXIMUM_WAIT_OBJECTS - 1 || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> held;
  for (DWORD i = 0; i < count; ++i) {
    held.push_back(FindHandle(handles[i]));
    if (!held.back() || !held.back()->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  // The queue goes last, so its index equals count: with two handles, WAIT_OBJECT_0 + 2 means a
  // message and not a handle ended the wait.
  held.push_back(CurrentQueue());
  std::vector<KernelObject*> objects;
  for (auto& o : held) objects.push_back(o.get());
  std::unique_lock<std::mutex> lock(KernelLock());
  std::size_t index = WaitAny(lock, objects, milliseconds, true);
  return index < objects.size() ? WAIT_OBJECT_0 + static_cast<DWORD>(index) : WAIT_TIMEOUT;
}
