#pragma once
// STAND-IN for the shape plug-in's walk over its textured geometries, which the texture level of
// detail reads, until the shape plug-in lands: it finds no geometry, so no K is changed.
#include "Lib/HiP/HiPlugMicro.h"

struct HiGPlugBlock;

// Fills up to `max` geometries of the shape plug; returns how many.
int HiShapeStandIn_GetLodGeometries(HiGPlugBlock* shapePlug, HiPLodGeometry* out, int max);
