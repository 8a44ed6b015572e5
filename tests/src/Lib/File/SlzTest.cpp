/*
 * Checks the unpacking of SLZ block chains with hand-built bytes, round trips through the fixture
 * encoder, and damaged or random input. A block has a 16-byte header with the method in byte 3,
 * the unpacked size at byte 8 and the offset of the next block at byte 12, where 0 ends the chain.
 * The usual order is to ask GetSize for a block's size, allocate that much and call Decode with
 * the same index. Size 0 can mean an absent block or an empty one; Decode's result tells them
 * apart.
 */
#include "Lib/File/Slz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "Lib/Memory/MainHeap.h"
#include "fixtures/Slz.h"

using fixtures::Bytes;

namespace {

Bytes WithHeader(int method, std::uint32_t size, const Bytes& packed) {
  Bytes b = {'S',
             'L',
             'Z',
             std::uint8_t(method),
             0,
             0,
             0,
             0,
             std::uint8_t(size),
             std::uint8_t(size >> 8),
             std::uint8_t(size >> 16),
             std::uint8_t(size >> 24),
             0,
             0,
             0,
             0};
  b.resize(16 + packed.size());
  std::copy(packed.begin(), packed.end(), b.begin() + 16);
  return b;
}

// Filling with 0xEE lets a comparison catch bytes that Decode reports as done but did not write.
bool Decode(const Bytes& chain, Bytes* out, int n = 0) {
  out->assign(SlzData::GetSize(chain.data(), chain.size(), n), 0xEE);
  return SlzData::Decode(chain.data(), chain.size(), out->data(), out->size(), n);
}

}  // namespace

TEST(Slz, Method1ReferenceRepeatsOverlappingPattern) {
  // Flag bits are read from the lowest up, 1 for a literal and 0 for a two-byte item. After the
  // literal 0x41, bytes 01 20 mean distance 1 and length 2 + 3 = 5, so each copied byte is the one
  // just written and the copy has to go byte by byte. Distance 0 then ends the data, at 1 + 5 = 6
  // bytes.
  Bytes chain = WithHeader(1, 6, {0x01, 0x41, 0x01, 0x20, 0x00, 0x00});
  Bytes out;
  ASSERT_TRUE(Decode(chain, &out));
  EXPECT_EQ(out, Bytes(6, 0x41));
}

TEST(Slz, Method2StopsWhenOutputIsFull) {
  // The flags 0x0D are 1101 in binary: literal 41, item 42 F2, literals 43 and 44. A high nibble
  // of F in the item's second byte makes it a fill, here 2 + 3 = 5 times 0x42, and 1 + 5 + 2 = 8
  // fills the output. No end marker follows.
  Bytes chain = {0x53, 0x4C, 0x5A, 0x02, 0, 0,    0,    0,    0x08, 0,    0,
                 0,    0,    0,    0,    0, 0x0D, 0x41, 0x42, 0xF2, 0x43, 0x44};
  Bytes out;
  ASSERT_TRUE(Decode(chain, &out));
  EXPECT_EQ(out, (Bytes{0x41, 0x42, 0x42, 0x42, 0x42, 0x42, 0x43, 0x44}));
}

TEST(Slz, Method2LongFillTakesThreeBytes) {
  // A long fill of 35 bytes, then a literal that proves the item took exactly three bytes.
  Bytes chain = WithHeader(2, 36, {0x02, 0x10, 0xF0, 0x7F, 0x55});
  Bytes out;
  ASSERT_TRUE(Decode(chain, &out));
  Bytes want(35, 0x7F);
  want.push_back(0x55);
  EXPECT_EQ(out, want);
}

TEST(Slz, Method2ZeroSizeWritesNothing) {
  Bytes chain = WithHeader(2, 0, {});
  std::uint8_t guard = 0xAB;
  EXPECT_TRUE(SlzData::Decode(chain.data(), chain.size(), &guard, 0, 0));
  EXPECT_EQ(guard, 0xAB);
}

