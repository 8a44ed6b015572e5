#include "Addr32.h"

#include <sys/mman.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace addr32 {

void* ReserveLowArena(std::size_t size) {
  // MAP_32BIT places the mapping in the first 2 GB of the address space on x86-64.
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (!Fits(static_cast<char*>(p) + size - 1)) {
    munmap(p, size);
    return nullptr;
  }
#if defined(__SANITIZE_ADDRESS__)
  // The heaps carved from the arena hold pointers to blocks of the ordinary heap: the leak checker
  // must look in it as in the program's own memory.
  __lsan_register_root_region(p, size);
#endif
  return p;
}

void ReleaseLowArena(void* base, std::size_t size) {
  if (!base) return;
#if defined(__SANITIZE_ADDRESS__)
  __lsan_unregister_root_region(base, size);
#endif
  munmap(base, size);
}

std::uint32_t ToAddr(const void* p, bool* ok) {
  if (!Fits(p)) {
    if (ok) *ok = false;
    std::fprintf(stderr, "addr32: pointer %p does not fit a 32-bit address\n", p);
    return 0;
  }
  if (ok) *ok = true;
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace addr32
