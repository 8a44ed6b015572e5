#pragma once
// The surface kinds of the edit grid and the kinds of the objects placed on an edited hole.
#include <cstdint>

// 4 bits of a grid point; the names are those of the terrain's chip textures.
enum SurfaceKind : std::int32_t {
  SURFACE_FAIRWAY = 0,
  SURFACE_ROUGH = 1,
  SURFACE_BANKER = 2,  // bunker
  SURFACE_GREEN = 3,
  SURFACE_CARTWAY = 4,
  SURFACE_BAREPOND = 5,    // dry pond bed, drawn with a water surface
  SURFACE_HARD_ROUGH = 6,  // its areas become out-of-bounds areas of the played hole
  SURFACE_TEEGROUND = 7,
  SURFACE_NONE = 8,   // no ground: the ring around the playable area
  SURFACE_WATER = 9,  // material of the pond water surface; never painted
};
constexpr std::int32_t SURFACE_KIND_COUNT = 10;

// Kinds 0-21 are trees (a random yaw when placed, kept away from the tee); 22-25 are markers.
constexpr std::int32_t OBJECT_KIND_COUNT = 26;
constexpr std::int32_t OBJECT_FIRST_MARKER = 22;
constexpr bool IsTreeKind(std::int32_t kind) { return kind >= 0 && kind < OBJECT_FIRST_MARKER; }
