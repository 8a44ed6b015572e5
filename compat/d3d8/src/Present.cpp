// The registry of presentation sinks, one per window.
#include "Present.h"

#include <map>
#include <mutex>

namespace pelmo_d3d8 {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::map<HWND, PresentTarget>& Sinks() {
  static auto* sinks = new std::map<HWND, PresentTarget>;
  return *sinks;
}
d3d8present::SizeQuery g_sizeQuery = nullptr;
}  // namespace

bool FindSink(HWND window, PresentTarget* out) {
  std::lock_guard<std::mutex> lock(Mutex());
  auto it = Sinks().find(window);
  if (it == Sinks().end()) return false;
  *out = it->second;
  return true;
}

bool QueryWindowSize(HWND window, int* width, int* height) {
  d3d8present::SizeQuery q;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    q = g_sizeQuery;
  }
  return q && q(window, width, height) && *width > 0 && *height > 0;
}

}  // namespace pelmo_d3d8

namespace d3d8present {

void SetSink(HWND window, Sink sink, void* user) {
  std::lock_guard<std::mutex> lock(pelmo_d3d8::Mutex());
  pelmo_d3d8::Sinks()[window] = {sink, user};
}

void RemoveSink(HWND window) {
  std::lock_guard<std::mutex> lock(pelmo_d3d8::Mutex());
  pelmo_d3d8::Sinks().erase(window);
}

void SetSizeQuery(SizeQuery query) {
  std::lock_guard<std::mutex> lock(pelmo_d3d8::Mutex());
  pelmo_d3d8::g_sizeQuery = query;
}

}  // namespace d3d8present

#include "Objects.h"
#include "d3d8threads.h"

namespace d3d8threads {
void SetRasterThreads(IDirect3DDevice8* device, int threads) {
  if (device) pelmo_d3d8::AsDevice(device)->raster.SetThreads(threads);
}
}  // namespace d3d8threads
