#pragma once
#include "Lib/HiG/HiGData.h"
// A copy of a model image in the low arena, ending right before an inaccessible page, so that a
// read or write past its end faults in any build.
#include "Addr32.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

class GuardedLowImage {
 public:
  explicit GuardedLowImage(const std::vector<std::uint8_t>& bytes)
      : size_(static_cast<std::uint32_t>(bytes.size())) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    length_ = (bytes.size() + 16 + page - 1) / page * page + page;
    base_ = static_cast<std::uint8_t*>(addr32::ReserveLowArena(length_));
    if (!base_) return;
    std::uint8_t* guard = base_ + length_ - page;
    mprotect(guard, page, PROT_NONE);
    data_ = reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(guard - bytes.size()) &
                                            ~std::uintptr_t{15});
    std::memcpy(data_, bytes.data(), bytes.size());
  }
  ~GuardedLowImage() {
    HiGForgetData(data());
    addr32::ReleaseLowArena(base_, length_);
  }
  GuardedLowImage(const GuardedLowImage&) = delete;
  GuardedLowImage& operator=(const GuardedLowImage&) = delete;

  std::uint8_t* data() const { return data_; }
  std::uint32_t size() const { return size_; }
  std::vector<std::uint8_t> bytes() const { return {data_, data_ + size_}; }
  std::uint32_t addr(std::uint32_t offset) const { return addr32::ToAddr(data_ + offset); }

 private:
  std::uint8_t* base_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t length_ = 0;
  std::uint32_t size_;
};
