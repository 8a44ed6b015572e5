/*
 * Tests CLinkList, a doubly linked list whose nodes carry the links themselves, so a node can sit
 * in one list at a time. Values does the main checking: it walks from head to tail and compares
 * back links, tail and count on the way. The tests also tell apart three ways to empty a list:
 * Clear unlinks the nodes, DeleteAll destroys them, and Init just forgets them.
 */
#include "Lib/Utillty/LinkList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Node : CLinkNode {
  explicit Node(int v, int* deleted = nullptr) : value(v), deletedCount(deleted) {}
  // Reached through the base class's virtual destructor when the list deletes a node; the counter
  // must outlive the node.
  ~Node() override {
    if (deletedCount) ++*deletedCount;
  }
  int value;
  int* deletedCount;
};

// Values head to tail, checked against the back links and the tail on the way.
std::vector<int> Values(const CLinkList& list) {
  std::vector<int> out;
  CLinkNode* prev = nullptr;
  for (CLinkNode* n = list.head; n; n = n->next) {
    EXPECT_EQ(n->prev, prev);
    // The cast holds because these tests put Node objects in their lists.
    out.push_back(static_cast<Node*>(n)->value);
    prev = n;
  }
  EXPECT_EQ(list.tail, prev);
  EXPECT_EQ(list.count, static_cast<int>(out.size()));
  return out;
}

class LinkListTest : public ::testing::Test {
 protected:
  Node a{1}, b{2}, c{3}, d{4};
  CLinkList list;
};

TEST_F(LinkListTest, InsertAtHeadAndAfterNodes) {
  EXPECT_TRUE(list.InsertAfter(nullptr, &b));  // empty list: head and tail
  EXPECT_EQ(list.head, &b);
  EXPECT_EQ(list.tail, &b);
  list.InsertAfter(nullptr, &a);  // new head
  list.InsertAfter(&b, &d);       // behind the tail: new tail
  list.InsertAfter(&b, &c);       // in the middle
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list.tail, &d);
}

TEST_F(LinkListTest, RemoveFromEveryPosition) {
  struct Case {
    int removed;
    std::vector<int> left;
  };
  const Case cases[] = {{1, {2, 3, 4}}, {2, {1, 3, 4}}, {4, {1, 2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    Node n[4] = {Node(1), Node(2), Node(3), Node(4)};
    CLinkList l;
    // The tail is null on the first pass, which inserts at the head; later passes append.
    for (auto& node : n) l.InsertAfter(l.tail, &node);
    EXPECT_TRUE(l.Remove(&n[c.removed - 1]));
    EXPECT_EQ(n[c.removed - 1].next, nullptr);
    EXPECT_EQ(n[c.removed - 1].prev, nullptr);
    EXPECT_EQ(Values(l), c.left);
  }
  list.InsertAfter(nullptr, &a);
  list.Remove(&a);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST_F(LinkListTest, ReplaceKeepsCountAndEnds) {
  list.InsertAfter(nullptr, &a);
  EXPECT_TRUE(list.Replace(&a, &b));  // the only node
  EXPECT_EQ(list.head, &b);
  EXPECT_EQ(list.tail, &b);
  EXPECT_EQ(list.count, 1);
  list.InsertAfter(&b, &c);
  list.InsertAfter(&c, &d);
  list.Replace(&c, &a);  // middle
  EXPECT_EQ(Values(list), (std::vector<int>{2, 1, 4}));
  // c left the list in the step before with its links still set, so Replace has to overwrite them
  // for Values to pass.
  list.Replace(&d, &c);  // tail
  EXPECT_EQ(Values(list), (std::vector<int>{2, 1, 3}));
  // The replaced node keeps its old links.
  EXPECT_EQ(d.prev, &a);
}

TEST_F(LinkListTest, ClearUnlinksWithoutDeleting) {
  list.InsertAfter(nullptr, &a);
  list.InsertAfter(&a, &b);
  list.Clear();
  EXPECT_EQ(Values(list), std::vector<int>{});
  EXPECT_EQ(a.next, nullptr);
  EXPECT_EQ(b.prev, nullptr);
}

TEST(LinkList, DeleteAllDestroysEveryNode) {
  int deleted = 0;
  CLinkList list;
  list.DeleteAll();  // empty: nothing happens
  EXPECT_EQ(deleted, 0);
  // DeleteAll deletes the nodes, so they must come from new, unlike the member and stack nodes of
  // the other tests.
  for (int i = 0; i < 3; ++i) list.InsertAfter(list.tail, new Node(i, &deleted));
  list.DeleteAll();
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST(LinkList, InitForgetsNodesWithoutTouchingThem) {
  Node a(1), b(2);
  CLinkList list;
  list.InsertAfter(nullptr, &a);
  list.InsertAfter(&a, &b);
  list.Init();
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(a.next, &b);
}

}  // namespace
