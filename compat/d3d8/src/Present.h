#pragma once
#include "d3d8present.h"

namespace pelmo_d3d8 {

struct PresentTarget {
  d3d8present::Sink sink;
  void* user;
};
bool FindSink(HWND window, PresentTarget* out);
bool QueryWindowSize(HWND window, int* width, int* height);

}  // namespace pelmo_d3d8
