/*
 * Finds a block in an SLZ chain and unpacks it by its method: plain copy, LZ, or LZ with byte
 * fills. The size queries and Decode share FindBlock, which follows the next-offsets and yields
 * the block's start with the bytes left up to the end of the chain. The decoders draw input
 * through Input and check output against the header's size, so damaged data ends in false. Output
 * written before such a failure stays in the buffer.
 */
#include "Lib/File/Slz.h"

#include <cstring>

#include "Lib/Memory/MainHeap.h"

namespace {

struct Block {
  const std::uint8_t* start;
  std::size_t avail;  // bytes from start to the end of the chain
};

std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Walks from block 0 to block n by each block's next-offset; false when the chain ends first or
// a header would lie outside the chain.
bool FindBlock(const void* chain, std::size_t chainSize, int n, Block* out) {
  if (!chain) return false;
  if (n < 1) n = 0;
  const auto* base = static_cast<const std::uint8_t*>(chain);
  std::size_t pos = 0;
  for (int i = 0;; ++i) {
    // The size test comes first because the subtraction would wrap for a chain under 16 bytes.
    // Passing it also guarantees avail >= 16, which Decode relies on.
    if (chainSize < sizeof(SlzBlockHeader) || pos > chainSize - sizeof(SlzBlockHeader)) return false;
    if (i == n) break;
    std::uint32_t next = ReadU32(base + pos + 12);
    if (next == 0) return false;
    pos += next;
  }
  out->start = base + pos;
  out->avail = chainSize - pos;
  return true;
}

// Byte source that refuses to read past the end of the chain.
struct Input {
  const std::uint8_t* p;
  const std::uint8_t* end;
  bool Take(std::uint8_t* b) {
    if (p >= end) return false;
    *b = *p++;
    return true;
  }
};

// Method 1: ends at a reference of distance 0; the header's size is only the buffer's bound.
bool DecodeLz(Input in, std::uint8_t* out, std::size_t limit) {
  std::size_t o = 0;
  for (;;) {
    std::uint8_t flags;
    if (!in.Take(&flags)) return false;
    for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
      if (flags & 1) {
        std::uint8_t b;
        if (!in.Take(&b) || o >= limit) return false;
        out[o++] = b;
        continue;
      }
      std::uint8_t b0, b1;
      if (!in.Take(&b0) || !in.Take(&b1)) return false;
      std::size_t distance = std::size_t(b1 & 15) << 8 | b0;
      if (distance == 0) return true;
      // Twelve bits of distance and four of length: bytes 01 20 give distance 1 and length 2 + 3 =
      // 5.
      std::size_t length = (b1 >> 4) + 3;
      if (distance > o || length > limit - o) return false;
      // The copy must go byte by byte, as source and target may overlap: distance 1 with length 5
      // repeats the last byte five times, which memcpy would not guarantee.
      for (std::size_t k = 0; k < length; ++k, ++o) out[o] = out[o - distance];
    }
  }
}

// Method 2: ends once the output holds the unpacked size. An item running past it is cut there.
bool DecodeLzFill(Input in, std::uint8_t* out, std::size_t size) {
  std::size_t o = 0;
  while (o < size) {
    std::uint8_t flags;
    if (!in.Take(&flags)) return false;
    for (int bit = 0; bit < 8 && o < size; ++bit, flags >>= 1) {
      if (flags & 1) {
        if (!in.Take(&out[o])) return false;
        ++o;
        continue;
      }
      std::uint8_t b0, b1;
      if (!in.Take(&b0) || !in.Take(&b1)) return false;
      std::size_t room = size - o;
      // A length nibble of 15 marks a fill, so references here reach 17 bytes at most. Bytes 05 F0
      // AA write 5 + 19 = 24 times AA; bytes AA F2 write 2 + 3 = 5 times AA.
      if ((b1 >> 4) == 15) {
        std::uint8_t value = b0;
        std::size_t count;
        if ((b1 & 15) == 0) {
          if (!in.Take(&value)) return false;
          count = std::size_t(b0) + 19;
        } else {
          count = std::size_t(b1 & 15) + 3;
        }
        if (count > room) count = room;
        std::memset(out + o, value, count);
        o += count;
      } else {
        std::size_t distance = std::size_t(b1 & 15) << 8 | b0;
        std::size_t length = (b1 >> 4) + 3;
        if (distance == 0 || distance > o) return false;
        if (length > room) length = room;
        for (std::size_t k = 0; k < length; ++k, ++o) out[o] = out[o - distance];
      }
    }
  }
  return true;
}

}  // namespace

void SlzData::Attach(const void* data, std::size_t size) {
  if (!data) return;
  if (size >= 3 && std::memcmp(data, "SLZ", 3) == 0) {
    m_pData = data;
    m_nSize = size;
  } else {
    m_pData = nullptr;
    m_nSize = 0;
  }
}

std::uint32_t SlzData::GetSize(const void* chain, std::size_t chainSize, int n) {
  Block b;
  if (!FindBlock(chain, chainSize, n, &b)) return 0;
  return ReadU32(b.start + 8);
}

std::uint32_t SlzData::GetHeapSize(const void* chain, std::size_t chainSize, std::uint32_t alignment) {
  if (!chain || chainSize < 3 || std::memcmp(chain, "SLZ", 3) != 0) return 0;
  const std::uint32_t size = GetSize(chain, chainSize, 0);
  return size != 0 && MemCanAlloc(size, alignment) ? size : 0;
}

bool SlzData::Decode(const void* chain, std::size_t chainSize, void* out, std::size_t outSize, int n) {
  if (!chain || chainSize < 3 || std::memcmp(chain, "SLZ", 3) != 0) return false;
  Block b;
  if (!FindBlock(chain, chainSize, n, &b)) return false;
  std::uint8_t method = b.start[3];
  std::size_t size = ReadU32(b.start + 8);
  // The header's size, once known to fit outSize, becomes the decoders' output limit. A null out
  // is accepted only for a block of size 0.
  if (size > outSize || (size > 0 && !out)) return false;
  Input in{b.start + sizeof(SlzBlockHeader), b.start + b.avail};
  auto* o = static_cast<std::uint8_t*>(out);
  switch (method) {
    case 0:
      if (size > b.avail - sizeof(SlzBlockHeader)) return false;
      if (size) std::memcpy(o, in.p, size);
      return true;
    case 1:
      return DecodeLz(in, o, size);
    case 2:
      return DecodeLzFill(in, o, size);
    default:
      return false;
  }
}
