/*
 * Divides one memory area into blocks, each with its header inside the area directly before its
 * data. Free blocks are linked in address order, which lets Free merge a block with the ones
 * touching it; used blocks are linked in order of allocation. Sizes in headers leave out the
 * header itself. Nothing here locks, so callers have to serialise access, as GameAlloc and Release
 * do with HeapLock. Init comes first, and Term passes the area to operator delete.
 */
#include "Lib/Memory/Heap.h"

#include "qmk/qmkBase/DebugPrint.h"

#include <cstring>
#include <new>

namespace {

// A free block's data ends right at the header of the block that follows it.
bool EndsAt(const HeapBlock* before, const HeapBlock* after) {
  return before->data + before->size + CHeap::kHeaderSize == after->data;
}

// Sets only the data pointer; size, tag and origin are left to the caller.
HeapBlock* MakeHeader(void* at) {
  HeapBlock* block = new (at) HeapBlock();
  block->data = static_cast<char*>(at) + CHeap::kHeaderSize;
  return block;
}

// Keeps the end of the text: the file name part of a path fits the header's spare bytes.
void KeepName(char (&out)[HeapBlock::kNameBytes], const char* file) {
  const std::size_t length = std::strlen(file);
  const std::size_t keep = length < sizeof out - 1 ? length : sizeof out - 1;
  std::memcpy(out, file + length - keep, keep);
  out[keep] = '\0';
}

}  // namespace

void CHeap::Init(void* area, std::uint32_t size) {
  m_pArea = static_cast<char*>(area);
  m_nAreaSize = size;
  m_nAllocMode = 0;
  m_nReportMode = 1;
  m_pFreeHint = nullptr;
  m_FreeList.Init();
  m_UsedList.Init();
  // An area smaller than one header holds no block.
  if (m_pArea && size >= kHeaderSize) {
    HeapBlock* block = MakeHeader(m_pArea);
    block->size = size - kHeaderSize;
    block->fileId = HeapBlock::kNoFile;
    block->line = 0;
    block->allocId = -1;
    block->fileName[0] = '\0';
    m_FreeList.InsertAfter(nullptr, block);
  }
  m_pfnFreePrinter = nullptr;
  m_pfnUsedPrinter = nullptr;
}

namespace {

// Bytes a block of size takes from a free block: the size rounded to the granule, plus a header.
// Headers hold pointers: sizes stay multiples of 8 so that every header is aligned for them.
std::uint64_t RoundedSize(std::size_t size, std::uint32_t alignment) {
  // A size of 20 becomes 32 with alignment 16, and 24 with alignment 4, which is raised to 8. The
  // 64-bit result cannot wrap. Only the size is rounded; the address follows from the area's start
  // and the blocks before it.
  const std::uint32_t granule = alignment < 8 ? 8 : alignment;
  std::uint64_t rounded = size;
  if (rounded % granule != 0) rounded += granule - rounded % granule;
  return rounded;
}

}  // namespace

// Makes the same test as Alloc: one single free block has to hold the rounded size plus a header,
// however much is free in total.
bool CHeap::CanAlloc(std::size_t size, std::uint32_t alignment) const {
  if (size > m_nAreaSize) return false;
  const std::uint64_t rounded = RoundedSize(size, alignment);
  return rounded <= m_nAreaSize && rounded + kHeaderSize <= GetFreeMax();
}

