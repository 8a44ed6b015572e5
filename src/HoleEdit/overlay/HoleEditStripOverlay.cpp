// A line strip through points of the hole.
#include "HoleEdit/overlay/HoleEditStripOverlay.h"

#include <algorithm>

#include "HoleEdit/overlay/HoleEditLineNodes.h"
#include "Lib/Scene/VertexArrayNode.h"

// Draws one coloured line strip through a list of points. Set copies the points and the colour, so
// the caller's arrays are free afterwards; Draw fits the current bank's node to the number of
// points, fills it and flips the bank.
HoleEditStripOverlay::HoleEditStripOverlay() = default;

HoleEditStripOverlay::~HoleEditStripOverlay() {
  for (CVertexArrayNode*& lines : m_pLines) HoleEditLineNodes::Delete(lines);
}

void HoleEditStripOverlay::Set(const Vector4* points, std::int32_t count, const std::uint8_t rgba[4]) {
  // Null points or a negative count leave an empty strip, and points past kMaxPoints are dropped.
  // The colour is read regardless, so rgba must hold four bytes.
  m_nCount = points ? std::clamp(count, 0, kMaxPoints) : 0;
  std::copy(points, points + m_nCount, m_vPoint);
  std::copy(rgba, rgba + 4, m_ucColor);
}

void HoleEditStripOverlay::Draw() {
  if (m_nCount < 2) return;
  const auto segments = static_cast<std::uint32_t>(m_nCount - 1);
  CVertexArrayNode*& lines = m_pLines[m_nBank];
  // Five points need four segments; the node is remade only when this bank's last length differs.
  HoleEditLineNodes::Fit(lines, segments, true);
  Matrix4 unit;
  MatUnit(unit);
  lines->SetMatrix(unit);
  lines->SetColorAll(m_ucColor[0], m_ucColor[1], m_ucColor[2], m_ucColor[3]);
  for (std::uint32_t k = 0; k <= segments; ++k) {
    const float xyzw[4] = {m_vPoint[k].x, m_vPoint[k].y, m_vPoint[k].z, 1.0f};
    lines->SetSegXYZ(0, k, xyzw);
  }
  lines->Draw();
  m_nBank = 1 - m_nBank;
}
