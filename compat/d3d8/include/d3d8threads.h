#pragma once
// How many threads a device rasterizes with: queued triangles are set up and 64 x 64 tiles drawn
// on a pool of that many threads. 1 (the default) keeps everything on the caller.
#include "d3d8.h"

namespace d3d8threads {
void SetRasterThreads(IDirect3DDevice8* device, int threads);
}
