#pragma once
// A regular grid of 16-bit heights over a rectangle of the x-z plane: ground heights without casting
// against triangles. Read from collision images or built by casting segments through a component.
#include <cstdint>

#include "Lib/Collision/ImageCursor.h"
#include "qmk/console/VuMath.h"

class CCollisionComponent;

class CHeightMap {
 public:
  static constexpr std::uint16_t kNoGround = 65535;
  static constexpr std::uint16_t kHighestValue = 65534;

  Vector4 m_min;  // x and z bound the grid, y is the lowest height
  Vector4 m_max;
  std::uint32_t m_reserved0;
  float m_cellSize;
  std::int32_t m_width;   // grid points along x
  std::int32_t m_depth;   // grid points along z
  float m_base;           // the height a stored 0 stands for
  std::uint32_t m_shift;  // stored value = (height - base) x 2^shift
  std::uint32_t m_reserved1;
  std::uint16_t* m_grid;  // point (ix, iz) is entry iz x width + ix
  std::uint8_t m_inImage;

  CHeightMap();
  ~CHeightMap();
  CHeightMap(const CHeightMap&) = delete;
  CHeightMap& operator=(const CHeightMap&) = delete;

  // Empties the record, freeing a grid that is not in an image.
  void Clear();
  // Reads a height-map block; false when it does not fit the image.
  bool Load(CImageCursor& cursor);
  // point.y = the height at (point.x, point.z), or FLT_MAX.
  void GetHeight(Vector4& point) const;
  // Stores height at the first corner of the point's cell within the tolerance (x and z).
  void SetHeight(const Vector4& point, const Vector4& tolerance, float height);
  void Build(CCollisionComponent& component, float scale, float cellSize, const Vector4& origin,
             const Vector4& size, const std::uint32_t* excluded, int excludedCount, bool fresh, bool blocker);
  void Sample(CCollisionComponent& component, float scale, const std::uint32_t* excluded, int excludedCount,
              bool writeAlways, bool blocker);

  // trunc((height - base) x 2^shift), kept within 0..65534.
  std::uint16_t Encode(float height) const;
  // v x 2^-shift + base.
  float Decode(std::uint16_t value) const;
};
