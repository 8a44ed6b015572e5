#pragma once
// The collision node: a scene node that owns a collision component and forwards the collision
// queries to it; without a component every query answers "nothing there".
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "Lib/Collision/CollisionResult.h"
#include "qmk/console/VuMath.h"

class CCollisionComponent;

class CCollisionNode : public CSceneNode {
 public:
  CCollisionNode();
  ~CCollisionNode() override;

  virtual float GetHeightAt(float x, float z);
  virtual float GetHeightBelow(float x, float y, float z);
  virtual void GetGroundHeight(Vector4& point);

  // Loads folder + name with its extension replaced by "col" (or ".col" appended); a file that
  // cannot be opened leaves the node without a component.
  bool Load(const char* folder, const char* name);
  // Parses a collision image in memory (its size from its own header); owned: the component frees
  // it on release. False, and no component, when the image is refused.
  bool Create(void* image, int owned);
  // Frees the component with its image and pool buffers, then queues the node.
  void Release() override;

  // Swept sphere.
  bool HitTest(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result);
  // Segment against the collidable parts, nearest face.
  bool CollectFaces(const CSegment& segment, CCollisionResult& result);
  // Segment against the parts that do not move.
  bool HitTestSolid(const CSegment& segment, CCollisionResult& result);

  // The file name Load opens.
  static void MakeFileName(char* out, std::size_t size, const char* folder, const char* name);

  CCollisionComponent* m_pCollision;

 private:
  void FreeComponent();
};
