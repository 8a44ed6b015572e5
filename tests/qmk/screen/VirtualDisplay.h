#pragma once
// A virtual X server (Xvfb) that a test starts for itself, and X11 images of the windows shown on
// it. The server picks a free display number; DISPLAY and SDL's video driver point at it, so the
// process must start it before SDL's video starts.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of width x height at 24 bits; ok() tells whether it runs.
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool ok() const { return display_ != nullptr; }
  const std::string& error() const { return error_; }

  // The contents of the top-most viewable top-level window as 0xRRGGBB words (width x height);
  // false when none is shown.
  struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };
  bool CaptureTopWindow(Image* out);

 private:
  pid_t server_ = -1;
  void* display_ = nullptr;  // our own connection for the captures
  std::string error_;
};
