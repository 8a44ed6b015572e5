// The item data viewer's page turn.
#include "MainMenu/Main/ItemDataTurn.h"

#include <cmath>

#include "Menu/Main/MenuLayout.h"

// Turns the grid's cells over one frame at a time. Start copies each cell's timing and clears the
// counters, and Step then advances the angles until it returns false. A duration of zero or less
// becomes 1, which keeps Step's divisions defined.
void ItemDataTurn::Start(const MenuLayoutEntry* cells) {
  for (int c = 0; c < kCells; ++c) {
    Cell& k = m_aCell[c];
    k.start = cells[c].inStart;
    k.frames = cells[c].frames > 0.0f ? cells[c].frames : 1.0f;
    k.angle = 0.0f;
    k.iconAngle = -90.0f;
    k.turned = 0;
  }
  m_nFrame = 0;
  m_bPageChanged = false;
  m_bPageChangeDue = false;
}

bool ItemDataTurn::Step() {
  bool moved = false;
  for (Cell& k : m_aCell) {
    if (static_cast<float>(m_nFrame) < k.start || k.angle >= 180.0f) continue;
    ++k.turned;
    const float turned = static_cast<float>(k.turned);
    k.angle = turned >= 2.0f * k.frames ? 180.0f : turned * 90.0f / k.frames;
    // The icon on the cell's far side comes round once the cell has passed edge-on.
    if (turned > k.frames)
      k.iconAngle = k.angle >= 180.0f ? 0.0f : (turned - k.frames) * 90.0f / k.frames - 90.0f;
    moved = true;
  }
  ++m_nFrame;
  const Cell& first = m_aCell[0];
  // With 10 frames the first cell needs 20 steps, so this holds at its 14th; m_bPageChanged keeps
  // it from holding again.
  m_bPageChangeDue = !m_bPageChanged && 2.0f * first.frames - static_cast<float>(first.turned) <= 6.0f;
  if (m_bPageChangeDue) m_bPageChanged = true;
  return moved;
}

float ItemDataTurn::Facing(float degrees) { return std::fabs(std::cos(degrees * 3.14159265f / 180.0f)); }
