// STAND-IN: see LightForgetStandIn.h.
#include "Lib/HiG/StandIn/LightForgetStandIn.h"

void LightForgetStandIn_ForgetCurrent() {}
