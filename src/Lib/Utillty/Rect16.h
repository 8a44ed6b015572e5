#pragma once
// Four signed 16-bit values: a position and a size of the story windows.
#include <cstdint>

struct CRect16 {
  void Clear() { v[0] = v[1] = v[2] = v[3] = 0; }
  void Set(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = d;
  }
  // Address of element i (0..3).
  std::int16_t* At(int i) { return &v[i]; }

  std::int16_t v[4];
};
static_assert(sizeof(CRect16) == 8);
