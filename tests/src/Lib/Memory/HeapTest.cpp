/*
 * Checks CHeap, which keeps its block headers inside the area it manages, by comparing its free
 * and used lists with exact layouts. The fixture hands a 64 KB area to Init, and Spans turns a
 * list into pairs of data offset and size, so that expectations do not depend on where the area
 * lies. A 64-byte header sits in front of each block's data, hence the recurring 64 in the sums.
 * The last test holds CanAlloc against Alloc.
 */
#include "Lib/Memory/Heap.h"

#include "DebugCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kAreaSize = 64 * 1024;

struct Span {
  // Measured to the data and not to the header, so the lowest block of a fresh area is at 64.
  std::ptrdiff_t offset;  // data address - area start
  std::uint32_t size;
  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << "{" << s.offset << ", " << s.size << "}";
}

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 64 KB aligned, as the main heap's area.
    area = static_cast<char*>(std::aligned_alloc(65536, kAreaSize));
    heap.Init(area, kAreaSize);
  }
  void TearDown() override {
    // Term releases the area and sets it to null; a heap that was ended that way must not have its
    // area freed again here.
    if (heap.GetArea()) std::free(area);
  }

  std::vector<Span> Spans(const CLinkList& list) const {
    std::vector<Span> out;
    for (CLinkNode* n = list.head; n; n = n->next) {
      const HeapBlock* b = static_cast<const HeapBlock*>(n);
      // The data must start right behind the block's own header, or the offsets compared below
      // would say nothing about where the headers are.
      EXPECT_EQ(b->data, reinterpret_cast<const char*>(b) + 64);
      out.push_back({b->data - area, b->size});
    }
    return out;
  }
  std::vector<Span> FreeSpans() const { return Spans(heap.GetFreeList()); }
  std::vector<Span> UsedSpans() const { return Spans(heap.GetUsedList()); }
  std::ptrdiff_t Offset(const void* p) const { return static_cast<const char*>(p) - area; }

  char* area = nullptr;
  CHeap heap;
};

TEST_F(HeapTest, InitCoversTheAreaWithOneFreeBlock) {
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, kAreaSize - 64}}));
  EXPECT_TRUE(UsedSpans().empty());
  EXPECT_EQ(heap.GetFreeTotal(), kAreaSize - 64);
  EXPECT_EQ(heap.GetFreeMax(), kAreaSize - 64);
  EXPECT_EQ(heap.GetUsedTotal(), 0u);
  CHeap empty;
  empty.Init(nullptr, 0);
  // With no area there is no room for even a header, so Alloc returns null and the largest free
  // block is 0.
  EXPECT_EQ(empty.Alloc(16, nullptr, 0, -1, 16), nullptr);
  EXPECT_EQ(empty.GetFreeMax(), 0u);
}

TEST_F(HeapTest, ModeZeroTakesTheLowestFit) {
  void* a = heap.Alloc(100, "a.cpp", 1, 3, 16);  // rounded to 112
  void* b = heap.Alloc(16, nullptr, 0, -1, 16);
  EXPECT_EQ(Offset(a), 64);
  // The data of b follows a's 112 bytes and b's own header, at 240. It ends at 256, where the
  // header of the remaining free block lies, so that block's data starts at 320.
  EXPECT_EQ(Offset(b), 64 + 112 + 64);
  EXPECT_EQ(UsedSpans(), (std::vector<Span>{{64, 112}, {240, 16}}));
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{320, kAreaSize - 320}}));
  // A hole at the bottom is taken before the big block above.
  heap.Free(a);
  void* c = heap.Alloc(48, nullptr, 0, -1, 16);
  EXPECT_EQ(Offset(c), 64);
  // The hole of 112 bytes takes the 48 bytes of c and the 64-byte header of what is left, so a
  // free block of size 0 stays listed at 176.
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64 + 48 + 64, 112 - 48 - 64}, {320, kAreaSize - 320}}));
}

