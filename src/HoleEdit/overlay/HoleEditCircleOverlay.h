#pragma once
// The brush of the raise-and-lower tool: a flat circle round the grid point nearest a position, at
// that point's height.
#include <cstdint>

#include "HoleEdit/WorkCell.h"
#include "Lib/Scene/SceneNode.h"
#include "qmk/console/VuMath.h"

class CVertexArrayNode;

class HoleEditCircleOverlay : public CSceneNode {
 public:
  HoleEditCircleOverlay() = default;
  ~HoleEditCircleOverlay() override;
  HoleEditCircleOverlay(const HoleEditCircleOverlay&) = delete;
  HoleEditCircleOverlay& operator=(const HoleEditCircleOverlay&) = delete;

  // radius: grid steps of 4 m.
  void Set(const WorkCell* grid, const Vector4& centre, std::int32_t radius);
  void Draw() override;

  const WorkCell* m_pGrid = nullptr;
  Vector4 m_vPos{0, 0, 0, 1};
  std::int32_t m_nRadius = 0;

 private:
  // Two banks, so a draw never rewrites what the previous draw sent.
  CVertexArrayNode* m_pLine[2] = {};
  std::int32_t m_nBank = 0;
};
