#pragma once
// Bounded read position in a collision image used in place. Every read is checked against the image;
// the first failure is kept as the reason the image is refused.
#include <cstddef>
#include <cstdint>

class CImageCursor {
 public:
  CImageCursor(std::uint8_t* image, std::size_t size) : m_image(image), m_size(size) {}

  std::uint8_t* Base() const { return m_image; }
  std::size_t Size() const { return m_size; }
  std::size_t Pos() const { return m_pos; }
  std::uint8_t* Here() const { return m_image + m_pos; }
  bool Ok() const { return m_error == nullptr; }
  const char* Error() const { return m_error; }

  // Records the first failure; always false.
  bool Fail(const char* what) {
    if (m_error == nullptr) m_error = what;
    return false;
  }
  // True when `bytes` bytes from `offset` lie in the image.
  bool Holds(std::size_t offset, std::uint64_t bytes) const {
    return offset <= m_size && bytes <= m_size - offset;
  }
  bool Skip(std::uint64_t bytes, const char* what) {
    if (!Ok() || !Holds(m_pos, bytes)) return Fail(what);
    m_pos += static_cast<std::size_t>(bytes);
    return true;
  }
  bool Read(void* out, std::size_t bytes, const char* what);
  bool ReadU32(std::uint32_t& value, const char* what) { return Read(&value, 4, what); }
  // An alignment block: u32 L, then L bytes skipped without looking at them.
  bool SkipAlignmentBlock(const char* what);
  // A u16 list of count entries used in place, padded to 4 bytes; null when count is 0.
  bool TakeU16List(std::uint32_t count, std::uint16_t*& list, const char* what);

 private:
  std::uint8_t* m_image;
  std::size_t m_size;
  std::size_t m_pos = 0;
  const char* m_error = nullptr;
};
