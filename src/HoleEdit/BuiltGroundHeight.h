#pragma once
// The ground height of a hole's built terrain, which the validation and the dropping of placed
// objects follow. The built terrain's own query answers unless a test sets another.
#include "qmk/console/VuMath.h"

class HoleEditData;

// Metres at (x, z); 0 outside the playable area.
using BuiltGroundHeightQuery = float (*)(const HoleEditData& hole, const Vector4& point);

// Null restores the built terrain's query. Returns the previous query.
BuiltGroundHeightQuery SetBuiltGroundHeightQuery(BuiltGroundHeightQuery query);
float GetBuiltGroundHeight(const HoleEditData& hole, const Vector4& point);
