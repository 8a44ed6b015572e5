// STAND-IN: see ShapeGeometryStandIn.h.
#include "Lib/HiP/StandIn/ShapeGeometryStandIn.h"

// Reports zero geometries for any plug and leaves the output untouched.
int HiShapeStandIn_GetLodGeometries(HiGPlugBlock*, HiPLodGeometry*, int) { return 0; }
