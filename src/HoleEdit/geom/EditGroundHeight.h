#pragma once
// The ground height of an edited hole as its built terrain shapes it: bunkers sunk, ponds lowered and
// the cells along an edge following their tile pattern.
#include "qmk/console/VuMath.h"

class HoleEditData;

// Metres at (x, z) of the hole; water picks the water surface on pond cells. Outside the drawn area
// (and without a work grid) 0, with *inside cleared.
float GetEditGroundHeight(const HoleEditData& hole, const Vector4& point, bool water, bool* inside);
