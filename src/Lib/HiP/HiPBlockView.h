#pragma once
// Bounded access to one HiG data block whose words hold offsets from the block's head (or, for data
// marked relocated, addresses): every record, array and name is found only when it lies wholly
// inside the block, so damaged data can be refused before anything is read through it.
#include <cstdint>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"

class HiPBlockView {
 public:
  HiPBlockView() = default;
  // `payload` is the block's payload (16 bytes after its head); `relocated` says the words are
  // addresses rather than offsets.
  HiPBlockView(void* payload, bool relocated) {
    if (payload == nullptr) return;
    head_ = static_cast<std::uint8_t*>(payload) - sizeof(HiGDataBlock);
    size_ = reinterpret_cast<const HiGDataBlock*>(head_)->rows * 16u;
    base_ = relocated ? addr32::ToAddr(head_) : 0;
  }
  bool Valid() const { return head_ != nullptr; }
  std::uint32_t Size() const { return size_; }
  std::uint8_t* Head() const { return head_; }

  // `bytes` at the place the word names, aligned to `align`; null when any of it lies outside.
  template <typename T = std::uint8_t>
  T* At(std::uint32_t word, std::uint64_t bytes, std::uint32_t align = 4) const {
    const std::uint32_t offset = word - base_;
    if (head_ == nullptr || offset > size_ || bytes > size_ - offset || offset % align != 0) return nullptr;
    return reinterpret_cast<T*>(head_ + offset);
  }
  // `bytes` at a byte offset from the head (a place fixed by the layout, not a word of the data).
  template <typename T = std::uint8_t>
  T* AtOffset(std::uint64_t offset, std::uint64_t bytes) const {
    if (head_ == nullptr || offset > size_ || bytes > size_ - offset) return nullptr;
    return reinterpret_cast<T*>(head_ + offset);
  }
  // A name that ends inside the block; null otherwise. Its length is bounded by the block's end
  // when it is compared, since later writes into the block may have taken its terminator.
  const char* Name(std::uint32_t word) const {
    const std::uint32_t offset = word - base_;
    if (head_ == nullptr || offset >= size_ || std::memchr(head_ + offset, 0, size_ - offset) == nullptr)
      return nullptr;
    return reinterpret_cast<const char*>(head_ + offset);
  }
  bool SameName(const char* name, const char* other) const {
    if (name == nullptr || other == nullptr) return false;
    const std::size_t room =
        static_cast<std::size_t>(head_ + size_ - reinterpret_cast<const std::uint8_t*>(name));
    return std::strncmp(name, other, room) == 0 && std::memchr(name, 0, room) != nullptr;
  }

 private:
  std::uint8_t* head_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t base_ = 0;
};