TEST(Slz, ChainOfThreeBlocks) {
  Bytes a(100, 1), b(3000, 2), c(17, 3);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(i * 7 / 13);
  Bytes chain = fixtures::SlzChain({a, b, c}, {0, 1, 2});
  // A negative index counts as the first block, and one past the last gives size 0.
  EXPECT_EQ(SlzData::GetSize(chain.data(), chain.size(), -5), 100u);
  EXPECT_EQ(SlzData::GetSize(chain.data(), chain.size(), 2), 17u);
  EXPECT_EQ(SlzData::GetSize(chain.data(), chain.size(), 3), 0u);
  Bytes out;
  ASSERT_TRUE(Decode(chain, &out, 0));
  EXPECT_EQ(out, a);
  ASSERT_TRUE(Decode(chain, &out, 1));
  EXPECT_EQ(out, b);
  ASSERT_TRUE(Decode(chain, &out, 2));
  EXPECT_EQ(out, c);
  // 64 bytes would hold the last block of 17, so the refusal comes from the index alone.
  Bytes spare(64);
  EXPECT_FALSE(SlzData::Decode(chain.data(), chain.size(), spare.data(), spare.size(), 3));
}

TEST(Slz, EncoderRoundTripsEveryMethod) {
  std::mt19937 rng(7);
  for (int method = 0; method <= 2; ++method) {
    for (std::size_t size : {0u, 1u, 5u, 300u, 5000u}) {
      Bytes data(size);
      // Runs, repeats and noise, so that every kind of item occurs.
      for (std::size_t i = 0; i < size; ++i)
        data[i] = (i / 40) % 3 == 0 ? 0x20 : (i / 40) % 3 == 1 ? std::uint8_t(i % 9) : std::uint8_t(rng());
      Bytes chain = fixtures::SlzChain({data}, method);
      Bytes out;
      ASSERT_TRUE(Decode(chain, &out)) << method << " " << size;
      EXPECT_EQ(out, data) << method << " " << size;
    }
  }
}

TEST(Slz, AttachKeepsOnlySlzData) {
  Bytes chain = fixtures::SlzChain({Bytes(4, 9)}, 0);
  Bytes other = {'S', 'L', 'X', 0};
  SlzData d;
  d.Attach(nullptr, 0);
  EXPECT_FALSE(d.IsValid());
  d.Attach(chain.data(), chain.size());
  EXPECT_TRUE(d.IsValid());
  d.Attach(nullptr, 0);  // a null argument changes nothing
  EXPECT_TRUE(d.IsValid());
  d.Attach(other.data(), other.size());
  EXPECT_FALSE(d.IsValid());
  d.Attach(chain.data(), 2);  // too short to hold the signature
  EXPECT_FALSE(d.IsValid());
}

struct BadCase {
  const char* what;
  Bytes chain;
  std::size_t outSize;
};

TEST(Slz, DamagedChainsFailCleanly) {
  // Method 2 refuses distance 0, which in method 1 is the end marker. Method 1 fails without that
  // marker even when its three literals have filled the output.
  const BadCase cases[] = {
      {"wrong signature", {'S', 'L', 'Y', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 7}, 1},
      {"unknown method", WithHeader(3, 1, {7}), 1},
      {"stored size beyond data", WithHeader(0, 10, {1, 2, 3}), 10},
      {"size beyond output", WithHeader(0, 4, {1, 2, 3, 4}), 3},
      {"method 1 without end marker", WithHeader(1, 3, {0x07, 1, 2, 3}), 3},
      {"method 1 reference before start", WithHeader(1, 8, {0x00, 0x05, 0x00, 0, 0}), 8},
      {"method 1 output beyond size", WithHeader(1, 2, {0x01, 0x41, 0x01, 0xF0, 0, 0}), 2},
      {"method 2 reference before start", WithHeader(2, 8, {0x01, 0x41, 0x02, 0x00}), 8},
      {"method 2 distance zero", WithHeader(2, 8, {0x01, 0x41, 0x00, 0x00}), 8},
      {"method 2 data ends early", WithHeader(2, 8, {0x03, 0x41, 0x42}), 8},
      {"method 2 fill count byte missing", WithHeader(2, 40, {0x00, 0x10, 0xF0}), 40},
  };
  for (const auto& c : cases) {
    Bytes out(c.outSize);
    EXPECT_FALSE(SlzData::Decode(c.chain.data(), c.chain.size(), out.data(), out.size(), 0)) << c.what;
  }
  Bytes next = fixtures::SlzChain({Bytes(4, 1), Bytes(4, 2)}, 0);
  next[12] = 0xF0;  // next block far outside the chain
  EXPECT_EQ(SlzData::GetSize(next.data(), next.size(), 1), 0u);
}

