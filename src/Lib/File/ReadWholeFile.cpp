/*
 * Reads one file into a new array with room for GetSize() bytes, but reports a length cut to
 * GetExactSize(), so padding in the buffer never counts as file content.
 */
#include "Lib/File/ReadWholeFile.h"

#include <algorithm>

#include "Lib/File/File.h"

std::unique_ptr<std::uint8_t[]> ReadWholeFile(const char* path, std::size_t* size) {
  CFile file;
  *size = 0;
  if (!file.Open(path)) return nullptr;
  const std::uint32_t capacity = file.GetSize();
  std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[capacity ? capacity : 1]);
  const int got = file.ReadSync(data.get(), static_cast<int>(capacity));
  const std::uint32_t exact = file.GetExactSize();
  file.Close();
  if (got <= 0) return nullptr;
  *size = std::min<std::size_t>(static_cast<std::size_t>(got), exact);
  return data;
}
