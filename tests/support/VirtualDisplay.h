#pragma once
// A virtual X server (Xvfb) that a test starts for itself, optionally with a window manager, X11
// images of the windows shown on it, and the user's keys and clicks through XTEST (xdotool). The
// server picks a free display number; DISPLAY and SDL's video driver point at it, so the process must
// start it before SDL's video or GTK starts. Programs the test starts inherit both.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of width x height at 24 bits, and openbox when windowManager is
  // set; ok() tells whether everything runs.
  VirtualDisplay(int width, int height, bool windowManager = false);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool ok() const { return display_ != nullptr; }
  const std::string& error() const { return error_; }
  // ":N".
  const std::string& name() const { return name_; }

  // The contents of the top-most viewable top-level window as 0xRRGGBB words (width x height);
  // false when none is shown.
  struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };
  bool CaptureTopWindow(Image* out);
  // The contents of one window (an id xdotool gave), as the screen shows it; false when it is not
  // shown.
  bool CaptureWindow(unsigned long window, Image* out);
  // The whole screen; and where a window's top left corner is on it.
  bool CaptureScreen(Image* out);
  bool WindowOrigin(unsigned long window, int* x, int* y);

  // Runs xdotool with the arguments (a time limit of 10 s) and gives its standard output.
  std::string XdoTool(const std::string& arguments) const;
  // The first visible window whose title is exactly title (UTF-8), waiting up to ms; 0 when none.
  unsigned long WaitForWindow(const std::string& title, unsigned ms = 10000) const;
  // True once no visible window has the title, waiting up to ms.
  bool WaitForNoWindow(const std::string& title, unsigned ms = 10000) const;
  // Activates the window and presses keys (xdotool key names, "Return", "alt+y") through XTEST.
  void Keys(unsigned long window, const std::string& keys) const;
  // Moves the pointer to x, y of the window and clicks the left button through XTEST.
  void Click(unsigned long window, int x, int y) const;

 private:
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  void* display_ = nullptr;  // our own connection for the captures
  std::string name_;
  std::string error_;
};
