#pragma once
// The free primitive item: a primitive node its owner fills, drawn in part (the first draw-count
// primitives) inside the item state's scissor and blend mode.
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "Menu/Main/MenuItemState.h"

class CMenuPoly : public CPrimitiveNode, public CMenuItemState {
 public:
  void Draw() override;

  std::int32_t m_nDrawCount = -1;  // -1 draws every primitive
};
