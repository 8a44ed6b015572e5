#pragma once
// The share of its own width that a flat picture shows when turned about its upright axis: 1 facing
// the viewer, 0 edge-on. The club-house screens draw their turns by narrowing the picture so.
#include <cmath>

inline float MenuFacing(float degrees) { return std::fabs(std::cos(degrees * 3.14159265f / 180.0f)); }
