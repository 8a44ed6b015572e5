/*
 * Checks the global heap that InitMemory sets up inside the memory arena, with the calls built on
 * it: new with a file and line, delete, MemAlloc, MemRealloc and MemFree. The fixture runs
 * InitMemory before each test, so that a test starts with an empty heap, and clears the allocation
 * tag and site, which are global and would carry over. Plain new stays with the runtime, and
 * delete has to tell the two kinds of block apart. The death tests cover a heap that runs out.
 */
#include "Lib/Memory/MainHeap.h"

#include "Lib/Memory/MemoryArena.h"

#include "DebugCapture.h"

#include <gtest/gtest.h>

#include <Addr32.h>

#include <cstdint>
#include <cstdio>
#include <atomic>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kMainHeapSize = 33292288;

// Steps back over the 64-byte header to reach a block's record. This holds for data addresses from
// the main heap, not for runtime blocks.
const HeapBlock* Header(const void* data) {
  return reinterpret_cast<const HeapBlock*>(static_cast<const char*>(data) - 64);
}

class MainHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The output is kept because the layout test compares it with the addresses it finds.
    log = CaptureDebug([] { InitMemory(); });
    SetAllocID(-1);
    SetAllocSite(nullptr, 0);
  }
  void TearDown() override {
    SetAllocID(-1);
    SetAllocSite(nullptr, 0);
  }
  std::string log;
};

TEST_F(MainHeapTest, InitMemoryLaysOutTheArena) {
  CHeap* heap = GetMainHeap();
  ASSERT_NE(heap, nullptr);
  const auto arena = reinterpret_cast<std::uintptr_t>(GetMemoryArena());
  const auto heapObject = reinterpret_cast<std::uintptr_t>(heap);
  const auto area = reinterpret_cast<std::uintptr_t>(heap->GetArea());
  EXPECT_TRUE(IsInMemoryArena(heap));
  EXPECT_EQ(heapObject % 1024, 0u);
  EXPECT_EQ(area % 65536, 0u);
  // The heap object has the 1024 bytes in front of the area to itself, so the first block header
  // cannot overwrite it.
  EXPECT_GE(area, heapObject + 1024);
  EXPECT_EQ(heap->GetAreaSize(), kMainHeapSize);
  EXPECT_LE(area + kMainHeapSize, arena + kMemoryArenaSize);
  // Tests the last byte and not the end, which is no longer part of the heap.
  EXPECT_TRUE(addr32::Fits(reinterpret_cast<void*>(area + kMainHeapSize - 1)));
  EXPECT_TRUE(IsHeapPresent());
  EXPECT_EQ(heap->GetReportMode(), 1);

  char expected[512];
  // The sizes are fixed and the addresses come from this run. The KB column is a whole-number
  // division: 33542128 / 1024 is printed as 32755.
  std::snprintf(expected, sizeof expected,
                "InitMemory stack_size [0][0]KB\n"
                "InitMemory heap_size  [33542128][32755]KB\n"
                "InitMemory addr      [%d][%d]KB\n"
                "InitMemory heap_size [33292288][32512]KB\n"
                "InitMemory a + h     [%d][%d]KB\n",
                static_cast<int>(area), static_cast<int>(area / 1024), static_cast<int>(area + kMainHeapSize),
                static_cast<int>((area + kMainHeapSize) / 1024));
  EXPECT_EQ(log, expected);
}

TEST_F(MainHeapTest, GameNewPlacesAlignedBlocksInTheArena) {
  std::vector<char*> blocks;
  for (std::size_t size : {1, 7, 16, 33, 100, 4095}) {
    // The file and line select the operators that use the main heap. A char array stores no
    // element count, so p is the data address of the block itself.
    char* p = new (__FILE__, __LINE__) char[size];
    EXPECT_TRUE(IsInMemoryArena(p));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
    EXPECT_TRUE(addr32::Fits(p));
    blocks.push_back(p);
  }
  auto* value = GAME_NEW std::uint64_t(42);
  EXPECT_TRUE(IsInMemoryArena(value));
  EXPECT_EQ(*value, 42u);
  const std::uint32_t used = GetMainHeap()->GetUsedTotal();
  delete value;
  // The 8 bytes of the value were rounded up to 16; the header is not counted as used.
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), used - 16);
  // delete[] is given no file or line, so it has to recognise a heap block by its address.
  for (char* p : blocks) delete[] p;
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), 0u);
  // With everything freed the neighbours have merged back into one block behind a single header.
  EXPECT_EQ(GetMainHeap()->GetFreeMax(), kMainHeapSize - 64);
}

