/*
 * Reads an octree from an image or builds one over a component's parts, then gathers the leaves
 * near a segment. Parsing validates list entries against the given limits and keeps child records
 * in m_parsedChildren; building starts from one list of all parts and splits it recursively into
 * octants. Nodes come from the heap or from the shared node pool, and m_notOwned tells the freeing
 * code to leave a node and its lists alone. Both ways of filling the tree reset it first. The
 * collectors descend only into boxes that pass the test and add leaves to the result's array.
 */
#include "Lib/Collision/Octree/Octree.h"

#include <algorithm>
#include <new>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Collision/CollisionFileFormat.h"
#include "Lib/Collision/NodePool.h"
#include "Lib/Collision/Octree/BoxTests.h"
#include "Lib/Collision/Octree/NodeList.h"

namespace {

float Volume(const CBox& b) {
  return (b.m_max.x - b.m_min.x) * (b.m_max.y - b.m_min.y) * (b.m_max.z - b.m_min.z);
}

// Moves a lower bound outwards so that neighbouring octants overlap slightly and a part on the
// seam is not lost to rounding. Exactly 0 stays 0, and a positive bound that crosses 0 is lowered
// twice: 0.00005 becomes about -0.00015.
float LowerMin(float m) {
  if (m == 0.0f) return m;
  float lowered = m - 0.0001f;
  if (m > 0.0f && lowered < 0.0f) lowered -= 0.0001f;
  return lowered;
}

float RaiseMax(float m) { return m == 0.0f ? m : m + 0.0001f; }

// Box of child slot i of a node.
CBox OctantBox(const COctreeNode& node, int i) {
  Vector4 c;
  Box_GetCenter(node.Box(), c);
  const float sx = node.m_max.x - node.m_min.x;
  const float sy = node.m_max.y - node.m_min.y;
  const float sz = node.m_max.z - node.m_min.z;
  // Bit 0 of i selects the upper half in x, bit 2 in y and bit 1 in z; i = 5 is upper x, upper y,
  // lower z. A quarter of the side serves as both centre offset and half size: a side of 8 around
  // 0 gives a lower octant centred at -2, from -4 to 0 before widening.
  const float cx = (i % 2 == 0) ? c.x - sx / 4 : c.x + sx / 4;
  const float cy = (i < 4) ? c.y - sy / 4 : c.y + sy / 4;
  const float cz = (i == 2 || i == 3 || i == 6 || i == 7) ? c.z - sz / 4 : c.z + sz / 4;
  const float hx = sx / 4, hy = sy / 4, hz = sz / 4;
  CBox b;
  Vec4_SetXYZ(b.m_min, LowerMin(cx - hx), LowerMin(cy - hy), LowerMin(cz - hz));
  Vec4_SetXYZ(b.m_max, RaiseMax(cx + hx), RaiseMax(cy + hy), RaiseMax(cz + hz));
  return b;
}

void Collect(const COctreeNode& node, float r, const Vector4& lo, const Vector4& hi,
             CCollisionResult& result) {
  // Tests the node against the segment's bounding box grown by r on each side; a miss prunes the
  // whole subtree.
  if (!(node.m_min.x <= hi.x + r && node.m_max.x >= lo.x - r && node.m_min.y <= hi.y + r &&
        node.m_max.y >= lo.y - r && node.m_min.z <= hi.z + r && node.m_max.z >= lo.z - r))
    return;
  if (node.IsLeaf()) {
    // Once the array is full, further leaves are left out and the count stays at kLeafCapacity.
    if (result.m_leafCount < kLeafCapacity)
      result.m_leaves[result.m_leafCount++] = const_cast<COctreeNode*>(&node);
    return;
  }
  for (COctreeNode* child : node.m_children) {
    if (child) Collect(*child, r, lo, hi, result);
  }
}

void CollectSegment(const COctreeNode& node, const CSegment& segment, CCollisionResult& result) {
  if (!Box_IntersectsSegment(node.Box(), segment)) return;
  if (node.IsLeaf()) {
    if (result.m_leafCount < kLeafCapacity)
      result.m_leaves[result.m_leafCount++] = const_cast<COctreeNode*>(&node);
    return;
  }
  for (COctreeNode* child : node.m_children) {
    if (child) CollectSegment(*child, segment, result);
  }
}

}  // namespace

// Overwrites the pointers without freeing them, so anything owned must be released before. The
// node comes out marked as owned; image and pool nodes set m_notOwned after this call.
void COctreeNode::InitNode() {
  Vec4Pair_Init(m_min, m_max);
  std::fill(std::begin(m_children), std::end(m_children), nullptr);
  m_slotCount = 0;
  m_slots = nullptr;
  m_reserved = 12;
  m_indexCount = 0;
  m_indices = nullptr;
  m_notOwned = 0;
  m_depth = 0;
}

