#pragma once
// The item data viewer's page turn: each of the 21 cell backings turns half a revolution about its
// upright axis from its own start frame over twice its duration, and the icon of the page being
// turned to, waiting edge-on, turns flat over the second half of its cell's turn. The page changes
// once the first cell has six frames left.
#include <cstdint>

struct MenuLayoutEntry;

class ItemDataTurn {
 public:
  static constexpr int kCells = 21;

  // Starts a turn with each cell's start frame and duration from the cell backings' layout rows.
  void Start(const MenuLayoutEntry* cells);
  // One frame; false when nothing moved (the turn is over).
  bool Step();
  // True on the one frame the first cell's remaining frames have come down to six.
  bool PageChangeDue() const { return m_bPageChangeDue; }
  // Degrees about the upright axis: a cell 0-180, an icon of the new page -90 (edge-on) to 0.
  float CellAngle(int cell) const { return m_aCell[cell].angle; }
  float IconAngle(int cell) const { return m_aCell[cell].iconAngle; }
  // Width factor of something drawn at an angle about the upright axis (edge-on is 0).
  static float Facing(float degrees);

 private:
  struct Cell {
    float start = 0.0f, frames = 1.0f;
    float angle = 0.0f, iconAngle = -90.0f;
    std::int16_t turned = 0;
  };
  Cell m_aCell[kCells];
  std::int16_t m_nFrame = 0;
  bool m_bPageChanged = false;
  bool m_bPageChangeDue = false;
};
