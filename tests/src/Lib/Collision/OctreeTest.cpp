/*
 * Exercises the box tests, the octree parser and the octree builder. The parse tests turn fixture
 * nodes into bytes and read them back through ParsedTree; the build tests give a component's parts
 * their boxes and let Build or LoadFromMemory sort the part indices into octants. Both kinds then
 * run segment or sphere queries, which put the leaves they reach into a PreparedResult. Those
 * leaves are pointers into the tree, so they are read while it is still unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CollisionTestUtil.h"
#include "fixtures/CollisionFile.h"
#include "Lib/Collision/NodePool.h"
#include "Lib/Collision/Octree/BoxTests.h"
#include "Lib/Collision/Octree/Octree.h"

namespace {

using fixtures::ColOctreeNode;

TEST(BoxTests, SegmentSphereAndBoxCases) {
  const CBox box{V(0, 0, 0), V(10, 10, 10)};
  struct Case {
    const char* name;
    Vector4 s, e;
    bool segment;
    bool sphere;  // radius 1
  } cases[] = {
      {"inside", V(1, 1, 1), V(2, 2, 2), true, true},
      {"crossing", V(-5, 5, 5), V(15, 5, 5), true, true},
      {"both below x", V(-3, 5, 5), V(-2, 5, 5), false, false},
      {"both just below x, within the radius", V(-0.5f, 5, 5), V(-0.9f, 5, 5), false, true},
      {"both above y", V(5, 11.5f, 5), V(5, 12, 5), false, false},
      {"both above z within the radius", V(5, 5, 10.5f), V(5, 5, 10.9f), false, true},
      // Only the per-axis test: a diagonal segment passing a corner is still accepted.
      {"diagonal past a corner", V(-5, 12, 5), V(12, -5, 5), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Box_IntersectsSegment(box, CSegment{c.s, c.e}), c.segment);
    Vector4 s = c.s, e = c.e, centre{};
    float r = 1;
    // The sphere's centre stays at the origin, a corner of the box, yet the far cases still expect
    // false: only its radius and the segment decide.
    EXPECT_EQ(Box_IntersectsSweptSphere(box, CSphere{&centre, &r}, CSegmentPtrs{&s, &e}), c.sphere);
    EXPECT_EQ(Box_IntersectsSegmentPtrs(box, CSegmentPtrs{&s, &e}), c.segment);
  }
  EXPECT_TRUE(Box_Contains(box, V(10, 0, 5)));
  EXPECT_FALSE(Box_Contains(box, V(10.001f, 0, 5)));
  EXPECT_TRUE(Box_IntersectsBox(box, CBox{V(10, 10, 10), V(12, 12, 12)}));  // touching corners
  EXPECT_FALSE(Box_IntersectsBox(box, CBox{V(10.5f, 0, 0), V(12, 1, 1)}));

  Matrix4 m;
  MatUnit(m);
  MatRotY(m, m, 1.5707964f);  // x -> -z
  m.m[3][0] = 100;
  CBox moved;
  // z 3..6 turns into x 3..6 and gains the 100, and x 1..2 turns into z -1..-2. The old minimum
  // becomes a maximum there, so the result has to be sorted again into minimum and maximum.
  Box_Transform(moved, CBox{V(1, 2, 3), V(2, 4, 6)}, m);
  EXPECT_NEAR(moved.m_min.x, 103, 1e-4f);
  EXPECT_NEAR(moved.m_max.x, 106, 1e-4f);
  EXPECT_NEAR(moved.m_min.z, -2, 1e-4f);
  EXPECT_NEAR(moved.m_max.z, -1, 1e-4f);
  EXPECT_NEAR(moved.m_min.y, 2, 1e-4f);
}

// Parses blocks written by the fixture builder from an aligned copy.
struct ParsedTree {
  // Declared before the tree so that it is destroyed after it: the tree's lists point into this
  // buffer.
  AlignedImage image;
  COctree tree;
  bool ok;
  // The first limit is the number of triangle indices, the second the number of parts. The default
  // ~0ull lets 16-bit entries through unchecked, for tests that are about structure alone.
  explicit ParsedTree(const std::vector<std::uint8_t>& bytes, COctreeLimits limits = {~0ull, ~0ull})
      : image(bytes) {
    CImageCursor cursor(image.Data(), image.Size());
    ok = tree.Parse(cursor, limits);
    end = cursor.Pos();
  }
  std::size_t end = 0;
};

// A slot is the position of a triangle's first index, so {0, 3} means the first two triangles.
ColOctreeNode Node(fixtures::ColBox box, std::vector<std::uint16_t> slots = {}) {
  ColOctreeNode n;
  n.box = box;
  n.slots = std::move(slots);
  return n;
}

TEST(OctreeParse, ChildrenFillSlotsAndLeavesAreCollected) {
  ColOctreeNode root = Node({{0, 0, 0}, {10, 10, 10}});
  root.slotCount = 5;  // an inner node's count without its list flag means nothing
  root.slotFlag = 0;
  root.children.push_back(Node({{0, 0, 0}, {5, 10, 10}}, {0, 3}));
  root.children.push_back(Node({{5, 0, 0}, {10, 10, 10}}, {6}));
  std::vector<fixtures::ColNodeLayout> layout;
  const auto bytes = fixtures::BuildOctreeBlocks(root, 0, &layout);
  ParsedTree p(bytes);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.end, bytes.size());
  EXPECT_EQ(p.tree.m_slotCount, 0);
  EXPECT_EQ(p.tree.m_loaded, 1);
  ASSERT_NE(p.tree.m_children[0], nullptr);
  ASSERT_NE(p.tree.m_children[1], nullptr);
  // Children go into the slots from the front, in file order; unused slots stay null.
  EXPECT_EQ(p.tree.m_children[2], nullptr);
  EXPECT_EQ(p.tree.m_children[1]->m_slotCount, 1);
  EXPECT_EQ(p.tree.m_children[1]->m_slots[0], 6);
  EXPECT_EQ(p.tree.m_children[0]->m_notOwned, 1);
  // Lists are used in place.
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(p.tree.m_children[0]->m_slots),
            p.image.Data() + layout[1].slotsAt);

  PreparedResult r;
  p.tree.CollectLeavesSegment(CSegment{V(7, -1, 5), V(7, 11, 5)}, r);
  ASSERT_EQ(r.m_leafCount, 1);
  EXPECT_EQ(r.m_leaves[0], p.tree.m_children[1]);
  // Crosses x = 5 and so reaches both children. The count is 2 and not 3 although r is reused: a
  // query starts its list afresh.
  p.tree.CollectLeavesSegment(CSegment{V(2, 5, 5), V(8, 5, 5)}, r);
  EXPECT_EQ(r.m_leafCount, 2);
  p.tree.CollectLeavesSegment(CSegment{V(20, 5, 5), V(30, 5, 5)}, r);
  EXPECT_EQ(r.m_leafCount, 0);

  // The sphere query grows the segment's box by the radius.
  Vector4 s = V(10.5f, 5, 5), e = V(11, 5, 5), centre{};
  // The segment starts 0.5 outside the second child, which ends at x = 10. Radius 0.6 reaches back
  // to 9.9 and finds it; radius 0.4 only gets to 10.1 and finds nothing.
  float radius = 0.6f;
  p.tree.CollectLeaves(CSphere{&centre, &radius}, CSegmentPtrs{&s, &e}, r);
  ASSERT_EQ(r.m_leafCount, 1);
  EXPECT_EQ(r.m_leaves[0], p.tree.m_children[1]);
  radius = 0.4f;
  p.tree.CollectLeaves(CSphere{&centre, &radius}, CSegmentPtrs{&s, &e}, r);
  EXPECT_EQ(r.m_leafCount, 0);

  p.tree.Reset();
  EXPECT_EQ(p.tree.m_children[0], nullptr);
  EXPECT_EQ(p.tree.m_loaded, 0);
}

TEST(OctreeParse, RootWithoutChildrenIsOneLeafWithItsSlots) {
  ColOctreeNode root = Node({{0, 0, 0}, {1, 1, 1}}, {0, 3, 6});
  root.indices = {1};
  ParsedTree p(fixtures::BuildOctreeBlocks(root, 4));  // starts off a 16-byte boundary
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.tree.IsLeaf());
  EXPECT_EQ(p.tree.m_slotCount, 3);
  EXPECT_EQ(p.tree.m_indexCount, 1);
  EXPECT_EQ(p.tree.m_reserved, 12u);
  PreparedResult r;
  p.tree.CollectLeavesSegment(CSegment{V(0.5f, -1, 0.5f), V(0.5f, 2, 0.5f)}, r);
  ASSERT_EQ(r.m_leafCount, 1);
  EXPECT_EQ(r.m_leaves[0], static_cast<const COctreeNode*>(&p.tree));
}

TEST(OctreeParse, EntriesAreCheckedAgainstWhatTheyName) {
  ColOctreeNode root = Node({{0, 0, 0}, {1, 1, 1}}, {0, 3});
  // Slot 3 needs indices 3..5: six indices are enough, five are not.
  EXPECT_TRUE(ParsedTree(fixtures::BuildOctreeBlocks(root), {6, ~0ull}).ok);
  EXPECT_FALSE(ParsedTree(fixtures::BuildOctreeBlocks(root), {5, ~0ull}).ok);
  // An index entry has to be below the second limit: 2 passes with 3 parts and fails with 2. The
  // first limit is open here, so the slots cannot be the cause.
  root.indices = {0, 2};
  EXPECT_TRUE(ParsedTree(fixtures::BuildOctreeBlocks(root), {~0ull, 3}).ok);
  EXPECT_FALSE(ParsedTree(fixtures::BuildOctreeBlocks(root), {~0ull, 2}).ok);
}

// A component whose parts have the given local boxes (static parts).
struct BoxComponent {
  CCollisionComponent component;
  explicit BoxComponent(const std::vector<CBox>& boxes) {
    component.LoadGeometry(static_cast<int>(boxes.size()));
    for (std::size_t i = 0; i < boxes.size(); ++i) component.m_parts[i].m_local = boxes[i];
  }
};

// Part indices from the collected leaves, sorted and without repeats, since a part that reaches
// into several octants is listed in more than one leaf.
std::vector<int> LeafIndices(const CCollisionResult& r) {
  std::vector<int> out;
  for (int l = 0; l < r.m_leafCount; ++l)
    for (int k = 0; k < r.m_leaves[l]->m_indexCount; ++k) out.push_back(r.m_leaves[l]->m_indices[k]);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(OctreeBuild, SinglePartRootIsALeaf) {
  BoxComponent c({CBox{V(0, 0, 0), V(2, 4, 2)}});
  COctree tree;
  tree.Build(&c.component);
  EXPECT_TRUE(tree.IsLeaf());
  ASSERT_EQ(tree.m_indexCount, 1);
  EXPECT_EQ(tree.m_indices[0], 0);
  // A cube around the box, 0.1 larger than its largest half size.
  EXPECT_FLOAT_EQ(tree.m_min.x, 1 - 2.1f);
  // The half size comes from y, the longest side: 4 / 2 + 0.1 = 2.1. It applies on the other axes
  // too, around the centre (1, 2, 1).
  EXPECT_FLOAT_EQ(tree.m_max.y, 2 + 2.1f);
}

TEST(OctreeBuild, SplitsIntoOctantsAndAnswersBoxes) {
  BoxComponent c({CBox{V(0, 0, 0), V(1, 1, 1)}, CBox{V(9, 9, 9), V(10, 10, 10)}});
  COctree tree;
  tree.Build(&c.component);
  // Part 0 lies in the low-x, low-y, low-z octant (slot 2), part 1 in the high one (slot 5).
  for (int i = 0; i < 8; ++i) {
    if (i == 2 || i == 5) continue;
    EXPECT_EQ(tree.m_children[i], nullptr) << i;
  }
  ASSERT_NE(tree.m_children[2], nullptr);
  ASSERT_NE(tree.m_children[5], nullptr);
  EXPECT_EQ(tree.m_children[2]->m_indexCount, 1);
  EXPECT_EQ(tree.m_children[2]->m_indices[0], 0);
  EXPECT_EQ(tree.m_children[5]->m_indices[0], 1);
  EXPECT_EQ(tree.m_children[2]->m_depth, 1);
  EXPECT_EQ(tree.m_deepest, 1);
  // Octant boxes: quarter offsets, minima lowered and maxima raised by 0.0001.
  const float size = tree.m_max.x - tree.m_min.x, quarter = size / 4;
  const float centre = (tree.m_min.x + tree.m_max.x) * 0.5f;
  EXPECT_FLOAT_EQ(tree.m_min.x, 5 - (5 + 0.1f));
  // Compared exactly, so the expression takes the two quarter steps one after the other; centre -
  // size / 2 may round differently. In numbers: 5 - 2.55 - 2.55 - 0.0001 = -0.1001, and the upper
  // bound is 5.0001, so neighbouring octants overlap slightly.
  EXPECT_EQ(tree.m_children[2]->m_min.x, ((centre - quarter) - quarter) - 0.0001f);
  EXPECT_EQ(tree.m_children[2]->m_max.x, ((centre - quarter) + quarter) + 0.0001f);
  EXPECT_EQ(tree.m_children[5]->m_max.z, ((centre + quarter) + quarter) + 0.0001f);
  EXPECT_EQ(tree.m_indices, nullptr);  // an inner node gives its list away

  PreparedResult r;
  tree.CollectLeavesSegment(CSegment{V(0.5f, -5, 0.5f), V(0.5f, 5, 0.5f)}, r);
  EXPECT_EQ(LeafIndices(r), std::vector<int>{0});
  tree.CollectLeavesSegment(CSegment{V(-1, -1, -1), V(11, 11, 11)}, r);
  EXPECT_EQ(LeafIndices(r), (std::vector<int>{0, 1}));
}

TEST(OctreeBuild, OctantMinimumOfExactlyZeroIsKept) {
  // The root centred on 0 with half size 1 + 0.1: the high octants start at exactly 0.
  BoxComponent c({CBox{V(-1, -1, -1), V(-0.5f, -0.5f, -0.5f)}, CBox{V(0.5f, 0.5f, 0.5f), V(1, 1, 1)}});
  COctree tree;
  tree.Build(&c.component);
  ASSERT_NE(tree.m_children[5], nullptr);
  // With centre 0 and half size 1.1 the bound is (0 + 0.55) - 0.55 = 0. It is expected without the
  // 0.0001 that widens the octants in the test above.
  EXPECT_EQ(tree.m_children[5]->m_min.x, 0.0f);
  EXPECT_EQ(tree.m_children[5]->m_min.y, 0.0f);
  EXPECT_EQ(tree.m_children[2]->m_max.x, 0.0f);
}

TEST(OctreeBuild, CoincidentPartsSplitWhileTheVolumeRuleAllows) {
  // Two identical parts: always together, so splitting goes on until a child is smaller than them.
  BoxComponent c(
      {CBox{V(0, 0, 0), V(1, 1, 1)}, CBox{V(0, 0, 0), V(1, 1, 1)}, CBox{V(30, 30, 30), V(31, 31, 31)}});
  COctree tree;
  tree.Build(&c.component);
  // The far third part makes the root 31.2 wide, so the pair goes through several halvings (15.6,
  // 7.8, 3.9 and on) before a child is smaller than a part. The volume rule, not the depth limit,
  // must end them.
  EXPECT_GT(tree.m_deepest, 1);
  EXPECT_LT(tree.m_deepest, COctree::kMaxDepth);
  PreparedResult r;
  tree.CollectLeavesSegment(CSegment{V(0.5f, -1, 0.5f), V(0.5f, 2, 0.5f)}, r);
  EXPECT_EQ(LeafIndices(r), (std::vector<int>{0, 1}));

  // Flat coincident parts never become larger than a child: the split only ends where the node
  // pool runs out, as it does for every tree built at run time.
  BoxComponent flat({CBox{V(0, 0, 0), V(1, 0, 1)}, CBox{V(0, 0, 0), V(1, 0, 1)}});
  flat.component.LoadFromMemory(8192);
  EXPECT_LE(flat.component.m_octree.m_deepest, COctree::kMaxDepth + 1);
  // However early the splitting was cut off, the leaves reached here must still list both parts.
  flat.component.m_octree.CollectLeavesSegment(CSegment{V(0.5f, -1, 0.5f), V(0.5f, 2, 0.5f)}, r);
  EXPECT_EQ(LeafIndices(r), (std::vector<int>{0, 1}));
}

TEST(OctreeBuild, PooledTreeTakesItsNodesFromTheNodePool) {
  CCollisionComponent trees;
  trees.LoadGeometry(20);
  for (int i = 0; i < 20; ++i) {
    const float x = static_cast<float>(i * 10);
    trees.m_parts[i].m_local = CBox{V(x, 0, 0), V(x + 2, 5, 2)};
    trees.m_parts[i].m_collidable = 1;
  }
  trees.SetUserValue(2);
  trees.LoadFromMemory(1 << 20);
  EXPECT_EQ(trees.m_instanceMode, 1);
  EXPECT_EQ(trees.m_pooled, 1);
  EXPECT_EQ(trees.m_octree.m_notOwned, 1);
  EXPECT_EQ(trees.m_octree.m_loaded, 1);
  // The pool is global state and must be taken down again once the load is over.
  EXPECT_FALSE(NodePool_IsSet());
  EXPECT_FALSE(trees.m_octree.IsLeaf());
  PreparedResult r;
  trees.m_octree.CollectLeavesSegment(CSegment{V(41, 10, 1), V(41, -10, 1)}, r);
  const auto found = LeafIndices(r);
  // x = 41 lies in part 4, which covers 40..42. Neighbours may share its leaf, but with at most 3
  // of the 20 parts found the tree must really have divided them.
  EXPECT_NE(std::find(found.begin(), found.end(), 4), found.end());
  EXPECT_LE(found.size(), 3u);
  trees.Update();
  EXPECT_TRUE(trees.m_octree.IsLeaf());
}

TEST(OctreeBuild, TooSmallPoolLeavesSlotsEmpty) {
  CCollisionComponent trees;
  trees.LoadGeometry(2);
  trees.m_parts[0].m_local = CBox{V(0, 0, 0), V(1, 1, 1)};
  trees.m_parts[1].m_local = CBox{V(9, 9, 9), V(10, 10, 10)};
  // The same two boxes split into two octants in the plain build above. Here there is no memory
  // for child nodes, so the root has to stay a leaf.
  trees.LoadFromMemory(8);  // room for the root's list only
  EXPECT_TRUE(trees.m_octree.IsLeaf());
}

}  // namespace