TEST_F(MainHeapTest, EveryDataAddressIsAlignedTo16) {
  // Odd sizes in both modes, with frees in between, through every allocation road.
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain pointer, so one loop can drive them all.
    // MemRealloc joins in because it allocates when given null.
    void* (*allocate)(std::size_t);
  };
  const Case cases[] = {
      {"new", [](std::size_t n) { return operator new(n, "A.cpp", 1); }},
      {"new[]", [](std::size_t n) { return operator new[](n, "A.cpp", 2); }},
      {"MemAlloc 16", [](std::size_t n) { return MemAlloc(n, "A.cpp", 3, 16); }},
      {"MemAlloc 64", [](std::size_t n) { return MemAlloc(n, "A.cpp", 4, 64); }},
      {"MemRealloc", [](std::size_t n) { return MemRealloc(nullptr, n, "A.cpp", 5); }},
  };
  std::vector<void*> kept;
  for (int mode = 0; mode < 2; ++mode) {
    SetHeapAllocMode(mode);
    for (const auto& c : cases) {
      // Steps of 13 give 0, 13, 26 and so on up to 195, even and odd in turn, so half of the
      // blocks stay and half are freed at once.
      for (std::size_t size = 0; size < 200; size += 13) {
        void* p = c.allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u)
            << c.name << " mode " << mode << " size " << size;
        if (size % 2) {
          MemFree(p);
        } else {
          kept.push_back(p);
        }
      }
    }
  }
  SetHeapAllocMode(0);
  for (void* p : kept) MemFree(p);
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), 0u);
}

TEST_F(MainHeapTest, PlainNewStaysWithTheRuntime) {
  // 1000 characters do not fit into the string object, so both the object and its text are
  // allocated, and both are checked.
  auto text = std::make_unique<std::string>(1000, 'x');
  EXPECT_FALSE(IsInMemoryArena(text.get()));
  EXPECT_FALSE(IsInMemoryArena(text->data()));
  std::vector<int> v(1000, 1);
  EXPECT_FALSE(IsInMemoryArena(v.data()));
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), 0u);
}

TEST_F(MainHeapTest, TagsAndSitesAreRecorded) {
  // The setter returns the tag it replaces, here the -1 from SetUp.
  EXPECT_EQ(SetAllocID(ID_GAME_BALL), -1);
  struct Case {
    const char* siteFile;
    int siteLine;
    const char* file;
    int line;
  };
  const Case cases[] = {
      {nullptr, 0, "Game.cpp", 10},  // no override
      {"name", 0, "name", 10},       // only the file
      {nullptr, 5, "Game.cpp", 5},   // only the line
      {"Other/Site", 7, "Other/Site", 7},
      {nullptr, -3, "Game.cpp", 10},  // a line below 1 is no override
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.siteFile ? c.siteFile : "null") << " " << c.siteLine);
    SetAllocSite(c.siteFile, c.siteLine);
    void* p = operator new(32, "Game.cpp", 10);
    EXPECT_STREQ(Header(p)->fileName, c.file);
    EXPECT_EQ(Header(p)->line, c.line);
    EXPECT_EQ(Header(p)->fileId, 0);
    EXPECT_EQ(Header(p)->allocId, ID_GAME_BALL);
    // The memory came from a direct call of the operator, with no object built in it, so it is
    // released the same way.
    operator delete(p);
  }
  // The setter returns the file name it replaces; the last case had set null.
  EXPECT_STREQ(SetAllocSite(nullptr, 0), nullptr);
  EXPECT_EQ(SetAllocSite("a", 1), nullptr);
  EXPECT_STREQ(SetAllocSite(nullptr, 0), "a");
  // The override is for the operators only; MemAlloc keeps its caller's site.
  SetAllocSite("site", 9);
  void* m = MemAlloc(10, "Mem.cpp", 3, 16);
  EXPECT_STREQ(Header(m)->fileName, "Mem.cpp");
  EXPECT_EQ(Header(m)->line, 3);
  MemFree(m);
  EXPECT_EQ(SetAllocID(ID_SYSTEM), ID_GAME_BALL);
}