void* CHeap::Alloc(std::size_t size, const char* file, int line, std::int32_t allocId,
                   std::uint32_t alignment) {
  // Sizes near the top of the 32-bit range would wrap in the rounding below and corrupt the heap.
  if (size > m_nAreaSize) return nullptr;
  const std::uint64_t rounded = RoundedSize(size, alignment);
  if (rounded > m_nAreaSize) return nullptr;
  // Every split creates one more header, so a free block of just the rounded size is not enough.
  const std::uint64_t need = rounded + kHeaderSize;

  HeapBlock* block = nullptr;
  if (m_nAllocMode == 0) {
    // First fit from the low end. On an exact fit the rest has size 0 but stays in the list as a
    // bare header, which Free can merge again.
    for (HeapBlock* f = FreeHead(); f; f = f->Next()) {
      if (f->size < need) continue;
      // The block keeps the free block's header; what is left becomes a free block behind it.
      HeapBlock* rest = MakeHeader(reinterpret_cast<char*>(f) + need);
      rest->size = static_cast<std::uint32_t>(f->size - need);
      rest->fileId = HeapBlock::kNoFile;
      rest->line = 0;
      rest->allocId = -1;
      rest->fileName[0] = '\0';
      m_FreeList.Replace(f, rest);
      block = f;
      break;
    }
  } else {
    // First fit from the high end: the free block keeps its header and position and only gets
    // shorter.
    for (HeapBlock* f = static_cast<HeapBlock*>(m_FreeList.tail); f; f = f->Prev()) {
      if (f->size < need) continue;
      // Carved from the free block's end.
      char* at = f->data + f->size - need;
      f->size = static_cast<std::uint32_t>(f->size - need);
      if (f->size == 0) m_FreeList.Remove(f);
      block = MakeHeader(at);
      break;
    }
  }
  if (!block) return nullptr;

  block->data = reinterpret_cast<char*>(block) + kHeaderSize;
  block->size = static_cast<std::uint32_t>(rounded);
  block->allocId = allocId;
  if (file) {
    block->fileId = 0;
    // The header keeps 16 bits, so a line above 65535 loses its upper part.
    block->line = static_cast<std::uint16_t>(line);
    KeepName(block->fileName, file);
  } else {
    block->fileId = HeapBlock::kNoFile;
    block->line = 0;
    block->fileName[0] = '\0';
  }
  m_UsedList.InsertAfter(m_UsedList.tail, block);
  // The old hint may be the very block just handed out, and Free must not start its search from a
  // block that has left the free list.
  m_pFreeHint = FreeHead();
  return block->data;
}

void CHeap::Free(void* data) {
  char* p = static_cast<char*>(data);
  // No data address lies below the first header's end.
  if (!m_pArea || p < m_pArea + kHeaderSize || p >= m_pArea + m_nAreaSize) return;
  // The pointer has to be one that Alloc returned, as the header is taken from the bytes directly
  // before it.
  HeapBlock* block = reinterpret_cast<HeapBlock*>(p - kHeaderSize);

  // The search only runs upward, so the hint helps only when it lies below the block. Each path
  // below leaves it on a block that is in the free list.
  HeapBlock* start = (m_pFreeHint && m_pFreeHint < block) ? m_pFreeHint : FreeHead();
  m_UsedList.Remove(block);

  HeapBlock* f = start;
  while (f && f->data <= block->data) f = f->Next();

  if (f) {
    // The absorbed header becomes data too: sizes 32 and 100 join to 132 plus one header.
    if (EndsAt(block, f)) {
      // Absorb the free block behind, then let the one in front absorb the result.
      block->size += f->size + kHeaderSize;
      m_FreeList.Replace(f, block);
      HeapBlock* before = block->Prev();
      if (before && EndsAt(before, block)) {
        before->size += block->size + kHeaderSize;
        m_FreeList.Remove(block);
        m_pFreeHint = before;
      } else {
        m_pFreeHint = block;
      }
    } else {
      // Nothing to join behind; the block either extends the free block in front or goes into the
      // list between the two, which keeps the address order.
      HeapBlock* before = f->Prev();
      if (before && EndsAt(before, block)) {
        before->size += block->size + kHeaderSize;
        m_pFreeHint = before;
      } else {
        m_FreeList.InsertAfter(before, block);
        m_pFreeHint = block;
      }
    }
    return;
  }

  // No free block lies above this one, so only the last in the list can touch it.
  HeapBlock* tail = static_cast<HeapBlock*>(m_FreeList.tail);
  if (!tail) {
    m_FreeList.InsertAfter(nullptr, block);
    m_pFreeHint = block;
  } else if (EndsAt(tail, block)) {
    tail->size += block->size + kHeaderSize;
    m_pFreeHint = tail;
  } else {
    m_FreeList.InsertAfter(tail, block);
    m_pFreeHint = block;
  }
}

