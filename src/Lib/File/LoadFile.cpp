/*
 * Opens the file, allocates an aligned block of GetSize bytes, reads to the end and closes.
 */
#include "Lib/File/LoadFile.h"

#include "Lib/File/File.h"
#include "Lib/Memory/MainHeap.h"

void* LoadFile(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return nullptr;
  std::uint32_t size = file.GetSize();
  void* block = MemAlloc(size, __FILE__, 19, 64);
  file.ReadSync(block, -1);
  file.Close();
  return block;
}
