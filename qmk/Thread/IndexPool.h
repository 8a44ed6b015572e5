#pragma once
// Hands out slot numbers 0 ... n-1; a freed number is the next one handed out.
#include <cstdint>

#include "qmk/Thread/IntrusiveList.h"

class CIndexPool {
 public:
  CIndexPool() = default;
  CIndexPool(const CIndexPool&) = delete;
  CIndexPool& operator=(const CIndexPool&) = delete;
  virtual ~CIndexPool() { Destroy(); }

  bool Create(std::uint32_t n);
  void Destroy();
  // The next free number, or -1 when every number is in use (the owners must check).
  std::int32_t Alloc();
  void Free(std::uint32_t index);

  std::uint32_t GetFreeCount() const { return m_nFree; }
  std::uint32_t GetHighest() const { return m_nHighest; }
  std::uint32_t GetSize() const { return m_nSize; }

 private:
  CIntrusiveList m_FreeList;
  CIntrusiveNode* m_pSlots = nullptr;
  std::uint32_t m_nFree = 0;
  std::uint32_t m_nHighest = 0;
  std::uint32_t m_nSize = 0;
};
