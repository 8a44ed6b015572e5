// A virtual X server for the tests that must see a real window's pixels.
#include "VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

// Every failure leaves display_ null and a reason in error_, so ok() is false. A server that
// started but gave no usable display is still recorded in server_, and the destructor ends it.
VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  // Xvfb writes the display number it chose to descriptor 3 once it accepts connections.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                        screen.c_str(), "-nolisten",  "tcp", nullptr};
  // posix_spawnp returns the error number itself instead of setting errno, so the result is
  // compared with 0.
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its copy of the write end. With it open, a server that died early would
  // never produce an end of file, and the read below would wait out the full poll timeout.
  close(fds[1]);
  if (spawned != 0) {
    server_ = -1;
    close(fds[0]);
    error_ = "Xvfb could not be started (tools/install-deps.sh installs it)";
    return;
  }
  std::string number;
  // Reads one byte at a time up to the newline, so "99\n" gives the display name ":99". The limit
  // of 10 seconds applies to each byte, not to the whole number.
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not say its display";
    return;
  }
  const std::string name = ":" + number;
  // These change this process's own environment, so a program the test spawns with environ later
  // opens its window on the same server.
  setenv("DISPLAY", name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  display_ = XOpenDisplay(name.c_str());
  if (!display_) error_ = "no connection to " + name;
}

VirtualDisplay::~VirtualDisplay() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  // The test for a positive id matters: kill with -1 would signal every process this user may
  // signal. waitpid then reaps the server, so it is gone when the destructor returns.
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

bool VirtualDisplay::CaptureTopWindow(Image* out) {
  auto* d = static_cast<Display*>(display_);
  if (!d) return false;
  XSync(d, False);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
  Window top = 0;
  XWindowAttributes attributes{};
  for (unsigned i = 0; i < count; ++i) {  // bottom to top
    XWindowAttributes a;
    // Later matches replace earlier ones, so the top-most window wins. Unmapped and InputOnly
    // windows are passed over because XGetImage fails on them with a protocol error.
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput) {
      top = children[i];
      attributes = a;
    }
  }
  if (children) XFree(children);
  if (!top) return false;
  XImage* image = XGetImage(d, top, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  out->width = attributes.width;
  out->height = attributes.height;
  // Rows are stored top to bottom without padding, the layout Image::At indexes. The mask on each
  // pixel clears whatever lies above the 24 colour bits.
  out->pixels.resize(static_cast<std::size_t>(out->width) * out->height);
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x)
      out->pixels[static_cast<std::size_t>(y) * out->width + x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  XDestroyImage(image);
  return true;
}
