/*
 * Places the main heap's CHeap object and its block area inside the low memory arena, then passes
 * allocations and frees to it under a spin flag. InitMemory has to run first: until then MemAlloc
 * and MemRealloc stop the program, while MemFree does nothing and the queries return fallback
 * values. A request that cannot be met ends in MainHeapExhausted, so callers of MemAlloc never get
 * null.
 */
#include "Lib/Memory/MainHeap.h"

#include "Lib/Memory/MemoryArena.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/qmkBase/DebugPrint.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr std::uint32_t kNominalHeapSize = 33542128;

CHeap* g_pMainHeap = nullptr;
std::atomic<void*> g_pHeapPresent{nullptr};
std::atomic<bool> g_heapBusy{false};
const char* g_pAllocSiteFile = nullptr;
int g_nAllocSiteLine = 0;

// Works for any non-zero step: 1500 by 1024 gives 2523 / 1024 = 2, so 2048; an exact multiple
// stays as it is.
std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t step) { return (value + step - 1) / step * step; }

}  // namespace

// The exchange returns false only to the thread that took the flag. It is not recursive: a thread
// that locks twice waits for itself forever, so nothing between lock and unlock may allocate from
// the main heap.
void HeapLock() {
  while (g_heapBusy.exchange(true, std::memory_order_acquire)) ReturnZero();
}

void HeapUnlock() { g_heapBusy.store(false, std::memory_order_release); }

[[noreturn]] void MainHeapExhausted(const char* message) {
  if (g_pMainHeap) g_pMainHeap->Report();
  DebugPrintf("%s", message);
  // The game cannot go on without the block; say so even when debug output is off.
  std::fputs(message, stderr);
  std::fflush(stderr);
  std::abort();
}

void InitMemory() {
  DebugPrintf("InitMemory stack_size [%d][%d]KB\n", 0, 0);
  DebugPrintf("InitMemory heap_size  [%d][%d]KB\n", static_cast<int>(kNominalHeapSize), 32755);
  char* arena = GetMemoryArena();
  if (!arena) {
    std::fputs("InitMemory: no memory below 2 GB for the game heap\n", stderr);
    std::abort();
  }
  g_pHeapPresent.store(arena);

  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(arena);
  const std::uintptr_t heapObject = RoundUp(base, 1024);
  const std::uintptr_t areaStart = RoundUp(heapObject + 1024, 65536);
  // With a 64 KB aligned base the area starts 65536 bytes in, leaving 33476592. Trimming the end
  // to 1 KB takes 1008 and trimming the size to 256 KB steps takes 183296, giving 33292288.
  std::uint32_t size = kNominalHeapSize - static_cast<std::uint32_t>(RoundUp(areaStart - base, 1024));
  size -= static_cast<std::uint32_t>((areaStart + size) % 1024);
  size -= size % 262144;
  const std::uintptr_t end = areaStart + size;
  DebugPrintf("InitMemory addr      [%d][%d]KB\n", static_cast<int>(areaStart),
              static_cast<int>(areaStart / 1024));
  DebugPrintf("InitMemory heap_size [%d][%d]KB\n", static_cast<int>(size), static_cast<int>(size / 1024));
  DebugPrintf("InitMemory a + h     [%d][%d]KB\n", static_cast<int>(end), static_cast<int>(end / 1024));

  CHeap* heap = new (reinterpret_cast<void*>(heapObject)) CHeap();
  heap->Init(reinterpret_cast<void*>(areaStart), size);
  heap->SetPrinters(nullptr, PrintBlockOwner);
  g_pMainHeap = heap;
}

CHeap* GetMainHeap() { return g_pMainHeap; }

// Clears only the marker. The heap pointer stays set, so MemFree still reaches the heap unless its
// caller asks IsHeapPresent first.
void MarkHeapAbsent() { g_pHeapPresent.store(nullptr); }

bool IsHeapPresent() { return g_pHeapPresent.load() != nullptr; }

void* MemAlloc(std::size_t size, const char* file, int line, std::uint32_t alignment) {
  void* p = nullptr;
  if (g_pMainHeap) {
    HeapLock();
    p = g_pMainHeap->Alloc(size, file, line, GetAllocID(), alignment);
    HeapUnlock();
  }
  if (!p) MainHeapExhausted("\n\n!!Not Alloc Memory!!  HeapAlloc\n\n");
  return p;
}

void* MemRealloc(void* pointer, std::size_t size, const char* file, int line) {
  void* p = nullptr;
  if (g_pMainHeap) {
    HeapLock();
    p = pointer ? g_pMainHeap->Realloc(pointer, size, file, line)
                : g_pMainHeap->Alloc(size, file, line, GetAllocID(), 16);
    HeapUnlock();
  }
  if (!p) MainHeapExhausted("\n\n!!Not Alloc Memory!!  HeapRealloc\n\n");
  return p;
}

void MemFree(void* pointer) {
  if (!g_pMainHeap) return;
  HeapLock();
  g_pMainHeap->Free(pointer);
  HeapUnlock();
}

// Keeps the pointer, not the text, so the file string must outlive the override.
const char* SetAllocSite(const char* file, int line) {
  const char* previous = g_pAllocSiteFile;
  g_pAllocSiteFile = file;
  g_nAllocSiteLine = line;
  return previous;
}

void ApplyAllocSite(const char*& file, int& line) {
  if (g_pAllocSiteFile) file = g_pAllocSiteFile;
  if (g_nAllocSiteLine >= 1) line = g_nAllocSiteLine;
}

std::int32_t SetHeapAllocMode(std::int32_t mode) {
  return g_pMainHeap ? g_pMainHeap->SetAllocMode(mode) : -1;
}

std::int32_t SetHeapReportMode(std::int32_t mode) {
  if (!g_pMainHeap) return -1;
  g_pMainHeap->SetReportMode(mode);
  return 0;
}

void PrintMemoryReport() {
  if (g_pMainHeap) g_pMainHeap->Report();
}

std::uint32_t GetMaxFreeBlock() { return g_pMainHeap ? g_pMainHeap->GetFreeMax() : 0; }

bool MemCanAlloc(std::size_t size, std::uint32_t alignment) {
  if (!g_pMainHeap) return false;
  // The answer holds only until the unlock; another thread may take the block before the caller
  // does.
  HeapLock();
  const bool fits = g_pMainHeap->CanAlloc(size, alignment);
  HeapUnlock();
  return fits;
}

void PrintBlockOwner(const HeapBlock* block) {
  if (!block) return;
  const unsigned long long data = reinterpret_cast<std::uintptr_t>(block->data);
  if (block->fileId == HeapBlock::kNoFile)
    DebugPrintf("%s: 0x%llx : %6u\n", GetAllocIDName(block->allocId), data, block->size);
  else
    DebugPrintf("%s: %s:%4u 0x%07llx:%7u\n", GetAllocIDName(block->allocId), block->fileName,
                static_cast<unsigned>(block->line), data, block->size);
}
