#pragma once
// How many threads a device rasterizes with: the screen is cut into horizontal bands, one job
// each, for draws large enough to pay for it. 1 (the default) keeps everything on the caller.
#include "d3d8.h"

namespace d3d8threads {
void SetRasterThreads(IDirect3DDevice8* device, int threads);
}
