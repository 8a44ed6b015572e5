#include "Lib/Memory/MemoryArena.h"

#include <Addr32.h>

#include <atomic>
#include <mutex>

namespace {

// Read by every operator delete, from any thread and during static construction: a constant-
// initialised atomic rather than a function-local static.
std::atomic<std::uintptr_t> g_arenaBase{0};
std::once_flag g_arenaOnce;

}  // namespace

char* GetMemoryArena() {
  std::call_once(g_arenaOnce, [] {
    void* base = addr32::ReserveLowArena(kMemoryArenaSize);
    g_arenaBase.store(reinterpret_cast<std::uintptr_t>(base), std::memory_order_release);
  });
  return reinterpret_cast<char*>(g_arenaBase.load(std::memory_order_acquire));
}

bool IsInMemoryArena(const void* p) {
  const std::uintptr_t base = g_arenaBase.load(std::memory_order_acquire);
  return base != 0 && reinterpret_cast<std::uintptr_t>(p) - base < kMemoryArenaSize;
}