TEST_F(HeapTest, ModeOneTakesTheHighestFitFromItsEnd) {
  EXPECT_EQ(heap.SetAllocMode(1), 0);
  void* a = heap.Alloc(100, nullptr, 0, -1, 16);
  void* b = heap.Alloc(16, nullptr, 0, -1, 16);
  // Blocks are cut from the end of the free block: a covers the last 112 bytes with its header
  // below, and b ends where that header starts, at kAreaSize - 176. The free block loses 112 + 64
  // and 16 + 64 bytes.
  EXPECT_EQ(Offset(a), kAreaSize - 112);
  EXPECT_EQ(Offset(b), kAreaSize - 112 - 64 - 16);
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, kAreaSize - 64 - 176 - 80}}));
  EXPECT_EQ(heap.SetAllocMode(0), 1);
}

TEST_F(HeapTest, ExactFit) {
  // Mode 0 leaves a free block of size 0 behind the block.
  void* a = heap.Alloc(kAreaSize - 128, nullptr, 0, -1, 16);
  ASSERT_NE(a, nullptr);
  // The request and one more header use up the free block's kAreaSize - 64 bytes. The header of
  // the empty rest takes the last 64 bytes, so its data address is the end of the area.
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{kAreaSize, 0}}));
  heap.Free(a);
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, kAreaSize - 64}}));
  // Mode 1 removes the free block whose size became 0.
  heap.SetAllocMode(1);
  void* b = heap.Alloc(kAreaSize - 128, nullptr, 0, -1, 16);
  ASSERT_NE(b, nullptr);
  // The data reaches to the end of the area, so it starts at 128 with its header at 64. The 64
  // bytes below held the header of the removed free block.
  EXPECT_EQ(Offset(b), 128);
  EXPECT_TRUE(FreeSpans().empty());
  // Even a request for 0 bytes needs a free block to take its header from, and none is left.
  EXPECT_EQ(heap.Alloc(0, nullptr, 0, -1, 16), nullptr);
  heap.Free(b);
  // The lowest 64 bytes belong to no block any more, so the free block comes back at 128 and not
  // at 64.
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{128, kAreaSize - 128}}));
}

TEST_F(HeapTest, SizesRoundToTheAlignmentAndDataStaysAligned) {
  struct Case {
    std::size_t size;
    std::uint32_t alignment;
    std::uint32_t rounded;
  };
  // A size already on the boundary is kept and 0 stays 0, while 17 goes to 32 and 65 to 128. With
  // alignment 4 the size 100 becomes 104, so sizes are rounded to at least 8.
  const Case cases[] = {{0, 16, 0},  {1, 16, 16},   {16, 16, 16}, {17, 16, 32},
                        {1, 64, 64}, {65, 64, 128}, {100, 4, 104}};
  for (int mode = 0; mode < 2; ++mode) {
    // Init also puts the mode back to 0, so the mode has to be set after it.
    heap.Init(area, kAreaSize);
    heap.SetAllocMode(mode);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "mode " << mode << " size " << c.size << " alignment " << c.alignment);
      void* p = heap.Alloc(c.size, nullptr, 0, -1, c.alignment);
      ASSERT_NE(p, nullptr);
      // The used list runs in order of allocation, not of address: in mode 1 the newest block lies
      // lowest and is still at the back.
      EXPECT_EQ(UsedSpans().back().size, c.rounded);
      // The case with alignment 4 stands last because its 104 bytes move its own data address in
      // mode 1, and whatever follows it in mode 0, off the 16-byte grid.
      if (c.alignment >= 16) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
      }
    }
  }
}

TEST_F(HeapTest, HugeRequestsAreRefusedWithoutTouchingTheHeap) {
  // Sizes near the top of the 32-bit range must not wrap in the rounding and header arithmetic.
  const std::size_t sizes[] = {kAreaSize + 1, 0xFFFFFFC0u,    0xFFFFFFF0u,
                               0xFFFFFFFFu,   0x100000000ull, SIZE_MAX};
  for (int mode = 0; mode < 2; ++mode) {
    heap.SetAllocMode(mode);
    for (std::size_t size : sizes) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " size " << size);
      EXPECT_EQ(heap.Alloc(size, nullptr, 0, -1, 16), nullptr);
      EXPECT_EQ(heap.Alloc(size, nullptr, 0, -1, 64), nullptr);
      EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, kAreaSize - 64}}));
      EXPECT_TRUE(UsedSpans().empty());
    }
  }
  // Just too large for the free block: refused too.
  EXPECT_EQ(heap.Alloc(kAreaSize - 64, nullptr, 0, -1, 16), nullptr);
}

