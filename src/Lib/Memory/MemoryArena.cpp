#include "Lib/Memory/MemoryArena.h"

#include <Addr32.h>

#include <atomic>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define PELMO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMO_LEAK_CHECK 1
#endif
#endif
#ifdef PELMO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Read by every operator delete, from any thread and during static construction: a constant-
// initialised atomic rather than a function-local static.
std::atomic<std::uintptr_t> g_arenaBase{0};
std::once_flag g_arenaOnce;

}  // namespace

char* GetMemoryArena() {
  std::call_once(g_arenaOnce, [] {
    void* base = addr32::ReserveLowArena(kMemoryArenaSize);
#ifdef PELMO_LEAK_CHECK
    // Objects in the game heap own blocks of the C++ heap (model pools, for one); the leak checker
    // does not look into this mapping unless told, and would count what a live scene holds at exit.
    if (base) __lsan_register_root_region(base, kMemoryArenaSize);
#endif
    g_arenaBase.store(reinterpret_cast<std::uintptr_t>(base), std::memory_order_release);
  });
  return reinterpret_cast<char*>(g_arenaBase.load(std::memory_order_acquire));
}

bool IsInMemoryArena(const void* p) {
  const std::uintptr_t base = g_arenaBase.load(std::memory_order_acquire);
  return base != 0 && reinterpret_cast<std::uintptr_t>(p) - base < kMemoryArenaSize;
}
