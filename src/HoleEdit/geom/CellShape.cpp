// The drawn shape of one cell: which layers of its pattern are drawn and where their points lie.
#include "HoleEdit/geom/CellShape.h"

#include <cfloat>
#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/geom/CellLevels.h"
#include "HoleEdit/geom/TileTables.h"

// Zigzags between both ends of the range 80..103 so that the strip fills the disc. The repeated 94
// makes one triangle without area and brings the 24 points to 25 entries.
const std::int32_t kCupCapRim[CUP_CAP_POINTS] = {80, 103, 81, 102, 82, 101, 83, 100, 84, 99, 85, 98, 86,
                                                 97, 87,  96, 88,  95, 89,  94, 90,  94, 91, 93, 92};

// Reads the next column and row too, so callers must keep n off the last of either. Column 31, row
// 80 lies at the origin, and a stored height of 50 is 1 metre.
CellCorners GetCellCorners(const WorkCell* grid, std::int32_t n) {
  return {4.0f * static_cast<float>(n % GRID_COLUMNS - 31),
          4.0f * static_cast<float>(n / GRID_COLUMNS - 80),
          grid[n].m_sHeight * 0.02f,
          grid[n + 1].m_sHeight * 0.02f,
          grid[n + GRID_COLUMNS].m_sHeight * 0.02f,
          grid[n + GRID_COLUMNS + 1].m_sHeight * 0.02f};
}

std::int32_t PinCell(const HoleEditData& hole, bool play) {
  if (!play || hole.m_vPin.x == FLT_MAX || !std::isfinite(hole.m_vPin.x) || !std::isfinite(hole.m_vPin.z))
    return -1;
  const float px = (hole.m_vPin.x + 124.0f) / 4.0f, pz = (hole.m_vPin.z + 320.0f) / 4.0f;
  // Tested as floats before the cast, because truncation would turn -0.5 into cell 0.
  if (!(px >= 0 && pz >= 0 && px < GRID_COLUMNS && pz < GRID_ROWS)) return -1;
  return static_cast<std::int32_t>(px) + GRID_COLUMNS * static_cast<std::int32_t>(pz);
}

// Changes the cell it is given, so callers pass a copy. A pinCell of -1 matches no cell.
bool CarveCup(WorkCell& cell, std::int32_t n, std::int32_t pinCell) {
  if (n != pinCell || cell.Kind() != SURFACE_GREEN || cell.Pattern() != 0) return false;
  cell.SetEdge(TILE_PATTERN_CUP, cell.Orientation(), cell.KindA(), MATERIAL_CUP);
  return true;
}

bool CellDrawn(const WorkCell& cell) {
  return !(cell.Kind() == SURFACE_NONE &&
           (cell.Pattern() == 0 || (cell.KindA() == SURFACE_NONE && cell.KindB() == SURFACE_NONE)));
}

std::int32_t CellMaterials(const WorkCell& cell, std::int32_t materials[3]) {
  const std::int32_t a = cell.KindA(), b = cell.KindB();
  const TilePattern& pattern = GetTilePattern(cell.Pattern());
  const std::int32_t layers[3] = {a, MixMaterial(a, b), b};
  // A blend equal to side a, or a side b already covered, is not listed twice; MaterialLayers then
  // draws both layers under the one material.
  const bool keep[3] = {true, layers[1] != a, b != a && b != layers[1]};
  std::int32_t count = 0;
  for (int l = 0; l < 3; ++l) {
    if (!keep[l] || pattern.layerItems[l] == 0) continue;
    // A negative blend number marks a flipped blend, not another material.
    const std::int32_t m = layers[l] < 0 ? -layers[l] : layers[l];
    if (m >= MATERIAL_COUNT) continue;
    materials[count++] = m;
  }
  return count;
}

void MaterialLayers(const WorkCell& cell, std::int32_t m, bool onLayer[3]) {
  const bool water = m == MATERIAL_WATER;
  onLayer[LAYER_A] = water;
  onLayer[LAYER_EDGE] = onLayer[LAYER_B] = false;
  if (water) return;
  const std::int32_t a = cell.KindA(), b = cell.KindB();
  const std::int32_t mix = MixMaterial(a, b);
  const std::int32_t layer = m == a ? LAYER_A : m == b ? LAYER_B : LAYER_EDGE;
  onLayer[layer] = true;
  // The blend layer has no list entry of its own when it equals a side, so that side must draw it
  // here.
  if (layer != LAYER_EDGE && a != b && mix == m) onLayer[LAYER_EDGE] = true;
}

Vector4 CellPoint(const CellCorners& k, std::int32_t o, std::int32_t number, std::int32_t a, std::int32_t b,
                  bool water) {
  const TilePoint& t = OrientedPoint(o, number < 0 ? -number : number);
  // t.y is a level mark, not a height. A cup floor point keeps the x and z of its positive number,
  // so the cup's wall stands upright.
  const float ground = number < 0 ? k.CupFloor() : CellHeight(t.x, t.z, k.h00, k.h10, k.h01, k.h11);
  return {k.cx + t.x, ground - LevelOffset(a, b, t.y, water), k.cz + t.z, 1.0f};
}