TEST_F(MainHeapTest, TagNames) {
  // Names are padded with spaces to 21 characters, the length of ID_COLLISIONCOMPONENT, so that
  // report columns line up.
  for (int id = 0; id < ID_COUNT; ++id) EXPECT_EQ(std::string(GetAllocIDName(id)).size(), 21u) << id;
  EXPECT_STREQ(GetAllocIDName(ID_SYSTEM), "ID_SYSTEM            ");
  EXPECT_STREQ(GetAllocIDName(ID_COLLISIONCOMPONENT), "ID_COLLISIONCOMPONENT");
  EXPECT_STREQ(GetAllocIDName(ID_DEBUG_FORM), "ID_DEBUG_FORM        ");
  // An id outside the table gives an empty string and not null, so the result can be printed as it
  // is.
  EXPECT_STREQ(GetAllocIDName(-1), "");
  EXPECT_STREQ(GetAllocIDName(ID_COUNT), "");
}

TEST_F(MainHeapTest, ReportNamesOwners) {
  SetAllocID(ID_GAME_CHARA);
  void* a = MemAlloc(100, "src/Game/Chara.cpp", 42, 16);
  SetAllocID(-1);
  void* b = MemAlloc(32, nullptr, 0, 16);
  const auto da = reinterpret_cast<std::uintptr_t>(a), db = reinterpret_cast<std::uintptr_t>(b);
  const auto area = reinterpret_cast<std::uintptr_t>(GetMainHeap()->GetArea());
  // The 100 bytes are rounded to 112 and lie at 64, the 32 bytes at 240 and the free rest at 336.
  // Three headers and both blocks are therefore taken off the area.
  const int freeSize = static_cast<int>(kMainHeapSize - 64 - 112 - 64 - 32 - 64);
  char expected[1024];
  // The block with neither tag nor file shows just its address and size. The used total of 144 is
  // 112 + 32.
  std::snprintf(expected, sizeof expected,
                "Heap :: memory information report.\n"
                "Free\n"
                "0x%07x : %7d\n"
                "ID_GAME_CHARA        : src/Game/Chara.cpp:  42 0x%07x:    112\n"
                ": 0x%x :     32\n"
                "Free    = [%9d]B / [%6d]KB\n"
                "Alloc   = [      144]B / [     0]KB\n"
                "FreeMax = [%9d]B / [%6d]KB\n\n",
                static_cast<unsigned>(area + 64 + 112 + 64 + 32 + 64), freeSize, static_cast<unsigned>(da),
                static_cast<unsigned>(db), freeSize, freeSize / 1024, freeSize, freeSize / 1024);
  EXPECT_EQ(CaptureDebug([] { PrintMemoryReport(); }), expected);
  EXPECT_EQ(SetHeapReportMode(0), 0);
  const std::string totals = CaptureDebug([] { PrintMemoryReport(); });
  EXPECT_EQ(totals.find("Free\n"), std::string::npos);
  EXPECT_NE(totals.find("FreeMax = ["), std::string::npos);
  EXPECT_EQ(CaptureDebug([] { PrintBlockOwner(nullptr); }), "");
  MemFree(a);
  MemFree(b);
}

TEST_F(MainHeapTest, ModesAndQueries) {
  EXPECT_EQ(GetMaxFreeBlock(), kMainHeapSize - 64);
  EXPECT_EQ(SetHeapAllocMode(1), 0);
  void* top = MemAlloc(64, nullptr, 0, 16);
  // In mode 1 the data ends exactly at the end of the area. With its header the block takes 128
  // bytes, which is what the largest free block loses.
  EXPECT_EQ(static_cast<char*>(top) + 64, static_cast<char*>(GetMainHeap()->GetArea()) + kMainHeapSize);
  EXPECT_EQ(SetHeapAllocMode(0), 1);
  EXPECT_EQ(GetMaxFreeBlock(), kMainHeapSize - 64 - 128);
  MemFree(top);
  EXPECT_EQ(GetMaxFreeBlock(), kMainHeapSize - 64);
}