// Goes by the children alone, since an inner node in the pool can still carry its index list.
bool COctreeNode::IsLeaf() const {
  for (const COctreeNode* child : m_children) {
    if (child) return false;
  }
  return true;
}

COctree::COctree() : m_owner(nullptr), m_part(nullptr), m_loaded(0), m_deepest(0), m_threshold(1) {
  InitNode();
}

COctree::~COctree() { Reset(); }

void COctree::ReleaseNode(COctreeNode* node) {
  // Stops at a node that is not owned without visiting its children.
  if (node == nullptr || node->m_notOwned) return;
  for (COctreeNode* child : node->m_children) ReleaseNode(child);
  delete[] node->m_slots;
  delete[] node->m_indices;
  delete node;
}

void COctree::Reset() {
  m_deepest = 0;
  // The root is this object itself, so only its children and lists are freed, and that must happen
  // before InitNode clears the pointers.
  if (!m_notOwned) {
    for (COctreeNode* child : m_children) ReleaseNode(child);
    delete[] m_slots;
    delete[] m_indices;
  }
  // Frees the child records of a parsed tree, which ReleaseNode does not touch.
  m_parsedChildren.clear();
  InitNode();
  m_loaded = 0;
  m_threshold = 1;
}

// ---- Reading node blocks ----

bool COctree::Parse(CImageCursor& cursor, const COctreeLimits& limits) {
  // A tree read before, or built, gives its nodes back first.
  Reset();
  // A failed read may leave child records half filled. Reset does not walk them, because ParseNode
  // has marked the root as not owned by then.
  if (!ParseNode(cursor, *this, limits, 0)) {
    Reset();
    return false;
  }
  m_loaded = 1;
  return true;
}

bool COctree::ParseNode(CImageCursor& cursor, COctreeNode& node, const COctreeLimits& limits, int level) {
  if (level > kMaxDepth) return cursor.Fail("octree nested too deep");
  node.InitNode();
  node.m_notOwned = 1;
  if (!cursor.SkipAlignmentBlock("octree node past the end")) return false;
  float box[8];
  if (!cursor.Read(box, sizeof box, "octree box past the end")) return false;
  Vec4_Set(node.m_min, box[0], box[1], box[2], box[3]);
  Vec4_Set(node.m_max, box[4], box[5], box[6], box[7]);

  std::uint32_t childCount = 0;
  if (!cursor.ReadU32(childCount, "octree child count past the end")) return false;
  if (childCount > 8) return cursor.Fail("octree node with more than eight children");
  if (childCount != 0) {
    // The area must hold the child records as they are laid out in it.
    std::uint32_t area = 0;
    if (!cursor.ReadU32(area, "octree child area past the end")) return false;
    const std::size_t start = cursor.Pos();
    // The needed size is the padding up to the next multiple of 16, a full stride for each record
    // but the last, and the last record itself. From position 20 the padding is 12.
    const std::uint64_t needed = (col::RoundUp16(start) - start) +
                                 std::uint64_t{col::kOctreeChildStride} * (childCount - 1) +
                                 col::kOctreeChildRecordSize;
    if (needed > area) return cursor.Fail("octree child area smaller than its records");
    // The records are only measured, not read; the children's contents come from their own node
    // blocks, parsed further down.
    if (!cursor.Skip(area, "octree child area past the end")) return false;
  }

  std::uint32_t slotCount = 0, slotFlag = 0;
  if (!cursor.ReadU32(slotCount, "octree slot count past the end") ||
      !cursor.ReadU32(slotFlag, "octree slot count past the end"))
    return false;
  // A count whose flag is 0 has no list behind it, and the node's count stays 0.
  if (slotCount != 0 && slotFlag != 0) {
    if (!cursor.TakeU16List(slotCount, node.m_slots, "octree slot list past the end")) return false;
    for (std::uint32_t i = 0; i < slotCount; ++i) {
      // A slot is the first of three consecutive entries: with a limit of 9, slot 6 passes and
      // slot 7 fails. The 64-bit sum cannot wrap.
      if (std::uint64_t{node.m_slots[i]} + 3 > limits.slotLimit)
        return cursor.Fail("octree slot past the triangles");
    }
    node.m_slotCount = static_cast<std::int32_t>(slotCount);
  }

  std::uint32_t reserved = 0, indexCount = 0, indexFlag = 0;
  if (!cursor.ReadU32(reserved, "octree index count past the end") ||
      !cursor.ReadU32(indexCount, "octree index count past the end") ||
      !cursor.ReadU32(indexFlag, "octree index count past the end"))
    return false;
  node.m_reserved = reserved;
  if (indexCount != 0 && indexFlag != 0) {
    if (!cursor.TakeU16List(indexCount, node.m_indices, "octree index list past the end")) return false;
    for (std::uint32_t i = 0; i < indexCount; ++i) {
      if (node.m_indices[i] >= limits.indexLimit) return cursor.Fail("octree index past the parts");
    }
    node.m_indexCount = static_cast<std::int32_t>(indexCount);
  }

  if (childCount != 0) {
    std::unique_ptr<COctreeNode[]> block(new (std::nothrow) COctreeNode[childCount]);
    if (!block) return cursor.Fail("no memory for octree nodes");
    COctreeNode* children = block.get();
    // Moving the block into the vector leaves the array where it is, so child pointers stay valid
    // when the vector grows.
    m_parsedChildren.push_back(std::move(block));
    for (std::uint32_t k = 0; k < childCount; ++k) {
      node.m_children[k] = &children[k];
      // Blocks are read depth first: a child's whole subtree comes before its next sibling.
      if (!ParseNode(cursor, children[k], limits, level + 1)) return false;
    }
  }
  return true;
}

