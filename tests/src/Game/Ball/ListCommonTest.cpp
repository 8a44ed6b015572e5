// The pooled list template: pool order, exhaustion, rewind and unpooled elements.
#include <gtest/gtest.h>

#include "Lib/ListCommon/ListCommon.h"

namespace {

// The pool comes from the game's operator new[] and goes back through delete[], which takes it.
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

int g_deleted = 0;
class Item : public CListNode<Item> {
 public:
  ~Item() override { ++g_deleted; }
  int value = 0;
};

TEST(ListCommon, PoolHandsOutItsElementsInOrderUntilExhausted) {
  CListCommon<Item> list;
  list.CreatePool(3, __FILE__, __LINE__);
  Item* a = list.NewElement();
  Item* b = list.NewElement();
  Item* c = list.NewElement();
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, a + 2);
  EXPECT_EQ(list.NewElement(), nullptr);
  list.Append(a);
  list.Append(b);
  list.Append(c);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.First(), a);
  EXPECT_EQ(list.Last(), c);
  EXPECT_EQ(list.Next(a), b);
  EXPECT_EQ(list.Next(c), nullptr);
  EXPECT_EQ(list.Prev(a), nullptr);
  list.Remove(b);
  EXPECT_EQ(list.Next(a), c);
  EXPECT_EQ(list.Count(), 2);
  list.Rewind();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.NewElement(), a);  // the pool is used again from its start
  EXPECT_EQ(list.PoolSize(), 3);
}

TEST(ListCommon, WithoutPoolElementsAreDeletedSinglyOrAllAtClear) {
  g_deleted = 0;
  {
    CListCommon<Item> list;
    for (int i = 0; i < 4; ++i) list.Append(list.NewElement());
    list.Remove(list.First());
    EXPECT_EQ(g_deleted, 1);
    list.Clear();
    EXPECT_EQ(g_deleted, 4);
    EXPECT_EQ(list.Count(), 0);
    list.Append(list.NewElement());
  }
  EXPECT_EQ(g_deleted, 4 + 1 + 2);  // the last element and the two sentinels
}

}  // namespace
