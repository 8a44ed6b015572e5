#include "Lib/File/FileHeap.h"

#include <cstdlib>

// Stand-in until the game heap is part of the build: the C runtime, whose blocks the heap's
// operator delete also accepts (anything outside its arena goes back to the runtime).
void* FileHeapAlloc(std::size_t size, const char* /*file*/, int /*line*/, bool /*top*/) {
  return std::malloc(size ? size : 1);
}

void FileHeapFree(void* block) { std::free(block); }
