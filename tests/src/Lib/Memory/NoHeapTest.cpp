// Before InitMemory: nothing in this program sets up the main heap.
#include "Lib/Memory/MainHeap.h"

#include "Lib/Memory/MemoryArena.h"

#include "DebugCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Thing {
  int value = 7;
  // 100 characters are too many for the string object itself, so building a Thing makes a second,
  // plain allocation.
  std::string text = std::string(100, 't');
};

TEST(NoHeap, OrdinaryAllocationsWork) {
  std::vector<std::string> texts(100, std::string(64, 'a'));
  std::map<int, std::unique_ptr<Thing>> things;
  for (int i = 0; i < 50; ++i) things[i] = std::make_unique<Thing>();
  EXPECT_EQ(things[49]->value, 7);
  auto* arr = new int[10]();
  delete[] arr;
  auto* nothrow = new (std::nothrow) double(1.5);
  delete nothrow;
  // An alignment above the default selects the aligned forms of new and delete.
  struct alignas(64) Wide {
    char bytes[64];
  };
  auto* wide = new Wide;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
  delete wide;
  EXPECT_EQ(GetMainHeap(), nullptr);
}

TEST(NoHeap, GameNewFallsBackToTheRuntime) {
  Thing* t = GAME_NEW Thing;
  EXPECT_FALSE(IsInMemoryArena(t));
  EXPECT_EQ(t->value, 7);
  delete t;
  // The same operators that need the main heap elsewhere hand out runtime memory here, and
  // delete[] has to return it there.
  char* bytes = new (__FILE__, __LINE__) char[300];
  delete[] bytes;
}

TEST(NoHeap, DeleteOfAnArenaPointerDoesNothing) {
  char* arena = GetMemoryArena();
  ASSERT_NE(arena, nullptr);
  // volatile makes the compiler read the pointer again, so it cannot reason about where the memory
  // came from.
  char* volatile inside = arena + 4096;
  ::operator delete(inside);
  delete static_cast<int*>(nullptr);
  ::operator delete(nullptr);
  EXPECT_FALSE(IsHeapPresent());
}

TEST(NoHeap, QueriesAnswerForAMissingHeap) {
  // -1 stands apart from the modes 0 and 1, so a caller can tell that nothing was set.
  EXPECT_EQ(SetHeapAllocMode(1), -1);
  EXPECT_EQ(SetHeapReportMode(0), -1);
  EXPECT_EQ(GetMaxFreeBlock(), 0u);
  EXPECT_EQ(CaptureDebug([] { PrintMemoryReport(); }), "");
  MemFree(nullptr);
}

TEST(NoHeapDeathTest, MemAllocWithoutAHeapStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Unlike GAME_NEW, MemAlloc and MemRealloc do not turn to the runtime: they stop with the
  // message used for an exhausted heap.
  EXPECT_DEATH(MemAlloc(16, "X.cpp", 1, 16), "!!Not Alloc Memory!!  HeapAlloc");
  EXPECT_DEATH(MemRealloc(nullptr, 16, "X.cpp", 1), "!!Not Alloc Memory!!  HeapRealloc");
}

}  // namespace
