#pragma once
// Helpers shared by the collision tests: an image copied into an exactly sized aligned buffer (so
// the sanitizer sees any read past its end) and a prepared result.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Lib/Collision/CollisionComponent.h"

class AlignedImage {
 public:
  explicit AlignedImage(const std::vector<std::uint8_t>& bytes, std::size_t size = SIZE_MAX)
      : m_size(size == SIZE_MAX ? bytes.size() : size), m_data(CCollisionComponent::AllocImage(m_size)) {
    std::memcpy(m_data, bytes.data(), m_size);
  }
  ~AlignedImage() { CCollisionComponent::FreeImage(m_data); }
  AlignedImage(const AlignedImage&) = delete;
  AlignedImage& operator=(const AlignedImage&) = delete;
  std::uint8_t* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }

 private:
  std::size_t m_size;
  std::uint8_t* m_data;
};

inline Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

struct PreparedResult : CCollisionResult {
  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  PreparedResult() {
    Init();
    m_leaves = leaves;
    m_candidates = candidates;
    m_name = "default";
    CollisionHits_Clear(*this);
  }
};

#include "fixtures/CollisionFile.h"

// The course sample of these tests: part 0 "Ground", a square 0..10 in x and z at y = 0 (two
// triangles, texture coordinates x / 10 and z / 10, attribute 1 with a 4 x 256 colour map, a height
// map with height x / 2 and an octree with one child per triangle); part 1 "Bridge", a square 2..4
// at y = 5 (attribute 0, value 7, no colour map, a height map at 5).
inline fixtures::ColFile TwoPartFile() {
  fixtures::ColFile file;
  fixtures::ColPart ground;
  ground.name = "Ground";
  ground.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {10, 0, 10}};
  ground.uvs = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  ground.indices = {0, 1, 2, 2, 1, 3};
  ground.triAttrs = {1, 1};
  ground.localBox = fixtures::ColBox{{0, -1, 0}, {10, 20, 10}};
  fixtures::ColOctreeNode root;
  root.box = *ground.localBox;
  fixtures::ColOctreeNode first, second;
  first.box = {{0, -1, 0}, {10, 20, 10}};
  first.slots = {0};
  second.box = {{0, -1, 0}, {10, 20, 10}};
  second.slots = {3};
  root.children = {first, second};
  ground.octree = root;
  fixtures::ColHeightMap groundMap;
  groundMap.box = {{0, 0, 0}, {10, 5, 10}};
  groundMap.cellSize = 1;
  groundMap.width = 11;
  groundMap.depth = 11;
  groundMap.shift = 1;  // stored x stands for x / 2
  for (int z = 0; z < 11; ++z)
    for (int x = 0; x < 11; ++x) groundMap.grid.push_back(static_cast<std::uint16_t>(x));
  ground.heightMap = groundMap;

  fixtures::ColPart bridge;
  bridge.name = "Bridge";
  bridge.vertices = {{2, 5, 2}, {2, 5, 4}, {4, 5, 2}, {4, 5, 4}};
  bridge.indices = {0, 1, 2, 2, 1, 3};
  bridge.triAttrs = {0, 0};
  bridge.localBox = fixtures::ColBox{{2, 4, 2}, {4, 6, 4}};
  fixtures::ColHeightMap bridgeMap;
  bridgeMap.box = {{2, 5, 2}, {4, 5, 4}};
  bridgeMap.cellSize = 1;
  bridgeMap.width = 3;
  bridgeMap.depth = 3;
  bridgeMap.baseHeight = 5;
  bridgeMap.grid.assign(9, 0);
  bridge.heightMap = bridgeMap;
  file.parts = {ground, bridge};

  fixtures::ColAttr plain;
  plain.value = 7;
  fixtures::ColAttr coloured;
  coloured.value = 21;
  coloured.width = 4;
  coloured.height = 256;
  coloured.texels.assign(4 * 256, 0);
  coloured.palette[1] = {255, 255, 255, 255};
  coloured.palette[2] = {200, 100, 50, 128};
  coloured.palette[3] = {0, 0, 255, 255};
  coloured.texels[76 * 4 + 1] = 1;  // under the contact (3, 0, 3): white, passed over
  coloured.texels[75 * 4 + 1] = 2;  // one row above: taken
  coloured.texels[77 * 4 + 1] = 3;
  file.attrs = {plain, coloured};
  return file;
}
