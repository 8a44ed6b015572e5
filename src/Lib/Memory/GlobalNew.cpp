// The program's allocation operators. All of them live in this one file so that a program gets
// either every replacement or none: plain new takes memory from malloc and every delete routes by
// address (arena blocks to the main heap, the rest to free), so allocation and release always pair.
#include "Lib/Memory/GameNew.h"

#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"

#include <cstdlib>
#include <new>

namespace {

// A size of 0 is raised to 1 because malloc(0) may return null, which would look like a failure
// here. After a failure the installed new handler gets a chance to release memory and the loop
// tries again; with no handler left, bad_alloc ends it.
void* RuntimeAlloc(std::size_t size) {
  for (;;) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* RuntimeAllocAligned(std::size_t size, std::align_val_t alignment) {
  std::size_t align = static_cast<std::size_t>(alignment);
  // posix_memalign takes only powers of two that are multiples of the pointer size, so with 8-byte
  // pointers an alignment of 4 becomes 8. Its memory may go to free, which is why Release needs no
  // aligned variant.
  if (align < sizeof(void*)) align = sizeof(void*);
  for (;;) {
    void* p = nullptr;
    if (posix_memalign(&p, align, size ? size : 1) == 0) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// The address alone decides the route, so no form of delete has to know which new made the block.
// An arena block is never passed to free, even when the heap is absent.
void Release(void* p) noexcept {
  if (IsInMemoryArena(p)) {
    // Before InitMemory and after the frame loop the heap is absent: nothing to give back.
    CHeap* heap = GetMainHeap();
    if (heap && IsHeapPresent()) {
      HeapLock();
      heap->Free(p);
      HeapUnlock();
    }
    return;
  }
  std::free(p);
}

// Until the main heap exists the request goes to malloc, and Release later recognises such a block
// by its address. ApplyAllocSite comes before Alloc because Alloc writes file and line into the
// block's header.
void* GameAlloc(std::size_t size, const char* file, int line, const char* exhausted) {
  CHeap* heap = GetMainHeap();
  if (!heap) return RuntimeAlloc(size);
  ApplyAllocSite(file, line);
  HeapLock();
  // The 16 rounds the size up: a request for 20 bytes occupies 32 plus the header.
  void* p = heap->Alloc(size, file, line, GetAllocID(), 16);
  HeapUnlock();
  // Called after the unlock, so the exhaustion handling does not run with the heap lock held by
  // this call.
  if (!p) MainHeapExhausted(exhausted);
  return p;
}

}  // namespace

void* operator new(std::size_t size, const char* file, int line) {
  return GameAlloc(size, file, line, "\n\n!!Not Alloc Memory!!  new\n\n");
}

void* operator new[](std::size_t size, const char* file, int line) {
  return GameAlloc(size, file, line, "\n\n!!Not Alloc Memory!!  new[]\n\n");
}

void operator delete(void* p, const char*, int) noexcept { Release(p); }
void operator delete[](void* p, const char*, int) noexcept { Release(p); }

void* operator new(std::size_t size) { return RuntimeAlloc(size); }
void* operator new[](std::size_t size) { return RuntimeAlloc(size); }
// Catches everything, not just bad_alloc: a new handler may throw too, and an exception leaving a
// noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return RuntimeAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return RuntimeAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return RuntimeAllocAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return RuntimeAllocAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return RuntimeAllocAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return RuntimeAllocAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// Size and alignment are ignored in all the forms below, since Release works from the address
// only.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
