#pragma once
// The terrain overlays' line strips: vertex-array nodes in the game heap (the drawing plug-ins keep
// their fields by 32-bit address), and the height of a grid point as the lines stand on it.
#include <cstdint>

#include "HoleEdit/WorkCell.h"

class CVertexArrayNode;

namespace HoleEditLineNodes {

// A node of `arrays` line strips of `segments` segments each; antialiased lines when asked.
CVertexArrayNode* New(std::uint32_t arrays, std::uint32_t segments, bool antiAlias);
// Made anew when it does not hold one strip of exactly `segments` segments.
void Fit(CVertexArrayNode*& node, std::uint32_t segments, bool antiAlias);
void Delete(CVertexArrayNode*& node);

// Metres above zero of grid point (c, r); the caller keeps (c, r) on the grid.
inline float PointHeight(const WorkCell* grid, std::int32_t c, std::int32_t r) {
  return static_cast<float>(grid[c + GRID_COLUMNS * r].m_sHeight) * 0.02f;
}

}  // namespace HoleEditLineNodes
