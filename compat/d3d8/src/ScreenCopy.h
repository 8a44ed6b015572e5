#pragma once
// The one copy of a presented frame: the back buffer into the window's frame, as X8R8G8B8, through
// the gamma ramp when the display cannot apply it.
#include <array>
#include <cstdint>

#include "d3d8.h"
#include "win32/present.h"

namespace pelmo_d3d8 {

// A gamma ramp reduced to what an 8-bit display shows: one 256-entry table per channel.
struct ScreenRamp {
  std::array<std::uint8_t, 256> red, green, blue;
  // The same entries already in their place in an X8R8G8B8 word: a pixel is three look-ups or'ed.
  std::array<std::uint32_t, 256> red32, green32, blue32;
  bool identity = true;
  void Set(const D3DGAMMARAMP& ramp);
};

struct ScreenSource {
  const std::uint8_t* bits;
  int width, height, pitch;
  D3DFORMAT format;
  const ScreenRamp* ramp;
};

// Writes the source into the target (the window layer's FrameWriter).
void CopyToScreen(const win32::FrameTarget& target, void* source);

}  // namespace pelmo_d3d8
