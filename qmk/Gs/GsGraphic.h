#pragma once
// The graphics class as the GS emulation draws through it. While the queue, render-target and
// vertex-unit drawing of the graphics class are not in, GsDrawStandIns.h supplies them.
#include "qmk/Graphic/Graphic.h"

#if __has_include("qmk/Gs/GsDrawStandIns.h")
#include "qmk/Gs/GsDrawStandIns.h"
#else
using GsGraphic = CGraphic;
#endif
