// STAND-IN: see DrawStandIn.h.
#include "Lib/StandIn/Draw/DrawStandIn.h"

void Texture_CreateTable(int) {}