// Old and new block exist side by side during the copy, so memory for both is needed. On failure
// the old block stays valid. Null data makes it a plain Alloc, and the new block gets tag -1
// whatever the old one had.
void* CHeap::Realloc(void* data, std::size_t size, const char* file, int line) {
  void* fresh = Alloc(size, file, line, -1, 16);
  if (!fresh) return nullptr;
  if (data) {
    const HeapBlock* old = reinterpret_cast<const HeapBlock*>(static_cast<char*>(data) - kHeaderSize);
    const std::size_t newSize =
        reinterpret_cast<const HeapBlock*>(static_cast<char*>(fresh) - kHeaderSize)->size;
    // Copies the smaller of the two rounded sizes: going from 64 to 32 bytes copies 32.
    std::memcpy(fresh, data, old->size < newSize ? old->size : newSize);
    Free(data);
  }
  return fresh;
}

// Mode 0 allocates from the low end, any other value from the high end.
std::int32_t CHeap::SetAllocMode(std::int32_t mode) {
  const std::int32_t previous = m_nAllocMode;
  m_nAllocMode = mode;
  return previous;
}

void CHeap::Report() const {
  DebugPrintf("Heap :: memory information report.\n");
  PrintBlocks();
}

// A printer is called with null first, as the cue for its heading, and then once for each block.
// The totals at the end are printed in every report mode.
void CHeap::PrintBlocks() const {
  if (m_nReportMode == 1) {
    if (m_FreeList.head) {
      if (m_pfnFreePrinter)
        m_pfnFreePrinter(nullptr);
      else
        DebugPrintf("Free\n");
      for (const HeapBlock* b = FreeHead(); b; b = b->Next()) {
        if (m_pfnFreePrinter)
          m_pfnFreePrinter(b);
        else
          DebugPrintf("0x%07zx : %7u\n", reinterpret_cast<std::size_t>(b->data), b->size);
      }
    }
    if (m_UsedList.head) {
      if (m_pfnUsedPrinter)
        m_pfnUsedPrinter(nullptr);
      else
        DebugPrintf("Alloced\n");
      for (const HeapBlock* b = static_cast<const HeapBlock*>(m_UsedList.head); b; b = b->Next()) {
        if (m_pfnUsedPrinter)
          m_pfnUsedPrinter(b);
        else
          DebugPrintf("0x%07zx : %7u\n", reinterpret_cast<std::size_t>(b->data), b->size);
      }
    }
  }
  // Totals count data bytes without headers, so free and used together come to less than the area.
  const std::uint32_t freeTotal = GetFreeTotal(), used = GetUsedTotal(), freeMax = GetFreeMax();
  DebugPrintf("Free    = [%9u]B / [%6u]KB\n", freeTotal, freeTotal / 1024);
  DebugPrintf("Alloc   = [%9u]B / [%6u]KB\n", used, used / 1024);
  DebugPrintf("FreeMax = [%9u]B / [%6u]KB\n\n", freeMax, freeMax / 1024);
}

std::uint32_t CHeap::GetFreeTotal() const {
  std::uint32_t total = 0;
  for (const HeapBlock* b = FreeHead(); b; b = b->Next()) total += b->size;
  return total;
}

std::uint32_t CHeap::GetFreeMax() const {
  std::uint32_t largest = 0;
  for (const HeapBlock* b = FreeHead(); b; b = b->Next())
    if (b->size > largest) largest = b->size;
  return largest;
}

std::uint32_t CHeap::GetUsedTotal() const {
  std::uint32_t total = 0;
  for (const HeapBlock* b = static_cast<const HeapBlock*>(m_UsedList.head); b; b = b->Next())
    total += b->size;
  return total;
}

void CHeap::Term() {
  m_pfnFreePrinter = nullptr;
  m_pfnUsedPrinter = nullptr;
  // Set before the dump below, which therefore prints the totals but no block lists.
  m_nReportMode = 0;
  if (m_UsedList.head) {
    DebugPrintf("Heap :: CoreDump\n");
    PrintBlocks();
  }
  ::operator delete(m_pArea);
  // With no area and empty lists, a late Free returns at once and Alloc gives null.
  m_pArea = nullptr;
  m_nAreaSize = 0;
  // The lists pointed into the released area.
  m_FreeList.Init();
  m_UsedList.Init();
  m_pFreeHint = nullptr;
}
