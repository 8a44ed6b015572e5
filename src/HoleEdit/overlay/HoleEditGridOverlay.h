#pragma once
// A rectangle of cells of the work grid drawn as grid lines that follow the terrain: one line along
// x per grid row, one along z per grid column, long lines thinned to about 25 steps.
#include <cstdint>

#include "HoleEdit/WorkCell.h"
#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

class CVertexArrayNode;

class HoleEditGridOverlay : public CSceneNode {
 public:
  static constexpr std::int32_t kStrips = 160;

  HoleEditGridOverlay();
  ~HoleEditGridOverlay() override;
  HoleEditGridOverlay(const HoleEditGridOverlay&) = delete;
  HoleEditGridOverlay& operator=(const HoleEditGridOverlay&) = delete;

  // The grid (null draws nothing) and two opposite corners in hole coordinates, in either order.
  void Set(const WorkCell* grid, const Vector4& a, const Vector4& b);
  void Draw() override;

  // Two banks, so a draw never rewrites the strips the previous draw sent.
  CVertexArrayNode* m_Strip[2][kStrips];
  std::uint8_t m_ucColor[4] = {255, 255, 255, 64};
  Vector4 m_vCornerA{0, 0, 0, 1};
  Vector4 m_vCornerB{0, 0, 0, 1};
  std::int32_t m_nBank = 0;
  const WorkCell* m_pGrid = nullptr;

 private:
  // The column lines of each bank, made to the length of the rectangle drawn.
  CVertexArrayNode* m_pColumns[2] = {};
};
