/*
 * Copies values out of an image or hands out lists inside it, moving the position only over bytes
 * that the bounds check has found to be there.
 */
#include "Lib/Collision/ImageCursor.h"

#include <cstring>

bool CImageCursor::Read(void* out, std::size_t bytes, const char* what) {
  if (!Ok() || !Holds(m_pos, bytes)) return Fail(what);
  std::memcpy(out, m_image + m_pos, bytes);
  m_pos += bytes;
  return true;
}

bool CImageCursor::SkipAlignmentBlock(const char* what) {
  std::uint32_t run = 0;
  return ReadU32(run, what) && Skip(run, what);
}

bool CImageCursor::TakeU16List(std::uint32_t count, std::uint16_t*& list, const char* what) {
  list = nullptr;
  if (count == 0) return Ok();
  if (!Ok()) return false;
  // Lists are used in place: they must be whole and aligned to their element.
  if (reinterpret_cast<std::uintptr_t>(Here()) % alignof(std::uint16_t) != 0) return Fail(what);
  // Rounds up to 4 bytes: 3 entries take 6 bytes and move the position by 8. In 64 bits the sum
  // cannot wrap.
  const std::uint64_t bytes = (static_cast<std::uint64_t>(count) * 2 + 3) & ~std::uint64_t{3};
  if (!Holds(m_pos, bytes)) return Fail(what);
  list = reinterpret_cast<std::uint16_t*>(Here());
  m_pos += static_cast<std::size_t>(bytes);
  return true;
}
