// STAND-IN: see BeepStandIn.h.
#include "qmk/Graphic/BeepStandIn.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_lock;
std::vector<UINT> g_beeps;
}  // namespace

BOOL MessageBeep(UINT type) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_beeps.push_back(type);
  if (std::getenv("PELMO_DEBUG")) std::fprintf(stderr, "beep %u\n", type);
  return TRUE;
}

// Null tells the caller there was no previous cursor to restore.
void* SetCursor(void*) { return nullptr; }

namespace beep_standin {
std::vector<UINT> Take() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<UINT> out;
  // The swap leaves the record empty under the lock, so a beep is returned by one call only.
  out.swap(g_beeps);
  return out;
}
}  // namespace beep_standin
