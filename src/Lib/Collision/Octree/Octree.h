#pragma once
// The spatial index of the collision code. A component's octree lists part indices in its leaves; a
// part's octree lists triangle slots. Trees are read from collision images or built over parts.
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib/Collision/CollisionResult.h"
#include "Lib/Collision/ImageCursor.h"
#include "Lib/Collision/VectorHelpers.h"

class CCollisionComponent;
struct CCollisionPart;

struct COctreeNode {
  Vector4 m_min;
  Vector4 m_max;
  COctreeNode* m_children[8];
  std::int32_t m_slotCount;
  std::uint16_t* m_slots;    // triangle slots (part octree leaves)
  std::uint32_t m_reserved;  // 12
  std::int32_t m_indexCount;
  std::uint16_t* m_indices;  // part indices (component octree)
  std::uint8_t m_notOwned;   // children and lists live in an image or a pool
  std::int32_t m_depth;

  void InitNode();
  bool IsLeaf() const;
  CBox Box() const { return CBox{m_min, m_max}; }
};

// What the entries of a tree's lists may name: a slot s needs s + 3 <= slot limit (its three
// indices), an index i needs i < index limit.
struct COctreeLimits {
  std::uint64_t slotLimit;
  std::uint64_t indexLimit;
};

class COctree : public COctreeNode {
 public:
  CCollisionComponent* m_owner;  // whose parts a built tree indexes
  CCollisionPart* m_part;        // the part a part octree belongs to
  std::uint8_t m_loaded;
  std::int32_t m_deepest;
  std::int32_t m_threshold;  // a node splits while it holds more parts than this

  // Deepest node nesting accepted from an image or reached by a build: far below what float boxes
  // can still tell apart, and it keeps damaged data from exhausting the stack.
  static constexpr int kMaxDepth = 48;

  COctree();
  ~COctree();
  COctree(const COctree&) = delete;
  COctree& operator=(const COctree&) = delete;

  // Reads the root's node block and its children's; false (tree reset) when the block does not fit.
  bool Parse(CImageCursor& cursor, const COctreeLimits& limits);
  void Build(CCollisionComponent* component);
  void Reset();
  void CollectLeaves(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) const;
  void CollectLeavesSegment(const CSegment& segment, CCollisionResult& result) const;

 private:
  bool ParseNode(CImageCursor& cursor, COctreeNode& node, const COctreeLimits& limits, int level);
  void Split(COctreeNode& node);
  COctreeNode* NewNode();
  std::uint16_t* NewList(std::size_t count);
  bool Pooled() const;
  static void ReleaseNode(COctreeNode* node);

  std::vector<std::unique_ptr<COctreeNode[]>> m_parsedChildren;  // child records of a parsed tree
  std::int32_t m_level = 0;
};
