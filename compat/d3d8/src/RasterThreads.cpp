// How many threads rasterize a device's draws.
#include "Objects.h"
#include "d3d8threads.h"

namespace d3d8threads {
void SetRasterThreads(IDirect3DDevice8* device, int threads) {
  if (device) pelmo_d3d8::AsDevice(device)->raster.SetThreads(threads);
}
}  // namespace d3d8threads
