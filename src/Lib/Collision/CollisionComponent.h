#pragma once
// The collision geometry of one model: parts (triangle meshes with boxes, octrees and optional height
// maps), surface attributes with optional colour maps, and one octree over the parts. Filled from a
// collision image used in place, or assembled from instances of other components.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Lib/Collision/CollisionPart.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Collision/ImageCursor.h"
#include "Lib/Collision/Octree/Octree.h"

class CCollisionComponent {
 public:
  Vector4 m_boxMin;
  Vector4 m_boxMax;
  std::int32_t m_partCount;
  CCollisionPart* m_parts;
  std::int32_t m_attrCount;
  CCollisionAttr* m_attrs;
  COctree m_octree;  // leaves list part indices
  std::uint8_t m_inImage;
  std::uint8_t m_pooled;
  std::uint8_t m_instanceMode;
  std::uint8_t* m_image;  // collision image owned by the component, or none
  std::uint8_t* m_pool;   // node pool owned by the component, or none

  CCollisionComponent();
  ~CCollisionComponent();
  CCollisionComponent(const CCollisionComponent&) = delete;
  CCollisionComponent& operator=(const CCollisionComponent&) = delete;

  // Reads a collision file whole and parses it; false when it cannot be read or is refused.
  bool Load(const char* path);
  // Takes over an image read into memory (allocated with AllocImage) and parses it.
  bool LoadImage(std::uint8_t* image, std::size_t size);
  // Parses an image in memory that stays the caller's; the records point into it, so it must
  // outlive the component's use. False, and the component left empty, when the image is refused.
  bool Parse(std::uint8_t* image, std::size_t size);
  bool Parse(CImageCursor& cursor);

  // A 16-byte-aligned image buffer of size bytes for LoadImage, and its release.
  static std::uint8_t* AllocImage(std::size_t size);
  static void FreeImage(std::uint8_t* image);

  void LoadGeometry(int count);
  void MakeTreePart(int index, CCollisionComponent* component, Matrix4* matrix);
  void SetUserValue(int threshold);
  void LoadFromMemory(std::uint32_t bytes);
  void Update();
  void UpdateParts();

  // Queries (true when the result's distance is below FLT_MAX afterwards).
  bool TestSegment(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result);
  bool TestRay(const CSegment& segment, CCollisionResult& result);
  bool TestSegmentSolid(const CSegment& segment, CCollisionResult& result);
  bool TestSegmentParts(const CSegment& segment, CCollisionResult& result);
  bool TestSegmentPartsEx(const CSegment& segment, CCollisionResult& result);
  bool TestSegmentAttr(const CSegment& segment, CCollisionResult& result);
  bool TestSegmentInstances(const CSegment& segment, float scale, CCollisionResult& result);
  void GetGroundHeight(Vector4& point) const;
  float GetHeightBelow(float x, float y, float z) const;
  float GetHeightAt(float x, float z) const;

  // Takes over an allocated part array (CGeometryRoot::Create).
  void AdoptParts(std::unique_ptr<CCollisionPart[]> parts, int count);

 private:
  bool ParseBody(CImageCursor& cursor);
  bool ParsePart(CImageCursor& cursor, CCollisionPart& part);
  bool TestSphereAgainst(CCollisionPart* const* parts, int count, const CSphere& sphere,
                         const CSegmentPtrs& segment, CCollisionResult& result, CCollisionPart*& hitPart,
                         std::uint32_t& hitSlot);
  bool TestRayInternal(const CSegment& segment, CCollisionResult& result, bool skipMoving);
  bool TestSegmentPartsInternal(const CSegment& segment, CCollisionResult& result, bool honourExclusion,
                                bool writeAttribute);
  void FillSurface(CCollisionResult& result, CCollisionPart& part, std::uint32_t slot) const;
  const CCollisionAttr* AttrOf(const CCollisionPart& part, std::uint32_t slot) const;

  // The part and attribute records are built here rather than inside the image's reserved areas:
  // run-time records hold 64-bit pointers.
  std::unique_ptr<CCollisionPart[]> m_partStore;
  std::unique_ptr<CCollisionAttr[]> m_attrStore;
};

// Creates count empty parts ("NotCollision") for a component.
struct CGeometryRoot {
  static void Create(CCollisionComponent& component, int count);
};
