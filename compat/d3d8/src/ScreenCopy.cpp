// The one copy of a presented frame into the window's frame, scaled there when the window asks.
#include "ScreenCopy.h"

#include <cstring>

#include "Raster.h"

namespace pelmo_d3d8 {

void ScreenRamp::Set(const D3DGAMMARAMP& ramp) {
  identity = true;
  for (int i = 0; i < 256; ++i) {
    // The display takes the high byte of each 16-bit entry.
    red[i] = static_cast<std::uint8_t>(ramp.red[i] >> 8);
    green[i] = static_cast<std::uint8_t>(ramp.green[i] >> 8);
    blue[i] = static_cast<std::uint8_t>(ramp.blue[i] >> 8);
    red32[i] = static_cast<std::uint32_t>(red[i]) << 16;
    green32[i] = static_cast<std::uint32_t>(green[i]) << 8;
    blue32[i] = blue[i];
    identity = identity && red[i] == i && green[i] == i && blue[i] == i;
  }
}

namespace {

struct RowJob {
  const ScreenSource* src;
  bool throughRamp;
};

// Row y of the source as X8R8G8B8 words, through the ramp when asked.
void WriteRow(int y, std::uint32_t* out, void* context) {
  const RowJob& job = *static_cast<const RowJob*>(context);
  const ScreenSource& src = *job.src;
  const ScreenRamp& ramp = *src.ramp;
  const bool word = src.format == D3DFMT_X8R8G8B8 || src.format == D3DFMT_A8R8G8B8;
  const int bpp = BytesPerPixel(src.format);
  const std::uint8_t* row = src.bits + static_cast<std::size_t>(y) * src.pitch;
  if (word && !job.throughRamp) {
    std::memcpy(out, row, static_cast<std::size_t>(src.width) * 4);  // the alpha byte is not shown
    return;
  }
  if (word) {  // the common case of a ramp: no unpacking, no shifts of the looked-up bytes
    for (int x = 0; x < src.width; ++x) {
      std::uint32_t c;
      std::memcpy(&c, row + x * 4, 4);
      out[x] = ramp.red32[c >> 16 & 255] | ramp.green32[c >> 8 & 255] | ramp.blue32[c & 255];
    }
    return;
  }
  for (int x = 0; x < src.width; ++x) {
    std::uint32_t c = UnpackPixel(src.format, row + x * bpp);
    if (job.throughRamp)
      c = static_cast<std::uint32_t>(ramp.red[c >> 16 & 255]) << 16 |
          static_cast<std::uint32_t>(ramp.green[c >> 8 & 255]) << 8 | ramp.blue[c & 255];
    out[x] = c;
  }
}

}  // namespace

void CopyToScreen(const win32::FrameTarget& target, void* context) {
  const ScreenSource& src = *static_cast<const ScreenSource*>(context);
  RowJob job{&src, target.applyRamp && !src.ramp->identity};
  if (target.width != src.width || target.height != src.height) {
    // Scaled while it is converted: one pass over the frame into its place on the screen.
    win32::ScaleFrame(target, src.width, src.height, WriteRow, &job);
    return;
  }
  auto* outBase = reinterpret_cast<std::uint8_t*>(target.pixels);
  for (int y = 0; y < src.height; ++y)
    WriteRow(y, reinterpret_cast<std::uint32_t*>(outBase + static_cast<std::size_t>(y) * target.pitchBytes),
             &job);
}

}  // namespace pelmo_d3d8
