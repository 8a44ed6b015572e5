#include "Lib/HiG/HiMem.h"

#include <cstdlib>
#include <cstring>

// Stand-in until the game heap is in place: aligned blocks of the C runtime.
void* HiMemAlloc(std::uint32_t size, const char*, int) {
  const std::size_t rounded = (std::size_t{size} + 15) & ~std::size_t{15};
  void* block = std::aligned_alloc(16, rounded == 0 ? 16 : rounded);
  if (block) std::memset(block, 0, rounded);
  return block;
}

void HiMemFree(void* block) { std::free(block); }
