#pragma once
// Stand-in for the round's course: the pin position of the current hole, read by the two-ball
// foursome's team switch. The course of the running round replaces it.

#include "qmk/console/VuMath.h"

// Current pin position; the origin until a source is set.
Vector4 StandIn_GetCurrentPinPosition();
// Test seam: the function that answers the pin position (nullptr = the origin).
void StandIn_SetPinPositionSource(Vector4 (*source)());
