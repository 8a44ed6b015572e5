// The cross over a grid point.
#include "HoleEdit/overlay/HoleEditCrossOverlay.h"

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/overlay/HoleEditLineNodes.h"
#include "Lib/Scene/VertexArrayNode.h"

// Draws two short strips that cross at a grid point, one along x and one along z, lying on the
// terrain. Set only stores the grid pointer and the position, so the grid must outlive the draws
// that follow. Draw finds the grid point, fills the current bank's node, built once as two strips
// of three points, and then flips the bank.
HoleEditCrossOverlay::HoleEditCrossOverlay() {
  for (CVertexArrayNode*& lines : m_pLines) lines = HoleEditLineNodes::New(2, 2, true);
}

HoleEditCrossOverlay::~HoleEditCrossOverlay() {
  for (CVertexArrayNode*& lines : m_pLines) HoleEditLineNodes::Delete(lines);
}

void HoleEditCrossOverlay::Set(const WorkCell* grid, const Vector4& point) {
  m_pGrid = grid;
  m_vPos = point;
}

void HoleEditCrossOverlay::Draw() {
  if (!m_pGrid) return;
  const std::int32_t c = PointColumn(m_vPos.x), r = PointRow(m_vPos.z);
  // A point on the grid's outer ring has a neighbour missing: nothing to draw.
  if (c < 1 || c > GRID_COLUMNS - 2 || r < 1 || r > GRID_ROWS - 2) return;
  // Grid points stand 4 units apart, with column 31 and row 80 at zero: column 33, row 79 gives x0
  // = 8 and z0 = -4.
  const float x0 = 4.0f * static_cast<float>(c - 31), z0 = 4.0f * static_cast<float>(r - 80);
  const auto h = [&](std::int32_t cc, std::int32_t rr) {
    return HoleEditLineNodes::PointHeight(m_pGrid, cc, rr);
  };
  const float points[2][3][4] = {
      {{x0 - 4.0f, h(c - 1, r), z0, 1.0f}, {x0, h(c, r), z0, 1.0f}, {x0 + 4.0f, h(c + 1, r), z0, 1.0f}},
      {{x0, h(c, r - 1), z0 - 4.0f, 1.0f}, {x0, h(c, r), z0, 1.0f}, {x0, h(c, r + 1), z0 + 4.0f, 1.0f}}};
  CVertexArrayNode* lines = m_pLines[m_nBank];
  Matrix4 unit;
  MatUnit(unit);
  lines->SetMatrix(unit);
  lines->SetColorAll(255, 255, 255, 64);
  for (std::uint32_t a = 0; a < 2; ++a)
    for (std::uint32_t k = 0; k < 3; ++k) lines->SetSegXYZ(a, k, points[a][k]);
  lines->Draw();
  m_nBank = 1 - m_nBank;
}
