#pragma once
// Memory that starts on a cache line: the rows of a tile then never share a line with the next
// tile's (threads drawing neighbouring tiles would fight over it), and wide stores do not split.
#include <cstddef>
#include <new>

namespace pelmo_d3d8 {

template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlign{64};
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlign); }
  template <class U>
  bool operator==(const CacheLineAllocator<U>&) const {
    return true;
  }
};

}  // namespace pelmo_d3d8
