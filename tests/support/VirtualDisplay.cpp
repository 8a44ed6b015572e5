// A virtual X server for the tests that must see a real window's pixels or act as its user.
#include "VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

// Starts Xvfb on a display number the server picks, learns that number through a pipe, points the
// environment at it and opens an Xlib connection. Captures go over that connection, while window
// searches, keys and clicks run xdotool through the shell, which finds the server by DISPLAY. A
// constructor step that fails leaves display_ null and error_ set, and the captures then return
// false. Processes already started stay recorded, so the destructor still ends them.
extern char** environ;

namespace {

pid_t Spawn(const char* const* argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // The program is looked up on PATH and inherits the current environment, so DISPLAY has to be
  // set before this call.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// A window manager has taken the screen once it names its check window on the root.
bool WindowManagerRuns(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property also returns Success, with no items, so the count has to be tested as well.
  const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height, bool windowManager) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  // Xvfb writes the display number it chose to descriptor 3 once it accepts connections.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Acts in the child only: if the pipe got descriptors 3 and 4, the child's 3 becomes a copy of
  // the write end while the parent's 3 remains the read end.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                        screen.c_str(), "-nolisten",  "tcp", nullptr};
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the read below sees end of file as soon as Xvfb exits
  // without an answer, instead of waiting for the time limit.
  close(fds[1]);
  if (spawned != 0) {
    // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling it.
    server_ = -1;
    close(fds[0]);
    error_ = "Xvfb could not be started (tools/install-deps.sh installs it)";
    return;
  }
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    // The limit of 10 s applies to each byte, not to the whole number. The answer "12" and a
    // newline gives number "12" and the name ":12".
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
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("GDK_BACKEND", "x11", 1);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) {
    error_ = "no connection to " + name_;
    return;
  }
  if (!windowManager) return;
  const char* const manager[] = {"openbox", nullptr};
  windowManager_ = Spawn(manager);
  bool runs = false;
  // Up to 200 looks 50 ms apart, about 10 s; a failed spawn left -1 and skips the loop.
  for (int i = 0; i < 200 && windowManager_ > 0 && !runs; ++i) {
    runs = WindowManagerRuns(static_cast<Display*>(display_));
    if (!runs) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!runs) {
    error_ = "openbox did not take the screen (tools/install-deps.sh installs it)";
    XCloseDisplay(static_cast<Display*>(display_));
    // A null display_ makes ok() false; the server and the manager are left to the destructor.
    display_ = nullptr;
  }
}

VirtualDisplay::~VirtualDisplay() {
  // Clients go before the server they are connected to, and each waitpid reaps its child so that
  // no zombie remains.
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    waitpid(windowManager_, nullptr, 0);
  }
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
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
  // A window listed here may be gone by the time it is asked about: skip it, as a capture does.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window top = 0;
  for (unsigned i = 0; i < count; ++i) {  // bottom to top
    XWindowAttributes a;
    // Children come in stacking order, so the last match is the top-most. InputOnly windows are
    // passed over because they have no pixels to read.
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput)
      top = children[i];
  }
  // Errors arrive asynchronously: the sync brings them in while the ignoring handler is still
  // installed, as Xlib's default one ends the process.
  XSync(d, False);
  XSetErrorHandler(previous);
  if (children) XFree(children);
  return top && CaptureWindow(top, out);
}

bool VirtualDisplay::CaptureWindow(unsigned long window, Image* out) {
  auto* d = static_cast<Display*>(display_);
  if (!d) return false;
  XSync(d, False);
  // A window that went away meanwhile is an X error, not a failure of the test program.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  // XGetImage needs a viewable window lying wholly on the screen; otherwise it raises an X error
  // and returns null, which becomes false below.
  if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable)
    image = XGetImage(d, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (!image) return false;
  out->width = attributes.width;
  out->height = attributes.height;
  out->pixels.resize(static_cast<std::size_t>(out->width) * out->height);
  // Rows are stored top-down without padding, as Image::At expects: in a picture 640 wide, pixel
  // (2, 1) is at index 642. The mask clears whatever lies above the 24 colour bits.
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x)
      out->pixels[static_cast<std::size_t>(y) * out->width + x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  XDestroyImage(image);
  return true;
}

bool VirtualDisplay::CaptureScreen(Image* out) {
  return display_ && CaptureWindow(DefaultRootWindow(static_cast<Display*>(display_)), out);
}

bool VirtualDisplay::WindowOrigin(unsigned long window, int* x, int* y) {
  auto* d = static_cast<Display*>(display_);
  if (!d) return false;
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window child;
  // Translates the window's own (0, 0) into root coordinates, so a frame the window manager draws
  // around it is not counted.
  const bool found = XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, x, y, &child);
  XSync(d, False);
  XSetErrorHandler(previous);
  return found;
}

std::string VirtualDisplay::XdoTool(const std::string& arguments) const {
  std::string out;
  // The arguments pass through the shell, so callers quote what needs it. A failed or timed-out
  // run is not reported apart: the caller just gets whatever was printed, often nothing.
  if (FILE* p = popen(("timeout 10 xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

unsigned long VirtualDisplay::WaitForWindow(const std::string& title, unsigned ms) const {
  // xdotool matches a regular expression: the title is taken literally, from start to end.
  std::string pattern = "^";
  for (char c : title) {
    // A title "Save?" becomes the pattern "^Save\?$".
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  pattern += '$';
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const std::string found = XdoTool("search --onlyvisible --name '" + pattern + "'");
    // xdotool prints one decimal id per line; strtoul stops at the first line break and so takes
    // the first window.
    if (!found.empty()) return std::strtoul(found.c_str(), nullptr, 10);
    // Tested after the search, so even a wait of 0 ms looks once; WaitForNoWindow relies on that.
    if (std::chrono::steady_clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool VirtualDisplay::WaitForNoWindow(const std::string& title, unsigned ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (WaitForWindow(title, 0) != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

void VirtualDisplay::Keys(unsigned long window, const std::string& keys) const {
  const std::string id = std::to_string(window);
  // The key command names no window, so its keys go to whichever has the focus; --sync waits until
  // this one is active.
  XdoTool("windowactivate --sync " + id);
  XdoTool("key --clearmodifiers --delay 150 " + keys);
}

void VirtualDisplay::Click(unsigned long window, int x, int y) const {
  // The pointer comes in from beside the place, as a hand would: a widget under a pointer that never
  // moved since a modal box closed has not seen it enter.
  const std::string move = "mousemove --sync --window " + std::to_string(window) + " ";
  // Coordinates are relative to the window: a click at (100, 40) first moves to (96, 36), then
  // onto the place itself.
  XdoTool(move + std::to_string(x - 4) + " " + std::to_string(y - 4));
  XdoTool(move + std::to_string(x) + " " + std::to_string(y) + " click 1");
}
