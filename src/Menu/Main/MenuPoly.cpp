// The free primitive item.
#include "Menu/Main/MenuPoly.h"

void CMenuPoly::Draw() {
  if (!CMenuItemState::m_bVisible) return;
  if (m_nDrawCount >= 0 && static_cast<std::uint32_t>(m_nDrawCount) >= m_nPrimCount) m_nDrawCount = -1;
  BeginDraw();
  // The node's own drawing, not this slot again (DrawPartial calls the draw slot).
  SetDrawCount(m_nDrawCount < 0 ? m_nPrimCount : static_cast<std::uint32_t>(m_nDrawCount));
  CPrimitiveNode::Draw();
  SetDrawCount(m_nPrimCount);
  EndDraw();
}
