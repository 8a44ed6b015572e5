#pragma once
// How far a point of a drawn cell lies below the grid: bunkers are sunk, pond beds and the water
// surface lowered, by the level mark of the point and the kinds on both sides of the cell's edge.
#include <cstdint>

#include "HoleEdit/SurfaceKind.h"

// Sink in metres of a point of level mark y (0 upper, else lower); water picks the water surface.
inline float LevelOffset(std::int32_t a, std::int32_t b, float y, bool water) {
  const bool upper = y == 0.0f;
  if (a == SURFACE_BANKER) return upper ? 0.0f : 0.4f;
  if (b == SURFACE_BANKER) return upper ? 0.4f : 0.0f;
  if (a == SURFACE_BAREPOND) return upper ? 0.0f : (water ? 0.8f : 3.0f);
  if (b == SURFACE_BAREPOND) return upper ? 3.0f : (water ? 0.8f : 0.0f);
  return 0.0f;
}

// Height of (x, z) in a cell from the heights of its corners (metres).
inline float CellHeight(float x, float z, float h00, float h10, float h01, float h11) {
  return ((4.0f - x) * (4.0f - z) * h00 + x * (4.0f - z) * h10 + (4.0f - x) * z * h01 + x * z * h11) / 16.0f;
}