TEST(Slz, Method2ItemPastTheEndIsCut) {
  // A fill of 18 into a block of 4 writes only 4 bytes.
  Bytes chain = WithHeader(2, 4, {0x00, 0x61, 0xFF});
  // The 16 extra bytes catch a write past the 4 that Decode is told of. Unlike method 1, which
  // refuses output beyond the size, method 2 cuts the item and succeeds.
  Bytes out(4 + 16, 0xEE);
  ASSERT_TRUE(SlzData::Decode(chain.data(), chain.size(), out.data(), 4, 0));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Bytes(4, 0x61));
  EXPECT_EQ(out[4], 0xEE);
}

// Random and truncated chains: under the sanitizer build any stray read or write is reported.
TEST(Slz, RandomAndTruncatedInputsStayInBounds) {
  std::mt19937 rng(12345);
  Bytes source(3000);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint8_t(i % 11 < 6 ? i % 5 : rng());
  for (int method = 0; method <= 2; ++method) {
    Bytes good = fixtures::SlzChain({source, Bytes(200, 4)}, method);
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
      Bytes part(good.begin(), good.begin() + cut);  // exact size: ASan sees any read past it
      for (int n = 0; n < 2; ++n) {
        std::uint32_t size = SlzData::GetSize(part.data(), part.size(), n);
        // The cap keeps a bogus size from causing a huge allocation; Decode then gets an empty
        // buffer.
        Bytes out(size < 100000 ? size : 0);
        SlzData::Decode(part.data(), part.size(), out.data(), out.size(), n);
      }
    }
  }
  for (int round = 0; round < 20000; ++round) {
    Bytes chain(16 + rng() % 200);
    for (auto& b : chain) b = std::uint8_t(rng());
    chain[0] = 'S';
    chain[1] = 'L';
    chain[2] = 'Z';
    // Method 3 is let in as an unknown one.
    chain[3] = std::uint8_t(rng() % 4);
    chain[8] = std::uint8_t(rng());
    chain[9] = std::uint8_t(rng() % 16);
    chain[10] = chain[11] = 0;
    if (rng() % 2) chain[12] = chain[13] = chain[14] = chain[15] = 0;
    Bytes out(SlzData::GetSize(chain.data(), chain.size(), 0));
    SlzData::Decode(chain.data(), chain.size(), out.data(), out.size(), 0);
    Bytes small(out.size() / 2);
    SlzData::Decode(chain.data(), chain.size(), small.data(), small.size(), 0);
  }
}

// Every reader that unpacks into the game heap asks this one size: a claim the heap cannot give now,
// rounding and block header included, is 0 (refused) instead of the heap's exhaustion stop.
TEST(Slz, HeapSizeRefusesWhatTheHeapCannotGive) {
  if (!GetMainHeap()) InitMemory();
  const std::uint32_t largest = GetMaxFreeBlock();
  struct Case {
    std::uint32_t claimed;
    std::uint32_t alignment;
    bool given;
  };
  // The two huge claims test the arithmetic: rounding 0xFFFFFFFF up to 64 wraps to 0 in 32 bits,
  // and 0x7FFFFFF0 plus 16 is already 0x80000000. Neither may end up as a small or negative size
  // that seems to fit.
  const Case cases[] = {
      {64, 16, true},           {largest - 128, 64, true},
      {largest - 8, 16, false},  // under the largest free block, over it with the header
      {largest, 64, false},     {0x7FFFFFF0u, 16, false},
      {0xFFFFFFFFu, 64, false},
  };
  for (const Case& c : cases) {
    Bytes chain = fixtures::SlzChain({Bytes(8, 3)}, 0);
    // Only the claimed size changes; the block still holds 8 bytes, so GetHeapSize judges the
    // claim and not the data behind it.
    std::memcpy(chain.data() + 8, &c.claimed, 4);
    EXPECT_EQ(SlzData::GetHeapSize(chain.data(), chain.size(), c.alignment),
              c.given ? c.claimed : 0u)
        << c.claimed;
  }
  const Bytes plain(40, 7);
  EXPECT_EQ(SlzData::GetHeapSize(plain.data(), plain.size(), 16), 0u);
  EXPECT_EQ(SlzData::GetHeapSize(nullptr, 0, 16), 0u);
}
