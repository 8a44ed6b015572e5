#pragma once
// A small cross over the grid point nearest a position: one grid step each way across and along,
// every point at the height of the ground under it.
#include <cstdint>

#include "HoleEdit/WorkCell.h"
#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

class CVertexArrayNode;

class HoleEditCrossOverlay : public CSceneNode {
 public:
  HoleEditCrossOverlay();
  ~HoleEditCrossOverlay() override;
  HoleEditCrossOverlay(const HoleEditCrossOverlay&) = delete;
  HoleEditCrossOverlay& operator=(const HoleEditCrossOverlay&) = delete;

  void Set(const WorkCell* grid, const Vector4& point);
  void Draw() override;

  const WorkCell* m_pGrid = nullptr;
  Vector4 m_vPos{0, 0, 0, 1};

 private:
  // Two banks of the two strips, so a draw never rewrites what the previous draw sent.
  CVertexArrayNode* m_pLines[2] = {};
  std::int32_t m_nBank = 0;
};
