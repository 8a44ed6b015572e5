#pragma once
// Allocations of the file layer. Blocks come from the game heap, tagged with the allocating source
// and line; `top` takes the block from the top of the heap (allocation mode 1) for that one call.
#include <cstddef>

void* FileHeapAlloc(std::size_t size, const char* file, int line, bool top = false);
void FileHeapFree(void* block);
