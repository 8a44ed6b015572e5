#pragma once
// The ground height of an edited hole on the triangles its built terrain draws: bunkers sunk, ponds
// lowered, the cells along an edge following their tile pattern and each plain cell its two triangles.
#include "qmk/console/VuMath.h"

class HoleEditData;

// Metres at (x, z) of the hole: the highest drawn triangle over the point. Water takes the water
// surface where it lies over the pond bed; play takes the shape of a play build, whose pin cell is
// carved and capped. Outside the drawn area (and without a work grid) 0, with *inside cleared.
float GetEditGroundHeight(const HoleEditData& hole, const Vector4& point, bool water, bool* inside,
                          bool play = false);
