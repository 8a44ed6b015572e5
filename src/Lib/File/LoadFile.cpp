#include "Lib/File/LoadFile.h"

#include "Lib/File/File.h"
#include "Lib/File/FileHeap.h"

void* LoadFile(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return nullptr;
  std::uint32_t size = file.GetSize();
  void* block = FileHeapAlloc(size, __FILE__, 19);
  file.ReadSync(block, -1);
  file.Close();
  return block;
}
