// STAND-IN: see ShapeBindStandIn.h.
#include "Lib/HiP/StandIn/ShapeBindStandIn.h"

void HiShape_BindTextures() {}
