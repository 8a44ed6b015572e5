#pragma once
// The collision data of an edited hole, built in memory from its finished terrain and water model
// images in the layout of the engine's collision files: the drawn triangles of every block tagged
// with their material and filed in a tree of boxes, a height map of the ground under the course,
// and a surface attribute for every material. Two passes of one writer sequence: count, then fill.
#include <cstdint>
#include <string>
#include <vector>

#include "qmk/console/VuMath.h"

class HoleEditData;

class HoleEditCollision {
 public:
  struct Vertex {
    Vector4 m_vPos;
    float m_fU, m_fV;
    std::int32_t m_nIndex;
  };
  struct Triangle {
    std::uint16_t m_uVertex[3];
    std::uint8_t m_ucMaterial;
    std::int32_t m_nShape;  // within the part
  };
  // One shape (block) of a part: its triangles, its box and the four quadrants they are filed in.
  struct Cell {
    std::int32_t m_nTriangles = 0;
    Vector4 m_vMin, m_vMax;
    std::vector<std::uint16_t> m_Quadrant[4];  // triangle numbers of the part
  };
  struct Part {
    std::int32_t m_nShapes = 0, m_nFirstShape = 0;
    std::vector<Vertex> m_Vertices;
    std::vector<Triangle> m_Triangles;
    std::vector<Cell> m_Cells;
    Vector4 m_vMin, m_vMax;
    std::string m_Name;
    const std::uint8_t* m_pImage = nullptr;
    std::uint32_t m_uImageSize = 0;
    bool m_bHeightMap = false;
  };

  // A part's leaves name its triangles by 16-bit index slots (three per triangle): no part may hold
  // more triangles than this, so a larger terrain is filed in further parts of the same name.
  static constexpr std::int32_t kMaxPartTriangles = 65535 / 3;
  static constexpr std::int32_t kMaxParts = 16;

  HoleEditCollision();
  ~HoleEditCollision();
  HoleEditCollision(const HoleEditCollision&) = delete;
  HoleEditCollision& operator=(const HoleEditCollision&) = delete;

  // The collision image of the hole (allocated with new[] for the collision node, which frees it);
  // its size is its third word. The hole's work grid must be attached (the height map samples its
  // ground as a play build shapes it). Null when the terrain image cannot be read.
  std::uint8_t* Build(const void* terrain, std::uint32_t terrainSize, const void* water,
                      std::uint32_t waterSize, const HoleEditData& hole);

  const std::vector<Part>& Parts() const { return m_Parts; }

  // Readers of a model image; offsets from its start, 0 when absent.
  static std::uint32_t FindShapeData(const std::uint8_t* image, std::uint32_t size);
  static std::uint32_t FindHrchyData(const std::uint8_t* image, std::uint32_t size);
  static std::int32_t GetShapeCount(const std::uint8_t* image, std::uint32_t size);
  // Offset of shape n's record in the shape data, 0 when out of range.
  static std::uint32_t GetShapeEntry(const std::uint8_t* image, std::uint32_t size, std::int32_t n);
  // Strip points of shape n, -1 when it cannot be read.
  static std::int32_t ShapePoints(const std::uint8_t* image, std::uint32_t size, std::int32_t n);
  // First shape whose name (after the shapes' "shape_" prefix) begins with prefix, or -1.
  static std::int32_t FindShapeByName(const std::uint8_t* image, std::uint32_t size, const char* prefix);
  // Material number of a chip texture path: its whole name after the last '/', without extension.
  static std::int32_t MaterialOfTexture(const char* path);
  // The attribute code of a plain material, or -k for the k-th edge map.
  static std::int32_t AttributeCode(std::int32_t material);

  // Writer primitives: in the counting pass they only count.
  void PutU32(std::uint32_t word);
  void PutF32(float value);
  void PutU16(std::uint16_t half);
  void PutU8(std::uint8_t byte);
  void PutBox(const Vector4& min, const Vector4& max);
  void PutZeros(std::uint32_t count);
  // A u32 counting the zero bytes that follow it up to the next multiple of 16, then those bytes.
  void PutPadWord();
  void Align(std::uint32_t n);
  std::uint32_t Position() const { return m_uPos; }

 private:
  bool CollectParts(const std::uint8_t* terrain, std::uint32_t terrainSize, const std::uint8_t* water,
                    std::uint32_t waterSize);
  bool AddParts(const char* name, const std::uint8_t* image, std::uint32_t size, std::int32_t first,
                std::int32_t count);
  bool CollectPart(Part& part);
  std::int32_t CountTriangles(const Part& part) const;
  bool CollectTriangles(Part& part);
  bool SortIntoCells(Part& part);

  void WriteAll();
  void WriteHeader();
  void WritePart(const Part& part);
  void WritePartTree(const Part& part);
  void WriteHeightMap();
  void WriteAttributeTable();
  void MakeEdgeAttributeMap(std::int32_t row);
  void WriteRootTree();
  void PatchU32(std::uint32_t at, std::uint32_t word);

  std::vector<Part> m_Parts;
  Vector4 m_vMin, m_vMax;
  // The ground the height map samples, and its box.
  const HoleEditData* m_pHole = nullptr;
  Vector4 m_vMapMin, m_vMapMax;

  std::uint8_t* m_pImage = nullptr;  // null in the counting pass
  std::uint32_t m_uPos = 0;
};