TEST_F(MainHeapTest, MemAllocAlignmentAndRealloc) {
  // The alignment of 64 rounds the size from 100 to 128; the address is checked against 16 only.
  char* whole = static_cast<char*>(MemAlloc(100, "Load.cpp", 19, 64));
  EXPECT_EQ(Header(whole)->size, 128u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(whole) % 16, 0u);
  SetAllocID(ID_GAME_MAIN);
  char* fresh = static_cast<char*>(MemRealloc(nullptr, 20, "R.cpp", 1));
  EXPECT_EQ(Header(fresh)->allocId, ID_GAME_MAIN);
  // 19 characters and the terminating zero fill the 20 bytes, so the string comparison below
  // proves that all of them were copied.
  std::memcpy(fresh, "0123456789abcdefghi", 20);
  char* grown = static_cast<char*>(MemRealloc(fresh, 200, "R.cpp", 2));
  EXPECT_STREQ(grown, "0123456789abcdefghi");
  // Allocating through null takes the current tag, but growing a block records -1 although
  // ID_GAME_MAIN is still set.
  EXPECT_EQ(Header(grown)->allocId, -1);
  MemFree(grown);
  MemFree(whole);
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), 0u);
}

TEST_F(MainHeapTest, DeleteAfterTheHeapIsMarkedAbsentReleasesNothing) {
  char* p = new (__FILE__, __LINE__) char[64];
  MarkHeapAbsent();
  EXPECT_FALSE(IsHeapPresent());
  delete[] p;
  // The 64 bytes still count as used: delete recognised an arena address and left the block alone.
  // GetMainHeap keeps returning the heap after it is marked absent.
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), 64u);
  // Runtime blocks still go back to the runtime.
  delete new int(3);
}

TEST_F(MainHeapTest, BusyFlagMakesASecondEntryWait) {
  std::atomic<bool> done{false};
  HeapLock();
  std::thread other([&] {
    void* p = MemAlloc(16, nullptr, 0, 16);
    MemFree(p);
    done = true;
  });
  // Gives the other thread time to reach MemAlloc, where it has to wait while this thread holds
  // the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done);
  HeapUnlock();
  // Waits at most 10 s so that a lock that never opens fails instead of hanging.
  for (int i = 0; i < 10000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!done) {
    ADD_FAILURE() << "the second entry never got the heap";
    // Joining would hang here, and destroying a thread that is still joinable ends the whole
    // program.
    other.detach();
    return;
  }
  other.join();
}

using MainHeapDeathTest = MainHeapTest;

TEST_F(MainHeapDeathTest, ExhaustionReportsAndStops) {
  // In this style the child process starts the test program anew and runs this test from SetUp on,
  // so each expected death has its own fresh heap.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*allocate)(std::size_t);
    const char* message;
  };
  const Case cases[] = {
      {"new", [](std::size_t n) { operator new(n, "X.cpp", 1); }, "!!Not Alloc Memory!!  new\n"},
      {"new[]", [](std::size_t n) { operator new[](n, "X.cpp", 1); }, "!!Not Alloc Memory!!  new\\[\\]\n"},
      {"MemAlloc", [](std::size_t n) { MemAlloc(n, "X.cpp", 1, 16); }, "!!Not Alloc Memory!!  HeapAlloc\n"},
      {"MemRealloc", [](std::size_t n) { MemRealloc(MemAlloc(16, nullptr, 0, 16), n, "X.cpp", 1); },
       "!!Not Alloc Memory!!  HeapRealloc\n"},
  };
  // The first size equals the whole area and leaves no room for a header. The second wraps in 32
  // bits when the header is added, and the third loses its upper bits if it is cut to 32.
  const std::size_t sizes[] = {kMainHeapSize, 0xFFFFFFF0u, 0x1FFFFFFFFull};
  for (const auto& c : cases) {
    for (std::size_t size : sizes) {
      SCOPED_TRACE(testing::Message() << c.name << " " << size);
      // The report has to come before the message. The group with \n lets the pattern run across
      // the lines between them.
      EXPECT_DEATH(c.allocate(size),
                   std::string("Heap :: memory information report\\.\n(.|\n)*") + c.message);
    }
  }
}

}  // namespace
