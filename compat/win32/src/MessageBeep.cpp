// The desktop has no system sounds to play: a beep is only handed to a test's hook.
#include <mutex>

#include "win32/msgbox.h"

namespace {
struct BeepSlot {
  std::mutex lock;
  win32::MessageBeepHook hook;
};
BeepSlot& Slot() {
  static auto* slot = new BeepSlot;
  return *slot;
}
}  // namespace

namespace win32 {
void SetMessageBeepHookForTest(MessageBeepHook hook) {
  std::lock_guard<std::mutex> lock(Slot().lock);
  Slot().hook = std::move(hook);
}
}  // namespace win32

BOOL MessageBeep(UINT type) {
  std::lock_guard<std::mutex> lock(Slot().lock);
  if (Slot().hook) Slot().hook(type);
  return TRUE;
}
