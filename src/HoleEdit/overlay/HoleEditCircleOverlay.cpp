// The brush circle.
#include "HoleEdit/overlay/HoleEditCircleOverlay.h"

#include <cmath>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/overlay/HoleEditLineNodes.h"
#include "HoleEdit/overlay/HoleEditOverlayGeom.h"
#include "Lib/Scene/VertexArrayNode.h"

// Draws the brush as a closed line around a grid point. Set keeps only a pointer to the grid,
// which must stay valid while Draw reads heights from it. Draw rebuilds the points each time,
// alternating between two line nodes that the destructor deletes.
HoleEditCircleOverlay::~HoleEditCircleOverlay() {
  for (CVertexArrayNode*& line : m_pLine) HoleEditLineNodes::Delete(line);
}

void HoleEditCircleOverlay::Set(const WorkCell* grid, const Vector4& centre, std::int32_t radius) {
  m_pGrid = grid;
  m_vPos = centre;
  m_nRadius = radius;
}

void HoleEditCircleOverlay::Draw() {
  if (!m_pGrid || m_nRadius < 1) return;
  const std::int32_t c = PointColumn(m_vPos.x), r = PointRow(m_vPos.z);
  if (!IsGridCell(c, r)) return;
  // Column 31, row 80 is the origin and cells are 4 apart, so column 33 gives x = 8.
  const float cx = 4.0f * static_cast<float>(c - 31), cz = 4.0f * static_cast<float>(r - 80);
  const float h = HoleEditLineNodes::PointHeight(m_pGrid, c, r);
  const std::int32_t n = HoleEditOverlayGeom::CircleSegments(m_nRadius);
  const float radius = static_cast<float>(m_nRadius) * 4.0f;
  CVertexArrayNode*& line = m_pLine[m_nBank];
  // Must precede any use of line, which starts null.
  HoleEditLineNodes::Fit(line, static_cast<std::uint32_t>(n), true);
  Matrix4 unit;
  MatUnit(unit);
  line->SetMatrix(unit);
  line->SetColorAll(255, 255, 255, 128);
  for (std::int32_t k = 0; k < n; ++k) {
    const float a = 6.2831855f * static_cast<float>(k) / static_cast<float>(n);
    const float p[4] = {cx + radius * std::cos(a), h, cz + radius * std::sin(a), 1.0f};
    line->SetXYZ(static_cast<std::uint32_t>(k), p);
  }
  // Point n repeats point 0 from exact values, so rounding leaves no gap.
  const float closing[4] = {cx + radius, h, cz, 1.0f};
  line->SetXYZ(static_cast<std::uint32_t>(n), closing);
  line->Draw();
  m_nBank = 1 - m_nBank;
}