// Model of the free list after some of four neighbouring blocks A B C D are freed, with the rest of
// the area free above D: runs of freed neighbours merge into one block.
TEST_F(HeapTest, FreeMergesNeighboursInEveryOrder) {
  // The sizes differ, so a merge with the wrong neighbour changes the numbers. The data offsets
  // come to 64, 160, 272 and 400, and the free rest starts at 544.
  const std::uint32_t sizes[4] = {32, 48, 64, 80};
  std::vector<int> order = {0, 1, 2, 3};
  int checked = 0;
  do {
    // The layout is rebuilt for each count, so an order is checked after its first one, two, three
    // and four frees.
    for (std::size_t count = 1; count <= 4; ++count) {
      heap.Init(area, kAreaSize);
      void* blocks[4];
      for (int i = 0; i < 4; ++i) blocks[i] = heap.Alloc(sizes[i], nullptr, 0, -1, 16);
      bool freed[4] = {};
      for (std::size_t k = 0; k < count; ++k) {
        heap.Free(blocks[order[k]]);
        freed[order[k]] = true;
      }
      std::vector<Span> expected;
      std::ptrdiff_t offset = 64;
      // Tells whether the block before is free. If it is, the next free one extends it by its size
      // plus 64, because the swallowed header becomes data. With all four freed this gives 416,
      // and the rest adds 64992 + 64, which makes 65472, or kAreaSize - 64.
      bool open = false;
      for (int i = 0; i < 4; ++i) {
        if (freed[i]) {
          if (open)
            expected.back().size += sizes[i] + 64;
          else
            expected.push_back({offset, sizes[i]});
          open = true;
        } else {
          open = false;
        }
        offset += sizes[i] + 64;
      }
      const std::uint32_t rest = static_cast<std::uint32_t>(kAreaSize - offset);
      if (open)
        expected.back().size += rest + 64;
      else
        expected.push_back({offset, rest});
      SCOPED_TRACE(testing::Message()
                   << "order " << order[0] << order[1] << order[2] << order[3] << " first " << count);
      EXPECT_EQ(FreeSpans(), expected);
      EXPECT_EQ(heap.GetUsedList().count, static_cast<int>(4 - count));
      ++checked;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  // 24 orders times 4 counts, so a loop that ends early is noticed.
  EXPECT_EQ(checked, 96);
}

TEST_F(HeapTest, FreeingBetweenTwoFreeNeighboursLeavesOneBlock) {
  void* a = heap.Alloc(32, nullptr, 0, -1, 16);
  void* b = heap.Alloc(48, nullptr, 0, -1, 16);
  void* c = heap.Alloc(64, nullptr, 0, -1, 16);
  // This block stays in use and keeps the merged run apart from the free rest of the area.
  heap.Alloc(16, nullptr, 0, -1, 16);
  heap.Free(a);
  heap.Free(c);
  heap.Free(b);
  // The 128 bytes are the two headers, of b and of c, that the merge turns into data.
  EXPECT_EQ(FreeSpans().front(), (Span{64, 32 + 48 + 64 + 128}));
}

TEST_F(HeapTest, FreeWithNoFreeBlockAbove) {
  // The whole area used: the top block from mode 1 leaves no free block at all.
  void* low = heap.Alloc(1024, nullptr, 0, -1, 16);
  heap.SetAllocMode(1);
  // The free block has its header at 1088, where low ends, and its data at 1152. This request and
  // its header take exactly its kAreaSize - 1152 bytes, so it is removed. Its old header bytes,
  // from 1088 to 1152, keep low and top from being adjacent.
  void* top = heap.Alloc(kAreaSize - 1024 - 64 - 128, nullptr, 0, -1, 16);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(FreeSpans().empty());
  heap.Free(low);  // empty free list: the only entry
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, 1024}}));
  heap.Free(top);  // above every free block and not adjacent: appended
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, 1024}, {Offset(top), kAreaSize - 1024 - 64 - 128}}));
  // A block right behind the tail with nothing free above it is absorbed by the tail.
  heap.Init(area, kAreaSize);
  void* x = heap.Alloc(1024, nullptr, 0, -1, 16);
  heap.SetAllocMode(1);
  void* y = heap.Alloc(1024, nullptr, 0, -1, 16);  // carved from the top: the free block ends at it
  EXPECT_EQ(Offset(y), kAreaSize - 1024);
  heap.Free(y);
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{1152, kAreaSize - 1152}}));
  heap.Free(x);
  EXPECT_EQ(FreeSpans(), (std::vector<Span>{{64, kAreaSize - 64}}));
}

