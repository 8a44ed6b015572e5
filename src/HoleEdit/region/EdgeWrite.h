#pragma once
// Writing an edge into a border cell (its pattern, orientation and kinds A and B, and who owns the
// cell's edge), and the merge of a second edge of the same kind into a cell.
#include <cstdint>

#include "HoleEdit/WorkCell.h"
#include "HoleEdit/region/RegionWork.h"

// Edge class cls (pattern cls + 1) in orientation o at grid index i for a region of kind K: kind A is
// K, kind B the kind the class's neighbour list finds on the other side. With priority 1 an edge whose
// kind A ranks below kind B is not drawn (the cell is made plain and keeps its owner); otherwise the
// cell's edge belongs to K.
void WriteEdge(WorkCell* grid, RegionLabel& label, std::int32_t i, std::int32_t cls, std::int32_t o,
               std::int32_t kind, std::int32_t priority);

// A new edge of class n, orientation v over a present edge of pattern P, orientation o of the same
// kind: true with the combined class and orientation, false when the two do not combine.
bool MergeEdges(std::int32_t n, std::int32_t v, std::int32_t pattern, std::int32_t o, std::int32_t* cls,
                std::int32_t* orientation);
