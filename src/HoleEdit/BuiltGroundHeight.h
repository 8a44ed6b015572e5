#pragma once
// The ground height of a hole's built terrain, which the validation and the dropping of placed
// objects follow. The terrain builder registers its query; until it does, the grid's height answers.
#include "qmk/console/VuMath.h"

class HoleEditData;

// Metres at (x, z); 0 outside the playable area.
using BuiltGroundHeightQuery = float (*)(const HoleEditData& hole, const Vector4& point);

// Null restores the grid's height. Returns the previous query.
BuiltGroundHeightQuery SetBuiltGroundHeightQuery(BuiltGroundHeightQuery query);
float GetBuiltGroundHeight(const HoleEditData& hole, const Vector4& point);