TEST_F(HeapTest, FreeIgnoresForeignPointers) {
  void* a = heap.Alloc(32, nullptr, 0, -1, 16);
  char outside[16];
  heap.Free(outside);
  heap.Free(nullptr);
  heap.Free(area);  // inside, but below every data address
  // The end of the area can be the data address of an empty free block, as in ExactFit, but no
  // used block has it here.
  heap.Free(area + kAreaSize);
  EXPECT_EQ(UsedSpans(), (std::vector<Span>{{Offset(a), 32}}));
}

TEST_F(HeapTest, BlocksRecordTheirSite) {
  heap.Alloc(16, "src/Game/VeryLongFolderName/Scene.cpp", 1234, 7, 16);
  heap.Alloc(16, nullptr, 99, -1, 16);
  const HeapBlock* first = static_cast<const HeapBlock*>(heap.GetUsedList().head);
  EXPECT_EQ(first->fileId, 0);
  EXPECT_EQ(first->line, 1234);
  EXPECT_EQ(first->allocId, 7);
  EXPECT_STREQ(first->fileName, "olderName/Scene.cpp");  // the last 19 characters
  const HeapBlock* second = first->Next();
  // A block without a file name is marked by 0xFFFF, where one with a name has 0.
  EXPECT_EQ(second->fileId, 0xFFFF);
  EXPECT_EQ(second->allocId, -1);
}

TEST_F(HeapTest, ReallocCopiesTheSmallerSize) {
  char* a = static_cast<char*>(heap.Alloc(32, nullptr, 0, 5, 16));
  std::memset(a, 'x', 32);
  char* b = static_cast<char*>(heap.Realloc(a, 64, "r.cpp", 3));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(b, 32), std::string(32, 'x'));
  // The new block is the tail, since blocks are appended. It does not take over the tag 5 of the
  // old one.
  EXPECT_EQ(static_cast<const HeapBlock*>(heap.GetUsedList().tail)->allocId, -1);
  char* c = static_cast<char*>(heap.Realloc(b, 16, nullptr, 0));
  EXPECT_EQ(std::string(c, 16), std::string(16, 'x'));
  EXPECT_EQ(heap.GetUsedList().count, 1);
  // No room: null, the old block stays.
  EXPECT_EQ(heap.Realloc(c, kAreaSize, nullptr, 0), nullptr);
  EXPECT_EQ(heap.GetUsedList().count, 1);
  EXPECT_EQ(std::string(c, 16), std::string(16, 'x'));
}

TEST_F(HeapTest, ReportListsBlocksAndTotals) {
  void* a = heap.Alloc(32, nullptr, 0, -1, 16);
  heap.Alloc(48, nullptr, 0, -1, 16);
  heap.Free(a);
  // The free hole of 32 bytes is at 64, the used 48 bytes at 160 and the free rest at 272. The
  // totals count data and not headers, so the free total is 32 + S - 272. The type is int to match
  // %d.
  const int S = kAreaSize;
  char expected[512];
  const auto base = reinterpret_cast<std::uintptr_t>(area);
  std::snprintf(expected, sizeof expected,
                "Heap :: memory information report.\n"
                "Free\n"
                "0x%07zx : %7d\n"
                "0x%07zx : %7d\n"
                "Alloced\n"
                "0x%07zx : %7d\n"
                "Free    = [%9d]B / [%6d]KB\n"
                "Alloc   = [%9d]B / [%6d]KB\n"
                "FreeMax = [%9d]B / [%6d]KB\n\n",
                static_cast<std::size_t>(base + 64), 32, static_cast<std::size_t>(base + 64 + 96 + 112),
                S - 272, static_cast<std::size_t>(base + 160), 48, 32 + S - 272, (32 + S - 272) / 1024, 48, 0,
                S - 272, (S - 272) / 1024);
  EXPECT_EQ(CaptureDebug([&] { heap.Report(); }), expected);

  // Mode 0 leaves out both lists and keeps the totals.
  heap.SetReportMode(0);
  std::snprintf(expected, sizeof expected,
                "Heap :: memory information report.\n"
                "Free    = [%9d]B / [%6d]KB\n"
                "Alloc   = [%9d]B / [%6d]KB\n"
                "FreeMax = [%9d]B / [%6d]KB\n\n",
                32 + S - 272, (32 + S - 272) / 1024, 48, 0, S - 272, (S - 272) / 1024);
  EXPECT_EQ(CaptureDebug([&] { heap.Report(); }), expected);
}

