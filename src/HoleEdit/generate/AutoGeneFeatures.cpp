// The generator's pond, cart path and green.
#include <cmath>

#include "HoleEdit/GridCoords.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"

using namespace autogene;

namespace {

// Lays the pond, the cart path and the green over the surfaces already on the grid. Each is drawn
// as lines in its own kind; pond and green are closed outlines filled from their centre, and pond
// and path get a border of rough. m_nSide sends pond and path to opposite sides. The path follows
// the edge points left by MakeFairway, and the green, made after both, overwrites them where they
// overlap.
constexpr std::int32_t kPondSize[3] = {20, 30, 40};

}  // namespace

void HoleEditCommandAutoGene::MakePond() {
  // The lowest setting leaves out the pond one time in three, the middle one in five; the highest
  // keeps it every time.
  if (m_nPond == 0 && Rand() % 3 == 0) return;
  if (m_nPond == 1 && Rand() % 5 == 0) return;
  const HoleEditData& hole = *m_pHole;
  Vector4 Q[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  std::int32_t n = 0;
  Q[n++] = hole.m_vTee;
  for (std::int32_t t = 0; t < 2; ++t)
    if (IsSet(hole.m_vTarget[t])) Q[n++] = hole.m_vTarget[t];
  Q[n++] = hole.m_vPin;
  const std::int32_t size = kPondSize[m_nPond];
  // Full width and depth of the pond: a size of 20 gives 10 to 29, a size of 40 gives 20 to 59.
  std::int32_t a = Rand() % size + size / 2;
  std::int32_t b = Rand() % size + size / 2;
  Vector4 C;
  switch (Rand() % 3) {
    case 0:
      // Placed 40 percent along the first leg, then up to 39 farther toward the pin.
      C = Add(Q[0], Scale(Sub(Q[1], Q[0]), 0.4f));
      C.z -= static_cast<float>(Rand() % 40);
      break;
    case 1:
      C = Add(Q[1], Scale(Sub(Q[2], Q[1]), static_cast<float>(Rand() % 10) * 0.1f));
      break;
    default:
      // At this spot a large pond is halved, for example from 44 to 22.
      if (a > 30) a /= 2;
      if (b > 30) b /= 2;
      C = Q[2];
      C.z += static_cast<float>(Rand() % 40 - 10);
      break;
  }
  // Moves the centre 30 off the line of play, to the side away from the cart path.
  C.x += m_nSide == 0 ? 30.0f : -30.0f;
  Matrix4 turn;
  MatUnit(turn);
  MatRotY(turn, turn, static_cast<float>(Rand() % 90) * 0.0174532924f);
  Vector4 outline[8];
  for (std::int32_t k = 0; k < 8; ++k) {
    const float angle = static_cast<float>(k) * 0.785398185f;
    // Eight points of an ellipse, turned about the origin first and moved to C afterwards; the
    // other order would swing the pond around the hole's centre. The halves are whole numbers, so
    // a = 29 gives a half axis of 14.
    MatApply(outline[k], turn,
             V(std::cos(angle) * static_cast<float>(a / 2), std::sin(angle) * static_cast<float>(b / 2)));
    outline[k].x += C.x, outline[k].z += C.z;
    outline[k].y = 0.0f, outline[k].w = 1.0f;
  }
  for (std::int32_t k = 0; k < 8; ++k) DrawLine(outline[k], outline[(k + 1) % 8], SURFACE_BAREPOND);
  FillArea(C, SURFACE_BAREPOND);
  // Whatever touches the pond becomes rough, so no fairway meets the water directly.
  Surround(SURFACE_BAREPOND, SURFACE_ROUGH);
}

void HoleEditCommandAutoGene::MakeCartPath() {
  const HoleEditData& hole = *m_pHole;
  const float s = m_nSide == 0 ? -1.0f : 1.0f;
  // Holds two points at the tee, one for each edge point but the last, and two at the pin.
  Vector4 path[kMaxEdge + 4];
  std::int32_t n = 0;
  path[n++] = Add(hole.m_vTee, V(25.0f * s, 100.0f));
  path[n++] = Add(hole.m_vTee, V(25.0f * s, 0.0f));
  const bool left = m_nSide == 0;
  const Vector4* E = left ? m_vLeftEdge : m_vRightEdge;
  const std::int32_t c = left ? m_nLeftCount : m_nRightCount;
  const float sign = left ? 1.0f : -1.0f, firstShift = left ? -20.0f : 20.0f;
  Vector4 dir[kMaxEdge];
  for (std::int32_t i = 0; i + 1 < c; ++i) dir[i] = Normalize(Sub(E[i + 1], E[i]));
  // The distance from the fairway grows toward the pin: with four edge points the step is 5, so
  // the second point lies 25 out and the third 30.
  const float step = c > 0 ? 20.0f / static_cast<float>(c) : 0.0f;
  for (std::int32_t i = 0; i + 1 < c; ++i) {
    if (i == 0) {
      path[n] = E[0];
      path[n++].x += firstShift;
    } else {
      const float reach = sign * (20.0f + static_cast<float>(i) * step);
      path[n++] = Add(E[i], Scale(Perp(Normalize(Add(dir[i - 1], dir[i]))), reach));
    }
  }
  // Ends 40 beside the pin and then 100 past it, in place of following the last edge point.
  path[n] = Add(hole.m_vPin, V(40.0f * s, 0.0f));
  path[n + 1] = Add(path[n], V(0.0f, -100.0f));
  n += 2;
  for (std::int32_t i = 0; i + 1 < n; ++i) DrawLine(path[i], path[i + 1], SURFACE_CARTWAY);

  // A path that steps diagonally is closed, so that it never meets itself at a corner only.
  const std::int32_t gx = hole.m_sGridX, gz = hole.m_sGridZ;
  const std::int32_t wc = hole.GetPlayableColumns(), lc = hole.GetPlayableRows();
  const auto is = [this](std::int32_t col, std::int32_t row) { return KindAt(col, row) == SURFACE_CARTWAY; };
  const auto set = [this](std::int32_t col, std::int32_t row) {
    if (IsGridCell(col, row)) m_pGrid[col + GRID_COLUMNS * row].SetKind(SURFACE_CARTWAY);
  };
  // DrawLine tests the grid itself, but the passes below read it through KindAt, which does not.
  if (!m_pGrid) return;
  for (std::int32_t row = gz; row < gz + lc; ++row) {
    for (std::int32_t col = gx; col < gx + wc; ++col) {
      // Looks for a cell joined to the next row only by a corner: (10, 5) and (9, 6) get (9, 5)
      // between them.
      if (!is(col, row) || is(col - 1, row) || is(col + 1, row) || is(col, row + 1)) continue;
      if (is(col - 1, row + 1))
        set(col - 1, row);
      else if (is(col + 1, row + 1))
        set(col + 1, row);
    }
  }
  for (std::int32_t col = gx; col < gx + wc; ++col) {
    for (std::int32_t row = gz; row < gz + lc; ++row) {
      // Catches the steps the row pass skipped. In a run (9, 5), (10, 5) followed by (11, 6), the
      // cell at column 10 has a neighbour on its left, so only this pass links it, through (10,
      // 6).
      if (!is(col, row) || is(col, row - 1) || is(col, row + 1) || is(col + 1, row)) continue;
      if (is(col + 1, row - 1))
        set(col, row - 1);
      else if (is(col + 1, row + 1))
        set(col, row + 1);
    }
  }
  Surround(SURFACE_CARTWAY, SURFACE_ROUGH);
}

void HoleEditCommandAutoGene::MakeGreen() {
  const Vector4 pin = m_pHole->m_vPin;
  Vector4 outline[8];
  for (std::int32_t k = 0; k < 8; ++k) {
    const float angle = static_cast<float>(k) * 0.785398185f;
    // An octagon with its corners 10 from the pin, so the pin is a valid seed inside the closed
    // outline.
    outline[k] = Add(pin, V(10.0f * std::cos(angle), 10.0f * std::sin(angle)));
  }
  for (std::int32_t k = 0; k < 8; ++k) DrawLine(outline[k], outline[(k + 1) % 8], SURFACE_GREEN);
  FillArea(pin, SURFACE_GREEN);
}
