/*
 * Implements windows and their messages on top of SDL. A table shared by all threads holds the
 * classes and windows, and a handle is a number looked up in it. PumpWindowEvents turns SDL events
 * into messages posted to the thread that owns the window, and DispatchMessageA passes them to the
 * window's procedure; SendMessageA calls the procedure directly on the window's own thread. The
 * table's lock is released before a window procedure is called, since the procedure may come back
 * into functions that take it.
 */
#include <SDL.h>
#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Kernel.h"
#include "WindowLayer.h"
#include "win32/codepage.h"
#include "win32/errors.h"
#include "win32/keyboard.h"
#include "win32/threads.h"
#include "win32/time.h"
#include "win32/window.h"

using namespace win32::detail;

namespace {

struct WindowClass {
  std::string name;
  WNDPROC proc;
  HINSTANCE instance;
};

// Shared pointers from Find keep this alive after DestroyWindow has taken it out of the table; sdl
// is null from then on, and also where SDL could not make a window, so it is tested before use.
struct Window {
  HWND hwnd;
  std::string title;  // code page 932
  WNDPROC proc;
  DWORD style;
  DWORD threadId;
  RECT rect;
  bool visible = false;
  bool enabled = true;
  bool iconic = false;
  SDL_Window* sdl = nullptr;
  std::uint32_t sdlId = 0;
};

struct WindowTable {
  std::mutex lock;
  std::vector<WindowClass> classes;
  // MainWindowOfThread and GetWindow rely on this order.
  std::vector<std::shared_ptr<Window>> windows;  // creation order
  std::uintptr_t next = 1;
  HWND active = nullptr;
  HWND foreground = nullptr;
};

// Never destroyed: other threads may post to a window while the process exits.
WindowTable& Table() {
  static auto* table = new WindowTable;
  return *table;
}

// A signal handler may do little more than write such a flag; PumpWindowEvents looks at it and
// posts the WM_CLOSE.
volatile sig_atomic_t g_closeSignal = 0;
// Only its address is used, as the handle of the desktop window and of the device context.
int g_desktop;

// Class names match whatever their case; a null name matches none.
bool SameName(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

std::shared_ptr<Window> Find(HWND hwnd) {
  WindowTable& t = Table();
  std::lock_guard<std::mutex> lock(t.lock);
  for (auto& w : t.windows)
    if (w->hwnd == hwnd) return w;
  return nullptr;
}

std::shared_ptr<Window> FindSdl(std::uint32_t sdlId) {
  WindowTable& t = Table();
  std::lock_guard<std::mutex> lock(t.lock);
  // sdlId stays 0 for a window without an SDL window, so sdl is tested first.
  for (auto& w : t.windows)
    if (w->sdl && w->sdlId == sdlId) return w;
  return nullptr;
}

// The first window of the calling thread: it takes keys and close requests.
HWND MainWindowOfThread() {
  WindowTable& t = Table();
  DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(t.lock);
  for (auto& w : t.windows)
    if (w->threadId == self) return w->hwnd;
  return nullptr;
}

void PostKey(HWND target, const SDL_KeyboardEvent& key) {
  BYTE vk = win32::VirtualKeyFromScancode(key.keysym.scancode);
  // Keys with no virtual key code are dropped before the hooks or the key table see them.
  if (!vk) return;
  bool down = key.type == SDL_KEYDOWN;
  // A key that a low-level keyboard hook swallows reaches neither the key table nor the window.
  if (KeyboardHooksSwallow(vk, static_cast<DWORD>(key.keysym.scancode), down, IsKeyDown(VK_MENU))) return;
  // Must be read before RecordKey overwrites it; it tells a first press from the repeat of a held
  // key.
  bool wasDown = IsKeyDown(vk);
  RecordKey(vk, down);
  // The key table is up to date even when no window takes the message.
  if (!target) return;
  bool alt = IsKeyDown(VK_MENU);
  // Alt's own codes are listed so that pressing and releasing Alt give system messages whatever
  // the key table says; F10 is one without Alt.
  bool sys = alt || vk == VK_F10 || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // lParam as on Windows: repeat count 1, the scancode, context (Alt), previous state, transition.
  DWORD lp = 1u | (static_cast<DWORD>(key.keysym.scancode & 0xFF) << 16);
  if (alt) lp |= 1u << 29;
  // Bit 30 is set for repeats and for every release. Without Alt, a first press of scancode 4
  // gives 0x00040001 and its release 0xC0040001.
  if (!down || wasDown) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  PostMessageA(target, message, vk, static_cast<LPARAM>(lp));
}

// Turns the events of SDL (and a close signal) into window messages; runs on the window thread
// whenever it looks at its queue.
void PumpWindowEvents() {
  if (g_closeSignal) {
    // Cleared before posting, so that a signal arriving in between is kept for the next pump. This
    // comes before the video check, so a signal closes the window even where SDL has no display.
    g_closeSignal = 0;
    if (HWND main = MainWindowOfThread()) PostMessageA(main, WM_CLOSE, 0, 0);
  }
  if (!VideoReady()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // A close request of the window manager: the close command of the window's system menu.
        if (HWND main = MainWindowOfThread()) PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case SDL_WINDOWEVENT: {
        std::shared_ptr<Window> w = FindSdl(e.window.windowID);
        if (!w) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: {
            {
              std::lock_guard<std::mutex> lock(Table().lock);
              Table().active = Table().foreground = w->hwnd;
            }
            PostMessageA(w->hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_LOST: {
            {
              std::lock_guard<std::mutex> lock(Table().lock);
              // Another of our windows may have become active first, so only this window's own
              // entry is cleared. foreground keeps the last window that had the focus.
              if (Table().active == w->hwnd) Table().active = nullptr;
            }
            PostMessageA(w->hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            break;
          }
          case SDL_WINDOWEVENT_MINIMIZED:
            w->iconic = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            w->iconic = false;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // Marks the last frame to be shown again, which ShowPendingScreens does at the end of
            // this pump.
            ExposeScreen(w->hwnd);
            PostMessageA(w->hwnd, WM_PAINT, 0, 0);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            PostMessageA(w->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        std::shared_ptr<Window> w = FindSdl(e.key.windowID);
        // A key event that names none of our windows goes to the thread's first window.
        PostKey(w ? w->hwnd : MainWindowOfThread(), e.key);
        break;
      }
    }
  }
  // Frames presented from other threads while this one waited are shown now.
  ShowPendingScreens();
}

void OnCloseSignal(int) { g_closeSignal = 1; }

}  // namespace

namespace win32::detail {

bool VideoReady() {
  static std::once_flag once;
  static bool ready = false;
  // Runs once, and a failure is kept: later calls return false without trying again. The hints
  // come before the initialisation because SDL reads the signal one while it starts.
  std::call_once(once, [] {
    // Our own SIGINT/SIGTERM handling turns them into WM_CLOSE.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The last window's close request comes once, as that window's event, not again as a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  });
  return ready;
}

bool HasRealDisplay() {
  if (!VideoReady()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // These two drivers run without a screen, so SDL starts but nobody sees the windows.
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

SDL_Window* SdlWindowOf(HWND window) {
  std::shared_ptr<Window> w = Find(window);
  return w ? w->sdl : nullptr;
}

void GrabKeyboardInFullScreen(bool grab) {
  std::vector<std::shared_ptr<Window>> windows;
  {
    // Works on a copy, so the SDL calls are made without the table's lock, and the shared pointers
    // keep the windows alive meanwhile.
    std::lock_guard<std::mutex> lock(Table().lock);
    windows = Table().windows;
  }
  // Full screen is a popup window; a framed window leaves the desktop's keys to the desktop.
  for (auto& w : windows)
    if (w->sdl && (w->style & WS_POPUP)) SDL_SetWindowKeyboardGrab(w->sdl, grab ? SDL_TRUE : SDL_FALSE);
}

}  // namespace win32::detail

namespace win32 {
void InstallCloseSignals() {
  // The flags stay zero, without SA_RESTART, so a signal can interrupt a blocking system call.
  // CreateWindowExA calls this for each window, which just sets the same handler again.
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
}  // namespace win32

WORD RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowTable& t = Table();
  std::lock_guard<std::mutex> lock(t.lock);
  for (auto& c : t.classes)
    if (SameName(c.name, wc->lpszClassName)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  t.classes.push_back(WindowClass{wc->lpszClassName, wc->lpfnWndProc, wc->hInstance});
  // The first class gives 0xC001; 0 is left to mean failure. CreateWindowExA finds a class by its
  // name, not by this number.
  return static_cast<WORD>(0xC000 + t.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  WindowTable& t = Table();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it =
      std::find_if(t.classes.begin(), t.classes.end(), [&](auto& c) { return SameName(c.name, className); });
  if (it == t.classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Existing windows are unaffected, as each copied the procedure when it was created.
  t.classes.erase(it);
  return TRUE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
  auto w = std::make_shared<Window>();
  WindowTable& t = Table();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = std::find_if(t.classes.begin(), t.classes.end(),
                           [&](auto& c) { return SameName(c.name, className); });
    if (it == t.classes.end()) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    w->proc = it->proc;
    // The counter only goes up, so an old handle does not come to mean a newer window. The first
    // window is 0x10010, the second 0x10020.
    w->hwnd = reinterpret_cast<HWND>(0x10000 + 16 * t.next++);
  }
  w->title = windowName ? windowName : "";
  w->style = style;
  w->threadId = GetCurrentThreadId();
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  // A negative size counts as 0 here, while SDL is asked for at least 1 x 1.
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (VideoReady()) {
    // Hidden until ShowWindow, which gives CreateScreen time to make the renderer first. A popup
    // window has no frame.
    Uint32 flags = SDL_WINDOW_HIDDEN | ((style & WS_POPUP) ? SDL_WINDOW_BORDERLESS : 0);
    // SDL takes UTF-8, while the stored title stays in code page 932 for GetWindowTextA.
    std::string title = win32::Cp932ToUtf8(w->title);
    w->sdl = SDL_CreateWindow(title.c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
    if (w->sdl) {
      CreateScreen(w->hwnd, w->sdl);
      w->sdlId = SDL_GetWindowID(w->sdl);
      // Keeps an input method from taking key presses that should arrive as key messages.
      SDL_StopTextInput();
    }
  }
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.windows.push_back(w);
  }
  win32::SetThreadMessagePump(PumpWindowEvents);
  win32::InstallCloseSignals();
  // The window is already in the table, so the procedure can use its handle during WM_CREATE.
  w->proc(w->hwnd, WM_CREATE, 0, 0);
  return w->hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Sent while the window is still in the table, so the procedure can still use the handle;
  // afterwards Find no longer returns it.
  w->proc(hwnd, WM_DESTROY, 0, 0);
  WindowTable& t = Table();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.windows.erase(std::remove(t.windows.begin(), t.windows.end(), w), t.windows.end());
    if (t.active == hwnd) t.active = nullptr;
    if (t.foreground == hwnd) t.foreground = nullptr;
  }
  // The renderer and texture belong to the SDL window, so they go before it does.
  DestroyScreen(hwnd);
  if (w->sdl) SDL_DestroyWindow(w->sdl);
  w->sdl = nullptr;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Without an SDL window, the size asked for at creation is the answer.
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  // The window manager may have given the window another size than the one asked for.
  if (w->sdl) SDL_GetWindowSize(w->sdl, &width, &height);
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL ShowWindow(HWND hwnd, int command) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) return FALSE;
  // The return value tells whether the window was visible before the call, not whether the call
  // worked.
  bool was = w->visible;
  bool activate = false;
  if (command == SW_HIDE) {
    w->visible = false;
    if (w->sdl) SDL_HideWindow(w->sdl);
  } else {
    w->visible = true;
    w->iconic = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    if (w->sdl) {
      SDL_ShowWindow(w->sdl);
      if (w->iconic) SDL_MinimizeWindow(w->sdl);
    }
    // Only the first window shown while none is active is activated here. The message waits until
    // this lock is released, because the procedure may call GetActiveWindow, which takes it too.
    std::lock_guard<std::mutex> lock(Table().lock);
    if (!Table().active && !w->iconic) {
      Table().active = Table().foreground = hwnd;
      activate = true;
    }
  }
  // Showing a window makes it the active one, as the desktop does for a new program.
  if (activate) SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
  return was ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) return FALSE;
  // Sent, not posted: on the window's own thread, the painting is done when this returns. A hidden
  // window gets no message.
  if (w->visible) SendMessageA(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

// The rectangle stays as it is, because SDL's window sizes leave out the frame: the client size is
// the size to ask for.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

// Closing runs in steps, each sent through the window's procedure: Alt+F4 becomes WM_SYSCOMMAND
// with SC_CLOSE, that becomes WM_CLOSE, and only an unhandled WM_CLOSE destroys the window. A
// procedure that handles one of them stops the chain there.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 is the close command of the window's system menu; a repeat of a held F4 is not.
      if (wParam == VK_F4 && (lParam & (1 << 29)) && !(lParam & (1 << 30)))
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    // The low four bits are masked off, as Windows uses them internally: 0xF063 still counts as
    // SC_CLOSE, 0xF060.
    case WM_SYSCOMMAND:
      // The window procedure may refuse to close: WM_CLOSE asks it, it does not destroy.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The message goes to the thread that created the window, whichever thread calls, stamped with
  // the current tick count.
  return PostToThread(w->threadId, MSG{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}}) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Another thread does not wait for an answer: it gets 0 at once, and the procedure runs when the
  // owner dispatches the message.
  if (w->threadId != GetCurrentThreadId()) {
    PostMessageA(hwnd, message, wParam, lParam);
    return 0;
  }
  return w->proc(hwnd, message, wParam, lParam);
}

// No character messages are made from key messages.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  // The window may have been destroyed since the message was posted; the message is then dropped
  // and the result is 0.
  std::shared_ptr<Window> w = Find(msg->hwnd);
  return w ? w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

HWND GetActiveWindow() {
  std::lock_guard<std::mutex> lock(Table().lock);
  return Table().active;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> lock(Table().lock);
  return Table().foreground;
}

BOOL SetForegroundWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(Table().lock);
  // Only records the handle for GetForegroundWindow; the SDL window is not raised and no message
  // is sent.
  Table().foreground = hwnd;
  return TRUE;
}

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(&g_desktop); }

HWND GetWindow(HWND hwnd, UINT command) {
  if (command != GW_HWNDNEXT) return nullptr;
  WindowTable& t = Table();
  std::lock_guard<std::mutex> lock(t.lock);
  // Stops one short of the end, so the last window has no successor; an unknown handle or an empty
  // table also gives null. Of windows A, B and C, A leads to B and B to C.
  for (std::size_t i = 0; i + 1 < t.windows.size(); ++i)
    if (t.windows[i]->hwnd == hwnd) return t.windows[i + 1]->hwnd;
  return nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
  std::shared_ptr<Window> w = Find(hwnd);
  return w && w->visible ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::shared_ptr<Window> w = Find(hwnd);
  return w && w->enabled ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  std::shared_ptr<Window> w = Find(hwnd);
  return w && w->iconic ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  if (!text || size <= 0) return 0;
  std::shared_ptr<Window> w = Find(hwnd);
  std::string title = w ? w->title : std::string();
  // Leaves room for the terminator: a size of 5 turns "Window" into "Wind" and returns 4. An
  // unknown window gives an empty text.
  std::size_t n = std::min(title.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(text, title.data(), n);
  text[n] = '\0';
  return static_cast<int>(n);
}

HDC GetDC(HWND) { return reinterpret_cast<HDC>(&g_desktop); }
int ReleaseDC(HWND, HDC) { return 1; }

int GetDeviceCaps(HDC, int index) {
  // The answer when SDL cannot tell the mode of the first display.
  int width = 640, height = 480;
  SDL_DisplayMode mode;
  if (VideoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
  switch (index) {
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    default:
      return 0;
  }
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  // Leaves rcPaint empty if the window is not found.
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = GetDC(hwnd);
  if (std::shared_ptr<Window> w = Find(hwnd))
    paint->rcPaint = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

HCURSOR SetCursor(HCURSOR cursor) {
  static std::atomic<HCURSOR> current{nullptr};
  // Only whether the pointer is visible follows the handle: null hides it, and any other value
  // shows it without changing its shape.
  if (VideoReady()) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
  return current.exchange(cursor);
}

// Nothing is loaded: the name pointer itself becomes the handle, so it is non-null whenever the
// name is, which is what SetCursor looks at.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HCURSOR>(const_cast<char*>(name)); }
HICON LoadIconA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(const_cast<char*>(name)); }
HGDIOBJ GetStockObject(int object) {
  // Made-up handles, one number for each object: object 4 gives 0x1004.
  return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x1000 + object));
}

BOOL ImmDisableIME(DWORD) {
  if (VideoReady()) SDL_StopTextInput();
  return TRUE;
}
