#pragma once
// Block heap over one caller-given area: first fit from the bottom or from the top, neighbours merged
// on free, every block tagged with its source site and allocation tag. The main heap of the game is
// one instance (MainHeap.h); the graphics-memory manager and the debug console keep their own.
#include "Lib/Utillty/LinkList.h"

#include <cstddef>
#include <cstdint>

// The 64 bytes in front of every block's data, inside the area. A free block's size is the bytes
// that follow its header up to the next header.
struct HeapBlock : public CLinkNode {
  static constexpr std::uint16_t kNoFile = 0xFFFF;
  static constexpr std::size_t kNameBytes = 20;

  HeapBlock() {}

  HeapBlock* Next() const { return static_cast<HeapBlock*>(next); }
  HeapBlock* Prev() const { return static_cast<HeapBlock*>(prev); }

  char* data;                 // header address + 64
  std::uint32_t size;         // bytes of data
  std::uint16_t fileId;       // kNoFile without a file, else 0 (there is no table of file names)
  std::uint16_t line;         // source line, when a file was given
  std::int32_t allocId;       // tag in force at allocation (-1 = none)
  char fileName[kNameBytes];  // the last characters of the file text, for the report
};
static_assert(sizeof(HeapBlock) == 64);

// Report callback for one block; called with null for the list's header line.
typedef void (*HeapBlockPrinter)(const HeapBlock* block);

class CHeap {
 public:
  static constexpr std::uint32_t kHeaderSize = 64;

  CHeap() { Init(nullptr, 0); }

  // Takes the area (null: none); one free block covers it. Mode 0, report mode 1, no printers.
  void Init(void* area, std::uint32_t size);
  // Data address of a new block of size bytes rounded up to alignment (a power of two), or null when
  // no free block is large enough. A request larger than the area is refused.
  void* Alloc(std::size_t size, const char* file, int line, std::int32_t allocId, std::uint32_t alignment);
  // Whether Alloc would find a free block now for size bytes at alignment (rounding and header
  // counted), so that a size read from a file can be refused before the exhaustion stop.
  bool CanAlloc(std::size_t size, std::uint32_t alignment) const;
  // Returns a block; pointers outside the area are ignored.
  void Free(void* data);
  // A new block (tag -1, alignment 16) with the old contents; null leaves the old block as it was.
  void* Realloc(void* data, std::size_t size, const char* file, int line);
  // 0 = from the bottom (first fit), 1 = from the top (last fit). Returns the previous mode.
  std::int32_t SetAllocMode(std::int32_t mode);
  // 0 = totals only, 1 = block lists and totals.
  void SetReportMode(std::int32_t mode) { m_nReportMode = mode; }
  std::int32_t GetReportMode() const { return m_nReportMode; }
  void SetPrinters(HeapBlockPrinter freePrinter, HeapBlockPrinter usedPrinter) {
    m_pfnFreePrinter = freePrinter;
    m_pfnUsedPrinter = usedPrinter;
  }
  void Report() const;
  std::uint32_t GetFreeTotal() const;
  std::uint32_t GetFreeMax() const;
  std::uint32_t GetUsedTotal() const;
  // Reports blocks still allocated, then releases the area through operator delete.
  void Term();

  void* GetArea() const { return m_pArea; }
  std::uint32_t GetAreaSize() const { return m_nAreaSize; }
  const CLinkList& GetFreeList() const { return m_FreeList; }
  const CLinkList& GetUsedList() const { return m_UsedList; }

 private:
  void PrintBlocks() const;
  HeapBlock* FreeHead() const { return static_cast<HeapBlock*>(m_FreeList.head); }

  CLinkList m_FreeList;  // ascending addresses
  CLinkList m_UsedList;  // allocation order, newest last
  char* m_pArea;
  std::uint32_t m_nAreaSize;
  std::int32_t m_nAllocMode;
  std::int32_t m_nReportMode;
  HeapBlock* m_pFreeHint;
  HeapBlockPrinter m_pfnFreePrinter;
  HeapBlockPrinter m_pfnUsedPrinter;
};