// ---- Building over a component's parts ----

bool COctree::Pooled() const { return m_owner != nullptr && m_owner->m_pooled && NodePool_IsSet(); }

COctreeNode* COctree::NewNode() {
  COctreeNode* node;
  if (Pooled()) {
    void* p = NodePool_Alloc(sizeof(COctreeNode));
    if (p == nullptr) return nullptr;
    node = new (p) COctreeNode;
    node->InitNode();
    // Pool memory must not reach delete, so the node is marked before anyone can release it.
    node->m_notOwned = 1;
  } else {
    node = new (std::nothrow) COctreeNode;
    if (node == nullptr) return nullptr;
    node->InitNode();
  }
  return node;
}

std::uint16_t* COctree::NewList(std::size_t count) {
  if (Pooled()) return static_cast<std::uint16_t*>(NodePool_Alloc(count * sizeof(std::uint16_t)));
  return new (std::nothrow) std::uint16_t[count];
}

void COctree::Build(CCollisionComponent* component) {
  // Reset puts the threshold back to 1, so the caller's setting is saved across it.
  const std::int32_t threshold = m_threshold;
  Reset();
  m_threshold = threshold;
  m_owner = component;
  if (component == nullptr) return;
  const std::int32_t count = component->m_partCount;

  CBox all;
  Vec4Pair_Init(all.m_min, all.m_max);
  for (std::int32_t i = 0; i < count; ++i) {
    // The first part seeds the bounds, and the others widen them.
    const CBox& b = component->m_parts[i].PlaceBox();
    if (i == 0) {
      Vec4_SetXYZ(all.m_min, b.m_min.x, b.m_min.y, b.m_min.z);
      Vec4_SetXYZ(all.m_max, b.m_max.x, b.m_max.y, b.m_max.z);
      continue;
    }
    all.m_min.x = std::min(all.m_min.x, b.m_min.x);
    all.m_min.y = std::min(all.m_min.y, b.m_min.y);
    all.m_min.z = std::min(all.m_min.z, b.m_min.z);
    all.m_max.x = std::max(all.m_max.x, b.m_max.x);
    all.m_max.y = std::max(all.m_max.y, b.m_max.y);
    all.m_max.z = std::max(all.m_max.z, b.m_max.z);
  }
  Vector4 c, h;
  Box_GetCenter(all, c);
  Box_GetHalfSize(all, h);
  // The root is a cube around the longest axis with a margin of 0.1. Parts spanning 10 x 4 x 2
  // have half sizes 5, 2 and 1, which gives 5.1 on every axis.
  const float half = std::max(h.x, std::max(h.y, h.z)) + 0.1f;
  Vec4_SetXYZ(m_min, c.x - half, c.y - half, c.z - half);
  Vec4_SetXYZ(m_max, c.x + half, c.y + half, c.z + half);

  if (Pooled()) {
    // Keeps Reset from calling delete[] on a root list that lies in the pool.
    m_notOwned = 1;
    m_loaded = 1;
  }
  // Part indices are 16-bit.
  if (count <= 0 || count > 65536) return;
  m_indices = NewList(static_cast<std::size_t>(count));
  if (m_indices == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) m_indices[i] = static_cast<std::uint16_t>(i);
  m_indexCount = count;
  Split(*this);
}