// The printers receive nothing but the block, so they record their calls in a global that the test
// clears first.
std::string g_printed;
void FreePrinter(const HeapBlock* b) { g_printed += b ? "f" : "F"; }
void UsedPrinter(const HeapBlock* b) { g_printed += b ? "u" : "U"; }

TEST_F(HeapTest, ReportUsesThePrinters) {
  heap.Alloc(16, nullptr, 0, -1, 16);
  heap.Alloc(16, nullptr, 0, -1, 16);
  heap.SetPrinters(FreePrinter, UsedPrinter);
  g_printed.clear();
  CaptureDebug([&] { heap.Report(); });
  // Each printer is called with null ahead of its list and then once per block: one free block
  // gives Ff, two used ones give Uuu.
  EXPECT_EQ(g_printed, "FfUuu");
}

TEST_F(HeapTest, TermReportsLeftBlocksAndReleasesTheArea) {
  // The area goes back through operator delete, so it must come from operator new here.
  CHeap own;
  own.Init(::operator new(4096), 4096);
  EXPECT_EQ(CaptureDebug([&] { own.Term(); }), "");
  EXPECT_EQ(own.GetArea(), nullptr);

  // After Term the same object can be given a new area.
  own.Init(::operator new(4096), 4096);
  own.Alloc(100, nullptr, 0, -1, 16);
  const std::string text = CaptureDebug([&] { own.Term(); });
  // rfind from position 0 tests for a prefix. A block still in use makes Term print the totals;
  // the lists stay out because it also leaves the report mode at 0.
  EXPECT_EQ(text.rfind("Heap :: CoreDump\nFree    = [", 0), 0u) << text;
  EXPECT_EQ(text.find("Alloced"), std::string::npos);
  EXPECT_EQ(own.GetReportMode(), 0);
  EXPECT_EQ(own.Alloc(16, nullptr, 0, -1, 16), nullptr);
}

}  // namespace

// A size just under the largest free block still fails once rounding and the block header count:
// CanAlloc answers exactly what Alloc will do, in both modes.
TEST_F(HeapTest, CanAllocCountsRoundingAndHeader) {
  // Rounded to 1008, this block ends at 1072. The next header follows, so the largest free block
  // is kAreaSize - 1136 = 64400 bytes.
  void* keep = heap.Alloc(1000, nullptr, 0, -1, 16);
  const std::uint32_t largest = heap.GetFreeMax();
  struct Case {
    std::uint32_t size, alignment;
  };
  // largest - 64 is 64336, which with its header fits exactly at alignment 8. largest - 63 rounds
  // to 64344 and needs 64408, too much. At alignment 64 even 64336 fails, as it rounds to 64384,
  // while largest - 65 at 16 rounds to 64336 and fits.
  const Case cases[] = {{largest - 64, 8},  {largest - 63, 8}, {largest - 56, 8}, {largest - 64, 64},
                        {largest - 65, 16}, {largest - 8, 16}, {largest, 16},     {largest + 1, 8},
                        {0x7FFFFFF0u, 16},  {0xFFFFFFFFu, 8},  {16, 16},          {0, 8}};
  for (std::int32_t mode : {0, 1}) {
    heap.SetAllocMode(mode);
    for (const Case& c : cases) {
      const bool can = heap.CanAlloc(c.size, c.alignment);
      void* p = heap.Alloc(c.size, nullptr, 0, -1, c.alignment);
      // The two answers are compared with each other and not with fixed results, because the exact
      // fit in mode 1 removes the free block's header: after that first case the free block is 64
      // bytes smaller.
      EXPECT_EQ(can, p != nullptr) << "mode " << mode << " size " << c.size << " alignment " << c.alignment;
      // Gives the block back before the next case. Free ignores null, so a refused request needs
      // no branch.
      heap.Free(p);
    }
  }
  EXPECT_FALSE(heap.CanAlloc(largest - 8, 16));
  heap.Free(keep);
}
