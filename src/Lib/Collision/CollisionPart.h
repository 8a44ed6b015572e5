#pragma once
// Run-time records of a collision component: one part (a triangle mesh with its boxes, octree and
// optional height map) and one surface attribute with its optional colour map. Records built from an
// image point into it; the in-image flags tell what must not be freed.
#include <cstdint>

#include "Lib/Collision/CollisionFileFormat.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/Collision/Octree/Octree.h"
#include "Lib/Collision/Triangle.h"
#include "Lib/Collision/VectorHelpers.h"

class CCollisionComponent;

struct CCollisionPart {
  CBox m_local;  // box in the part's own space
  CBox m_world;  // box that places a moving part in the component's octree
  std::uint32_t m_vertexCount;
  std::uint32_t m_triangleCount;
  std::uint32_t m_indexCount;  // 3 x triangle count
  float m_one;
  std::uint8_t m_hasHeightMap;
  std::uint8_t m_moving;
  std::uint8_t m_collidable;
  std::uint8_t m_inImage;
  std::uint8_t m_reserved100;
  std::uint8_t m_exclusion;
  CCollisionComponent* m_instance;  // instance parts: the component placed by m_current
  Matrix4* m_current;
  Matrix4* m_previous;
  std::uint16_t m_reserved116[2];
  void* m_runtime;  // run-time pointer field of the record (freed when the part is released)
  const char* m_name;
  Vector4* m_vertices;
  float* m_uvs;  // u, v per vertex
  std::uint16_t* m_indices;
  std::uint16_t* m_triAttrs;
  std::uint32_t m_blockSize;
  COctree m_octree;  // leaves list triangle slots
  CHeightMap m_heightMap;

  CCollisionPart();
  ~CCollisionPart();
  CCollisionPart(const CCollisionPart&) = delete;
  CCollisionPart& operator=(const CCollisionPart&) = delete;

  // Every field zero, octree and height map empty.
  void Zero();
  // The reset a file header is copied over: has-height-map 1, collidable 1, the float 1.0, the rest 0.
  void ResetRecord();
  // Frees (or, in an image, forgets) the arrays, the octree and the height map.
  void Release();

  // The box that places the part among its siblings: the world box when moving, else the local box.
  const CBox& PlaceBox() const { return m_moving ? m_world : m_local; }
  // Triangle whose first index sits at the slot.
  CTriangle Triangle(std::uint32_t slot) const {
    return CTriangle{
        {&m_vertices[m_indices[slot]], &m_vertices[m_indices[slot + 1]], &m_vertices[m_indices[slot + 2]]}};
  }
};

struct CCollisionAttr {
  std::uint32_t m_reserved0;
  std::uint32_t m_reserved4;
  std::uint32_t m_value;  // the surface code reported in results
  std::uint32_t m_width;
  std::uint32_t m_height;
  std::uint8_t m_palette[col::kPaletteEntries][4];
  std::uint8_t* m_colourMap;  // width x height bytes, row after row, or none
  std::uint8_t m_inImage;

  void Clear();
  void Release();
};
