#pragma once
// Conversions between hole coordinates (metres; x across, z along the hole, origin at the centre of
// the playable area) and the edit grid: grid point (c, r) lies at x = 4 (c - 31), z = 4 (r - 80), and
// cell (c, r) is the square between points (c, r) and (c + 1, r + 1).
#include <cstdint>

// Conversion toward zero. Values far outside the grid (and NaN) give a far index instead of an
// undefined conversion, so a damaged position only lands outside the grid.
inline std::int32_t TruncIndex(float v) {
  if (!(v > -100000.0f)) return -100000;
  if (v > 100000.0f) return 100000;
  return static_cast<std::int32_t>(v);
}

// The cell that contains (x, z): queries and rectangles.
inline std::int32_t CellColumn(float x) { return TruncIndex(x * 0.25f + 31.0f); }
inline std::int32_t CellRow(float z) { return TruncIndex(z * 0.25f + 80.0f); }
// The grid point nearest to (x, z): the raise command's centre.
inline std::int32_t PointColumn(float x) { return TruncIndex((x + 2.0f) * 0.25f + 31.0f); }
inline std::int32_t PointRow(float z) { return TruncIndex((z + 2.0f) * 0.25f + 80.0f); }

inline bool IsGridCell(std::int32_t c, std::int32_t r) { return c >= 0 && c < 62 && r >= 0 && r < 160; }
