#pragma once
// SLZ block chains: one or more compressed blocks, each unpacked whole into a caller's buffer.
// Block layout (little-endian): "SLZ", method (0 stored, 1 LZ, 2 LZ with fills), a word nobody
// reads, the unpacked size, the offset of the next block from this block's start (0 = last block),
// then the packed data.
//
// Chains come from files, so every operation takes the chain's byte count and the output's capacity
// and refuses what would read or write outside them.
#include <cstddef>
#include <cstdint>

struct SlzBlockHeader {
  char signature[3];
  std::uint8_t method;
  std::uint32_t reserved;
  std::uint32_t unpackedSize;
  std::uint32_t nextOffset;
};
static_assert(sizeof(SlzBlockHeader) == 16);

class SlzData {
 public:
  // Keeps the data when it begins with "SLZ", else keeps nothing; null data change nothing.
  void Attach(const void* data, std::size_t size);
  bool IsValid() const { return m_pData != nullptr; }
  const void* GetData() const { return m_pData; }
  std::size_t GetDataSize() const { return m_nSize; }

  // Unpacked size of block n (n < 1 means block 0); 0 when the chain has fewer blocks.
  static std::uint32_t GetSize(const void* chain, std::size_t chainSize, int n);
  // Unpacked size of block 0 for a reader that takes its output from the game heap at alignment:
  // 0 for a chain without "SLZ" or without block 0, and 0 when the heap cannot give a block of that
  // size now (the size comes from the file, and the heap's exhaustion stop would end the game). The
  // reader refuses a 0 with its own one line.
  static std::uint32_t GetHeapSize(const void* chain, std::size_t chainSize, std::uint32_t alignment);
  // Unpacks block n into out. False for a chain without "SLZ" at its start, a chain that ends
  // before block n, an unknown method, or data that would read or write out of bounds.
  static bool Decode(const void* chain, std::size_t chainSize, void* out, std::size_t outSize, int n);

 private:
  const void* m_pData = nullptr;
  std::size_t m_nSize = 0;
};
