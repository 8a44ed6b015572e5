#pragma once
// The TIM2 checks now live with the drawing context; this name stays so that code still including
// it from the plug-ins keeps building.
#include "Lib/HiG/HiTim2.h"
