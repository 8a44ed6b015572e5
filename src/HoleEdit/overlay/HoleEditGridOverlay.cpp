// The rectangle of cells over the terrain.
#include "HoleEdit/overlay/HoleEditGridOverlay.h"

#include "HoleEdit/overlay/HoleEditLineNodes.h"
#include "HoleEdit/overlay/HoleEditOverlayGeom.h"
#include "Lib/Scene/VertexArrayNode.h"

namespace {
// Draws a rectangle of cells as row and column lines that follow the terrain height. Set stores
// the grid and the corners; Draw turns them into grid points, thins long lines, sends the rows and
// then the columns from the current bank, and flips the bank. Row strips are made once at a fixed
// length, while a bank's column node is fitted to the rectangle at draw time.
constexpr std::uint32_t kStripSegments = 30;
}  // namespace

HoleEditGridOverlay::HoleEditGridOverlay() {
  for (auto& bank : m_Strip)
    for (CVertexArrayNode*& strip : bank) strip = HoleEditLineNodes::New(1, kStripSegments, false);
}

HoleEditGridOverlay::~HoleEditGridOverlay() {
  for (auto& bank : m_Strip)
    for (CVertexArrayNode*& strip : bank) HoleEditLineNodes::Delete(strip);
  for (CVertexArrayNode*& columns : m_pColumns) HoleEditLineNodes::Delete(columns);
}

void HoleEditGridOverlay::Set(const WorkCell* grid, const Vector4& a, const Vector4& b) {
  m_pGrid = grid;
  m_vCornerA = a;
  m_vCornerB = b;
}

void HoleEditGridOverlay::Draw() {
  using namespace HoleEditOverlayGeom;
  if (!m_pGrid) return;
  const PointRect rect = CellRect(m_vCornerA, m_vCornerB);
  if (rect.Empty()) return;
  const std::int32_t nc = rect.c1 - rect.c0, nr = rect.r1 - rect.r0;
  const float x0 = 4.0f * static_cast<float>(rect.c0 - 31), z0 = 4.0f * static_cast<float>(rect.r0 - 80);
  std::int32_t across[kMaxLinePoints], along[kMaxLinePoints];
  // At most 58 cells lie across, and the worst case, 49 cells, keeps 26 points: 0 to 48 by twos,
  // then 49. That fits the 31 points of a row strip; a wider clamp in CellRect would need this
  // worked out again.
  const std::int32_t nAcross = ThinOffsets(nc, across, kMaxLinePoints);
  const std::int32_t nAlong = ThinOffsets(nr, along, kMaxLinePoints);
  Matrix4 unit;
  MatUnit(unit);
  const std::uint8_t* c = m_ucColor;

  // Row lines, along x.
  for (std::int32_t j = 0; j <= nr; ++j) {
    // CellRect leaves at most 156 cells along z, so j ends at 156 or below, inside the 160 strips
    // of a bank.
    CVertexArrayNode* strip = m_Strip[m_nBank][j];
    strip->SetMatrix(unit);
    strip->SetColorAll(c[0], c[1], c[2], c[3]);
    for (std::int32_t k = 0; k < nAcross; ++k) {
      const std::int32_t i = across[k];
      const float p[4] = {x0 + 4.0f * static_cast<float>(i),
                          HoleEditLineNodes::PointHeight(m_pGrid, rect.c0 + i, rect.r0 + j),
                          z0 + 4.0f * static_cast<float>(j), 1.0f};
      strip->SetXYZ(static_cast<std::uint32_t>(k), p);
    }
    // The strip was built for 30 segments, so its length is set to this rectangle's: 21 points
    // give 20.
    strip->SetSegVertexCount(0, static_cast<std::uint32_t>(nAcross - 1));
    strip->Draw();
  }

  // Column lines, along z, through the bank's own node.
  CVertexArrayNode*& columns = m_pColumns[m_nBank];
  HoleEditLineNodes::Fit(columns, static_cast<std::uint32_t>(nAlong - 1), true);
  for (std::int32_t i = 0; i <= nc; ++i) {
    columns->SetMatrix(unit);
    columns->SetColorAll(c[0], c[1], c[2], c[3]);
    for (std::int32_t k = 0; k < nAlong; ++k) {
      const std::int32_t j = along[k];
      const float p[4] = {x0 + 4.0f * static_cast<float>(i),
                          HoleEditLineNodes::PointHeight(m_pGrid, rect.c0 + i, rect.r0 + j),
                          z0 + 4.0f * static_cast<float>(j), 1.0f};
      columns->SetXYZ(static_cast<std::uint32_t>(k), p);
    }
    columns->Draw();
  }
  m_nBank = 1 - m_nBank;
}
