#include "Lib/HiG/HiMem.h"

#include "Lib/Memory/MainHeap.h"

#include <cstring>

void* HiMemAlloc(std::uint32_t size, const char* file, int line) {
  // Main-heap blocks live in the low arena, so plug-ins can keep them in their 32-bit work slots.
  void* block = MemAlloc(size, file, line, 16);
  if (block) std::memset(block, 0, size);
  return block;
}

void HiMemFree(void* block) {
  if (block) MemFree(block);
}
