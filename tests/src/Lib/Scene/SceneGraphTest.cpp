/*
 * Tests the scene tree and the deferred deletion of its objects through small named nodes that log
 * their own drawing and destruction. Nodes go under a parent or the scene root, Render walks the
 * tree, and the order of names in the two logs shows what happened. Released objects sit in a
 * pending list that Update counts down and finally deletes from. The scene, the pending list and
 * both logs are shared by the tests, so the fixture clears the scene and logs before each one, and
 * every test that releases objects runs enough updates to empty the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugCapture.h"
#include "Lib/Scene/DeferredDelete.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Scene/SceneNode.h"

namespace {

std::vector<std::string> g_drawn;
std::vector<std::string> g_destroyed;

class Named : public CSceneNode {
 public:
  // The default arguments allow new Named[3]. The priority is set before the node can have a
  // parent, so it is already in place when siblings are ordered.
  explicit Named(std::string name = "", int priority = 128) : m_name(std::move(name)) {
    SetPriority(priority);
  }
  // Logging in the destructor catches every way a node can die: delete, array delete, leaving
  // scope or the pending list.
  ~Named() override { g_destroyed.push_back(m_name); }
  void Draw() override { g_drawn.push_back(m_name); }
  std::string m_name;
  DEFERRED_DELETE_ARRAY(Named)
};

// The downcast is unchecked, so every child of the parent passed in must be a Named.
std::vector<std::string> Children(const CSceneNode& parent) {
  std::vector<std::string> names;
  for (CSceneNode* c = parent.GetChild(); c; c = c->GetNext())
    names.push_back(static_cast<Named*>(c)->m_name);
  return names;
}

class SceneGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    g_drawn.clear();
    g_destroyed.clear();
    CScene::GetInstance()->Clear();
  }
  void TearDown() override { CScene::GetInstance()->Clear(); }
};

TEST_F(SceneGraph, SiblingsAreOrderedByPriorityAndEqualOnesKeepTheirOrder) {
  struct Case {
    std::vector<std::pair<std::string, int>> added;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{{"5a", 5}, {"5b", 5}, {"3", 3}}, {"3", "5a", "5b"}},
      {{{"100", 100}, {"200", 200}, {"128", 128}}, {"100", "128", "200"}},
      {{{"1", 1}, {"1b", 1}, {"2", 2}, {"1c", 1}, {"0", 0}, {"2b", 2}}, {"0", "1", "1b", "1c", "2", "2b"}},
      {{{"9", 9}, {"7", 7}, {"8", 8}, {"9b", 9}}, {"7", "8", "9", "9b"}},
  };
  for (const Case& c : cases) {
    Named parent("parent");
    // Declared after the parent, so the nodes are destroyed first, each leaving a parent that is
    // still alive.
    std::vector<std::unique_ptr<Named>> nodes;
    for (const auto& [name, priority] : c.added) {
      nodes.push_back(std::make_unique<Named>(name, priority));
      nodes.back()->SetParent(&parent);
    }
    EXPECT_EQ(Children(parent), c.order);
    EXPECT_EQ(parent.GetChildCount(), static_cast<int>(c.added.size()));
  }
}

TEST_F(SceneGraph, AddingIsRefusedForAnAttachedNodeOrTheNodeItself) {
  Named a("a"), b("b"), c("c");
  EXPECT_EQ(a.AddChild(&b), 1);
  EXPECT_EQ(c.AddChild(&b), 0);  // b has a parent
  EXPECT_EQ(b.GetParent(), &a);
  // A result of 1 does not prove that the node was added: a gets 1 for itself, yet its child count
  // below is still 1, for b alone.
  EXPECT_EQ(a.AddChild(&a), 1);
  // A null parent is ignored rather than taken as a request to detach; Detach is the call that
  // unlinks a node.
  b.SetParent(nullptr);
  EXPECT_EQ(b.GetParent(), &a);
  c.RemoveChild(&b);  // not c's child: nothing
  EXPECT_EQ(a.GetChildCount(), 1);
  b.Detach();
  EXPECT_EQ(b.GetParent(), nullptr);
  EXPECT_EQ(a.GetChildCount(), 0);
  b.Detach();
}

TEST_F(SceneGraph, DestroyingANodeTakesItOutOfTheTree) {
  Named parent("p");
  Named first("1", 1), third("3", 3);
  auto* second = new Named("2", 2);
  Named grandchild("g");
  first.SetParent(&parent);
  second->SetParent(&parent);
  third.SetParent(&parent);
  grandchild.SetParent(second);
  delete second;
  EXPECT_EQ(Children(parent), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(parent.GetChildCount(), 2);
  // The grandchild is orphaned, not deleted with its parent. It lives on the stack here, so a
  // cascading delete would be fatal.
  EXPECT_EQ(grandchild.GetParent(), nullptr);
  parent.DetachChildren();
  EXPECT_EQ(first.GetParent(), nullptr);
  // The sibling link must be cleared too, or a detached node would still lead to its former
  // neighbour.
  EXPECT_EQ(first.GetNext(), nullptr);
  EXPECT_EQ(parent.GetChild(), nullptr);
}

TEST_F(SceneGraph, RenderWalksDepthFirstInPreOrder) {
  Named a("a", 1), b("b", 2), a1("a1", 1), a2("a2", 2), a1x("a1x"), b1("b1");
  // b is added first but has the larger priority, so a and its whole subtree are drawn before it.
  CScene::GetInstance()->Add(&b);
  CScene::GetInstance()->Add(&a);
  a1.SetParent(&a);
  a2.SetParent(&a);
  a1x.SetParent(&a1);
  b1.SetParent(&b);
  CScene::GetInstance()->Render();
  EXPECT_EQ(g_drawn, (std::vector<std::string>{"a", "a1", "a1x", "a2", "b", "b1"}));
  EXPECT_EQ(CScene::GetInstance()->GetRoot()->GetPriority(), -99999);
}

TEST_F(SceneGraph, AnEmptySceneDrawsOnlyTheRoot) {
  const std::string out = CaptureDebug([] { CScene::GetInstance()->Render(); });
  // The root is not a Named, so its own drawing leaves no entry in the log.
  EXPECT_TRUE(g_drawn.empty());
  EXPECT_TRUE(out.empty());
}

// A chain as deep as the stack allows is drawn whole; one level more is cut at that node with
// its message, and the walk stops for the frame.
TEST_F(SceneGraph, RenderCutsATreeDeeperThanItsStack) {
  for (int levels : {CScene::kStackSize, CScene::kStackSize + 1}) {
    g_drawn.clear();
    std::vector<std::unique_ptr<Named>> chain;
    CSceneNode* parent = CScene::GetInstance()->GetRoot();
    for (int i = 0; i < levels; ++i) {
      chain.push_back(std::make_unique<Named>(std::to_string(i)));
      chain.back()->SetParent(parent);
      parent = chain.back().get();
    }
    // Priority 1000 puts the sibling behind the chain, whose nodes have 128, so it is drawn only
    // if the walk survives the chain.
    Named sibling("sibling", 1000);
    CScene::GetInstance()->Add(&sibling);
    const std::string out = CaptureDebug([] { CScene::GetInstance()->Render(); });
    if (levels == CScene::kStackSize) {
      EXPECT_EQ(g_drawn.size(), static_cast<std::size_t>(levels) + 1);
      EXPECT_EQ(g_drawn.back(), "sibling");
      EXPECT_TRUE(out.empty());
    } else {
      // The root and 99 nodes fill the stack; the 100th node is drawn, its child is not.
      EXPECT_EQ(g_drawn.size(), static_cast<std::size_t>(CScene::kStackSize));
      EXPECT_EQ(g_drawn.back(), std::to_string(CScene::kStackSize - 1));
      EXPECT_NE(out.find("CScene::Render() "), std::string::npos);
    }
    // Empties the scene while the chain and the stack-allocated sibling still exist, ready for the
    // next depth.
    CScene::GetInstance()->Clear();
  }
}

TEST_F(SceneGraph, AReleasedNodeIsDestroyedAtTheThirdUpdate) {
  CDeferredDeleteList* list = CDeferredDeleteList::Get();
  auto* node = new Named("released");
  CScene::GetInstance()->Add(node);
  node->Release();
  // The count starts at 4 and the object goes at the third update: 4 to 3, 3 to 2, then deletion.
  EXPECT_EQ(node->m_nCountdown, 4);
  CScene::GetInstance()->Render();
  EXPECT_EQ(g_drawn, (std::vector<std::string>{"released"}));  // still drawn while attached
  list->Update();
  node->Release();  // queued already: nothing changes
  EXPECT_EQ(node->m_nCountdown, 3);
  list->Update();
  EXPECT_TRUE(g_destroyed.empty());
  // Releasing does not unlink the node from the scene; this takes it out before the update that
  // deletes it.
  node->Detach();
  list->Update();
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"released"}));
  EXPECT_EQ(list->m_nCount, 0);
  EXPECT_EQ(list->m_pHead, nullptr);
}

TEST_F(SceneGraph, ReleasesAreCountedPerObjectAndArraysDeletedWhole) {
  CDeferredDeleteList* list = CDeferredDeleteList::Get();
  auto* early = new Named("early");
  early->Release();
  list->Update();
  auto* array = new Named[3];
  array[0].m_name = "a0";
  array[1].m_name = "a1";
  array[2].m_name = "a2";
  EXPECT_EQ(array->ReleaseArray(), 0);
  // The return value is the countdown found on entry: 0 for an object not yet queued, 4 for one
  // queued with no update since.
  EXPECT_EQ(array->ReleaseArray(), 4);
  EXPECT_EQ(list->m_pHead, array);  // newest first
  list->Update();
  list->Update();
  // "early" has now had three updates and the array only two, so each entry runs on its own count.
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"early"}));
  list->Update();
  // C++ destroys array elements in reverse order, hence a2 before a0.
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"early", "a2", "a1", "a0"}));
}

// An owner may destroy a released object before its time: it leaves the pending list.
TEST_F(SceneGraph, AnObjectDestroyedWhileQueuedLeavesTheList) {
  CDeferredDeleteList* list = CDeferredDeleteList::Get();
  auto* a = new Named("a");
  auto* b = new Named("b");
  a->Release();
  b->Release();
  delete a;
  EXPECT_EQ(list->m_nCount, 1);
  // Three updates finish b's countdown; a second "a" in the log would mean that the deleted object
  // was still queued.
  for (int i = 0; i < 3; ++i) list->Update();
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list->m_nCount, 0);
}

}  // namespace
