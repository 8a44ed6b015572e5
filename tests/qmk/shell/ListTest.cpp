/*
 * Checks two intrusive lists, where the links sit inside the nodes: the tests own the nodes as
 * locals and a list only chains them together. The plain list ends in a null link, while the
 * priority list ends at GetEnd(). Tasks log their ids in the shared g_updates when CallAll runs
 * them, so that log is cleared before each run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qmk/Thread/IntrusiveList.h"
#include "qmk/Thread/PriorityList.h"

namespace {

struct Record : CIntrusiveNode {
  int id;
};

TEST(IntrusiveList, KeepsOrderAndEnds) {
  CIntrusiveList list;
  Record a{{}, 1}, b{{}, 2}, c{{}, 3};
  list.AddTail(&b);
  list.AddTail(&c);
  // AddHead and Remove return the node count after the change: 3 here, then 2, 1 and 0 as the
  // nodes go.
  EXPECT_EQ(list.AddHead(&a), 3);
  std::vector<int> order;
  for (CIntrusiveNode* n = list.GetFirst(); n; n = n->next) order.push_back(static_cast<Record*>(n)->id);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.Remove(&b), 2);
  EXPECT_EQ(a.next, &c);
  EXPECT_EQ(c.prev, &a);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.GetFirst(), &c);
  EXPECT_EQ(list.Remove(&c), 0);
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
}

std::vector<int> g_updates;

struct Task : CPriorityNode {
  explicit Task(int id, bool unlinkSelf = false) : id(id), unlinkSelf(unlinkSelf) {}
  void Update() override {
    g_updates.push_back(id);
    if (unlinkSelf) CPriorityList::Unlink(this);
  }
  int id;
  bool unlinkSelf;
};

std::vector<int> Order(const CPriorityList& list) {
  std::vector<int> ids;
  // The end is GetEnd() rather than null; in an empty list GetFirst() already equals it.
  for (CPriorityNode* n = list.GetFirst(); n != list.GetEnd(); n = n->m_pNext)
    ids.push_back(static_cast<Task*>(n)->id);
  return ids;
}

TEST(PriorityList, AscendingAndEqualPrioritiesInInsertionOrder) {
  CPriorityList list;
  Task first5(1), p1(2), second5(3), p3(4);
  list.Insert(&first5, 5);
  list.Insert(&p1, 1);
  list.Insert(&second5, 5);
  list.Insert(&p3, 3);
  // Priorities 1, 3, 5, 5 give ids 2, 4, 1, 3; id 1 precedes id 3 because it was inserted first.
  EXPECT_EQ(Order(list), (std::vector<int>{2, 4, 1, 3}));
  // Already in the list: not moved, whatever the priority.
  list.Insert(&p1, 9);
  EXPECT_EQ(Order(list), (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(p1.m_nPriority, 1);
  // The tasks are destroyed before the list, being declared after it, so they are taken out while
  // still alive.
  for (Task* t : {&first5, &p1, &second5, &p3}) CPriorityList::Unlink(t);
}

TEST(PriorityList, NegativePriorityKeepsTheNodesOwn) {
  CPriorityList list;
  Task a(1), b(2);
  b.m_nPriority = 7;
  list.Insert(&a, 4);
  // With -1 the node sorts by its own 7, which puts it behind the 4.
  list.Insert(&b, -1);
  EXPECT_EQ(b.m_nPriority, 7);
  EXPECT_EQ(Order(list), (std::vector<int>{1, 2}));
  list.Insert(nullptr, 1);  // nothing
  CPriorityList::Unlink(&a);
  EXPECT_EQ(a.m_pNext, nullptr);
  EXPECT_EQ(a.m_pPrev, nullptr);
  EXPECT_EQ(Order(list), (std::vector<int>{2}));
  CPriorityList::Unlink(&b);
}

TEST(PriorityList, NodeThatUnlinksItselfDoesNotStopTheCalls) {
  CPriorityList list;
  Task a(1), self(2, true), c(3);
  list.Insert(&a, 1);
  list.Insert(&self, 2);
  list.Insert(&c, 3);
  g_updates.clear();
  list.CallAll();
  // Unlink nulls the links of the running node, so CallAll must know the successor before it calls
  // Update; otherwise id 3 would be lost.
  EXPECT_EQ(g_updates, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Order(list), (std::vector<int>{1, 3}));
  g_updates.clear();
  list.CallAll();
  EXPECT_EQ(g_updates, (std::vector<int>{1, 3}));
  list.Clear();
  EXPECT_EQ(list.GetFirst(), list.GetEnd());
}

}  // namespace
