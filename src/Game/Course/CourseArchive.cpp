// The course's archive slots: SLZ-packed and plain archive images kept in the game heap.
#include <cstring>

#include "Game/Course/Course.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/MainHeap.h"

// Loads an archive slot by freeing its old content, filling a new game-heap block and attaching
// the directory to it; size is set last, and a failure empties the slot again.
void CourseArchive::HeapFree::operator()(std::uint8_t* p) const { MemFree(p); }

bool CourseArchive::Unpack(const std::uint8_t* packed, std::size_t packedSize) {
  // The slot is emptied before the source is read, so packed must not point into this slot's own
  // buffer.
  Free();
  const std::uint32_t unpacked = SlzData::GetHeapSize(packed, packedSize, 64);
  if (unpacked == 0) return false;
  buffer.reset(static_cast<std::uint8_t*>(MemAlloc(unpacked, __FILE__, __LINE__, 64)));
  if (!SlzData::Decode(packed, packedSize, buffer.get(), unpacked, 0) ||
      !dir.Attach(buffer.get(), unpacked)) {
    Free();
    return false;
  }
  size = unpacked;
  return true;
}

bool CourseArchive::Adopt(const std::uint8_t* image, std::size_t imageSize) {
  Free();
  if (imageSize == 0) return false;
  buffer.reset(static_cast<std::uint8_t*>(MemAlloc(imageSize, __FILE__, __LINE__, 64)));
  std::memcpy(buffer.get(), image, imageSize);
  if (!dir.Attach(buffer.get(), imageSize)) {
    Free();
    return false;
  }
  size = imageSize;
  return true;
}
