#pragma once
// A course model node for the course-data tests: a flat ground part (two triangles and a height map
// at height y over [x0, x1] x [z0, z1]) as its collision, and the model box set by hand.
#include <cstring>
#include <memory>
#include <vector>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "fixtures/CollisionFile.h"

namespace coursetest {

struct GroundSpec {
  float x0 = -1, z0 = -1, x1 = 101, z1 = 61;
  float y = 2;
  std::uint32_t attribute = 1;
};

inline std::vector<std::uint8_t> GroundImage(const GroundSpec& g) {
  fixtures::ColFile file;
  fixtures::ColPart ground;
  ground.name = "Ground";
  ground.vertices = {{g.x0, g.y, g.z0}, {g.x0, g.y, g.z1}, {g.x1, g.y, g.z0}, {g.x1, g.y, g.z1}};
  ground.indices = {0, 1, 2, 2, 1, 3};
  ground.triAttrs = {0, 0};
  ground.localBox = fixtures::ColBox{{g.x0, g.y - 1, g.z0}, {g.x1, g.y + 1, g.z1}};
  fixtures::ColHeightMap map;
  map.box = {{g.x0, g.y, g.z0}, {g.x1, g.y, g.z1}};
  map.cellSize = 1;
  map.width = static_cast<std::uint32_t>(g.x1 - g.x0) + 1;
  map.depth = static_cast<std::uint32_t>(g.z1 - g.z0) + 1;
  map.baseHeight = g.y;
  map.grid.assign(static_cast<std::size_t>(map.width) * map.depth, 0);
  ground.heightMap = map;
  file.parts = {ground};
  fixtures::ColAttr attr;
  attr.value = g.attribute;
  file.attrs = {attr};
  return fixtures::BuildCollisionFile(file);
}

// A model node whose collision is the ground and whose box is [boxMin, boxMax].
inline std::unique_ptr<CModelNode> GroundModel(const GroundSpec& g, const Vector4& boxMin,
                                               const Vector4& boxMax) {
  if (!GetMainHeap()) InitMemory();
  auto model = std::make_unique<CModelNode>();
  const std::vector<std::uint8_t> bytes = GroundImage(g);
  std::uint8_t* image = CCollisionComponent::AllocImage(bytes.size());
  std::memcpy(image, bytes.data(), bytes.size());
  if (!model->Create(image, 1)) CCollisionComponent::FreeImage(image);
  model->m_vBounds[0] = boxMin;
  model->m_vBounds[1] = boxMax;
  return model;
}

}  // namespace coursetest