void COctree::Split(COctreeNode& node) {
  // m_level is shared by the whole recursion: the root runs at level 1, and Leave takes the step
  // back on whichever return is used.
  if (&node == this) m_level = 0;
  ++m_level;
  m_deepest = std::max(m_deepest, m_level);
  struct Leave {
    std::int32_t& level;
    ~Leave() { --level; }
  } leave{m_level};

  if (node.m_indexCount <= m_threshold) return;
  // Coincident parts with boxes of no volume would split for ever; such a node stays a leaf.
  if (m_level > kMaxDepth) return;
  const CCollisionPart* parts = m_owner->m_parts;

  for (int i = 0; i < 8; ++i) {
    COctreeNode* child = NewNode();
    if (child == nullptr) continue;
    child->m_depth = m_level;
    const CBox box = OctantBox(node, i);
    child->m_min = box.m_min;
    child->m_max = box.m_max;
    CNodeList list;
    // Sized for the case where every part of the node falls into this octant. This scratch block
    // is on the heap, not in the node pool, and goes at the end of the pass.
    list.SetPool(static_cast<std::size_t>(node.m_indexCount), sizeof(std::uint16_t));
    for (std::int32_t k = 0; k < node.m_indexCount; ++k) {
      const std::uint16_t index = node.m_indices[k];
      // A part that overlaps several octants is listed in each, so one part can turn up in more
      // than one leaf.
      if (Box_IntersectsBox(parts[index].PlaceBox(), box)) list.Add(&index, sizeof index);
    }
    if (list.Count() != 0) {
      child->m_indices = NewList(list.Count());
      if (child->m_indices != nullptr) {
        std::int32_t n = 0;
        for (CNodeList::Node* it = list.First(); it != nullptr; it = it->m_next) {
          child->m_indices[n++] = *static_cast<const std::uint16_t*>(it->m_data);
        }
        child->m_indexCount = n;
      }
    }
    node.m_children[i] = child;
  }

  // The children have their own copies by now, so an owned list can go. A pool node keeps its list
  // and count, as the pool takes nothing back singly.
  if (!node.m_notOwned) {
    delete[] node.m_indices;
    node.m_indices = nullptr;
    node.m_indexCount = 0;
  }
  // Empty octants are unlinked; if none remain, the node counts as a leaf again.
  for (COctreeNode*& child : node.m_children) {
    if (child != nullptr && child->m_indexCount == 0) {
      ReleaseNode(child);
      child = nullptr;
    }
  }

  // Stop when the children together hold one and the same part.
  bool one = true;
  bool first = true;
  std::uint16_t value = 0;
  for (COctreeNode* child : node.m_children) {
    if (child == nullptr) continue;
    for (std::int32_t k = 0; k < child->m_indexCount; ++k) {
      if (first) {
        value = child->m_indices[k];
        first = false;
      } else if (child->m_indices[k] != value) {
        one = false;
      }
    }
  }
  // Children holding {4} and {4} end the split here, since going deeper could not separate
  // anything; {4} and {4, 7} go on.
  if (one) return;

  for (COctreeNode* child : node.m_children) {
    if (child == nullptr) continue;
    const float volume = Volume(child->Box());
    bool bigPart = false;
    for (std::int32_t k = 0; k < child->m_indexCount && !bigPart; ++k) {
      // A part whose m_local box has more volume than the octant cannot fit inside it, so further
      // splitting would mostly copy it into more children.
      bigPart = Volume(parts[child->m_indices[k]].m_local) > volume;
    }
    // A child with a single part stays a leaf whatever the threshold is.
    if (!bigPart && child->m_indexCount > 1) Split(*child);
  }
}

// ---- Leaf collection ----

void COctree::CollectLeaves(const CSphere& sphere, const CSegmentPtrs& segment,
                            CCollisionResult& result) const {
  // The count is cleared even when there is no array to fill, so leaves of an earlier query do not
  // linger.
  result.m_leafCount = 0;
  if (result.m_leaves == nullptr) return;
  const Vector4& s = *segment.m_start;
  const Vector4& e = *segment.m_end;
  Vector4 lo, hi;
  // Sorts the ends per axis, because Collect needs lo <= hi whichever way the segment runs.
  Vec4_SetXYZ(lo, std::min(s.x, e.x), std::min(s.y, e.y), std::min(s.z, e.z));
  Vec4_SetXYZ(hi, std::max(s.x, e.x), std::max(s.y, e.y), std::max(s.z, e.z));
  Collect(*this, *sphere.m_radius, lo, hi, result);
}

void COctree::CollectLeavesSegment(const CSegment& segment, CCollisionResult& result) const {
  result.m_leafCount = 0;
  if (result.m_leaves == nullptr) return;
  // Takes no radius: nodes are tested against the bare segment.
  CollectSegment(*this, segment, result);
}
