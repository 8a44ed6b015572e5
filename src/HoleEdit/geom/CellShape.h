#pragma once
// The drawn shape of one cell, shared by the terrain builder and the ground-height query so that the
// query answers on the very triangles the builder emits.
#include <cstdint>

#include "HoleEdit/WorkCell.h"
#include "qmk/console/VuMath.h"

class HoleEditData;

// The corners of a cell: its position and the heights of its four grid points in metres.
struct CellCorners {
  float cx, cz;
  float h00, h10, h01, h11;

  // The cup floor under a carved cell.
  float CupFloor() const { return (h00 + h10 + h01 + h11) / 4.0f - 0.135f; }
};

CellCorners GetCellCorners(const WorkCell* grid, std::int32_t n);

// The cell a play build carves the cup into (the one under a set pin), or -1.
std::int32_t PinCell(const HoleEditData& hole, bool play);
// A plain green under the pin gets the cup pattern in the built copy; true when it did.
bool CarveCup(WorkCell& cell, std::int32_t n, std::int32_t pinCell);
// Whether the builder draws the cell at all.
bool CellDrawn(const WorkCell& cell);

// The materials a cell is drawn in, by its layers (own side, blend, other side); returns their count.
std::int32_t CellMaterials(const WorkCell& cell, std::int32_t materials[3]);
// The layers of the cell's pattern that material m draws.
void MaterialLayers(const WorkCell& cell, std::int32_t m, bool onLayer[3]);
// Point `number` of the cell's pattern in orientation o, drawn for the water when water is set; a
// negative number lies at the cup floor.
Vector4 CellPoint(const CellCorners& corners, std::int32_t o, std::int32_t number, std::int32_t a,
                  std::int32_t b, bool water);

// The cup cap's rim points in strip order.
constexpr std::int32_t CUP_CAP_POINTS = 25;
extern const std::int32_t kCupCapRim[CUP_CAP_POINTS];
