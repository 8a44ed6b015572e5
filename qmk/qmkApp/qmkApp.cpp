/*
 * Creates the main window and answers its messages, which drive activation, suspend, movie opening
 * and shutdown. The window procedure writes g_bActive and g_bSuspended, and the frame loop reads
 * them to choose between running a frame and waiting for a message. Closing goes from WM_CLOSE
 * through DestroyWindow to WM_DESTROY, where the subsystems end and the quit message is posted.
 */
#include "qmk/qmkApp/qmkApp.h"

#include "qmk/Thread/Baton.h"
#include "qmk/qmkBase/qmkDebug.h"
#include <dxerr8.h>
#include "qmk/qmkApp/FileWorker.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Input/Input.h"
#include "qmk/qmkMovie/Movie.h"
#include "qmk/qmkSound/Sound.h"

#include <atomic>

HINSTANCE g_hInstance = nullptr;
HWND g_hWnd = nullptr;
HHOOK g_hKeyboardHook = nullptr;
int g_bActive = 0;
int g_bSuspended = 0;

const char* const g_szInitFailedApp = "アプリケーションの初期化に失敗しました。";
const char* const g_szInitFailedClass[6] = {
    "グラフィッククラスの初期化に失敗しました。", "サウンドクラスの初期化に失敗しました。",
    "インプットクラスの初期化に失敗しました。",   "ムービークラスの初期化に失敗しました。",
    "ファイルクラスの初期化に失敗しました。",     "タスククラスの初期化に失敗しました。",
};

bool CreateMainWindow(HINSTANCE instance, int showCommand) {
  // The argument -1 turns the input method editor off for all threads of the process; it has to
  // happen before the first window exists.
  ImmDisableIME(static_cast<DWORD>(-1));
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = g_szAppTitle;
  if (!RegisterClassExA(&wc)) {
    AppLog("RegisterClassEx: %s\n", FormatLastError());
    return false;
  }
  g_hInstance = instance;

  HDC screen = GetDC(nullptr);
  const int screenWidth = GetDeviceCaps(screen, HORZRES);
  const int screenHeight = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);

  RECT rect;
  DWORD style;
  if (CGraphic::m_Option.bWindowed) {
    const int width = static_cast<int>(CGraphic::m_Option.nScrWidth);
    const int height = static_cast<int>(CGraphic::m_Option.nScrHeight);
    // A 640 by 480 window on a 1920 by 1080 screen gets left 640 and top 300.
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    rect = RECT{left, top, left + width, top + height};
    style = WS_OVERLAPPEDWINDOW;
  } else {
    rect = RECT{0, 0, screenWidth, screenHeight};
    style = WS_POPUP;
  }
  // The rectangle so far is the client area; this grows it by the frame, so that the drawing area
  // keeps the size asked for.
  AdjustWindowRect(&rect, style, FALSE);
  HWND hwnd =
      CreateWindowExA(0, g_szAppTitle, g_szAppTitle, style, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  if (!hwnd) {
    AppLog("CreateWindow: %s\n", FormatLastError());
    return false;
  }
  // Messages sent during CreateWindowExA arrive while g_hWnd is still null, so the activation test
  // in MainWndProc first matches from ShowWindow on.
  g_hWnd = hwnd;
  ShowWindow(hwnd, showCommand);
  UpdateWindow(hwnd);
  return true;
}

namespace {

// Full screen: give the foreground to the first usable window below ours, else to the desktop.
void HandForeground(HWND hwnd) {
  for (HWND w = GetWindow(hwnd, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (IsWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w) && !IsIconic(w)) {
      SetForegroundWindow(w);
      return;
    }
  }
  SetForegroundWindow(GetDesktopWindow());
}

bool IsSwallowedSysCommand(WPARAM wParam) {
  // Windows uses the low four bits of the command itself: 0xF103 has to be masked to 0xF100 to
  // match SC_KEYMENU.
  switch (wParam & 0xFFF0) {
    case SC_KEYMENU:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_TASKLIST:
    case SC_SCREENSAVE:
    case SC_HOTKEY:
    case SC_MONITORPOWER:
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The baton and the file worker stop first. FileWorkerStop waits for its thread to end, so
      // no file transfer is still running when the classes below shut down.
      BatonShutdown();
      FileWorkerStop();
      CMovie::Term();
      CInput::Term();
      CSound::Term();
      CGraphic::Term();
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized; such a message leaves g_bActive and
      // everything tied to it unchanged.
      if (hwnd == g_hWnd && HIWORD(wParam) == 0) {
        g_bActive = LOWORD(wParam);
        if (!g_bActive) {
          CMovie::Pause();
          CGraphic::SetGamma(1.0f, false);
          DisableTaskSwitch(0);
        } else {
          DisableTaskSwitch(1);
          CGraphic::SetGamma(0.0f, true);
          CMovie::Run();
        }
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_CLOSE:
      // The foreground is handed on before the window is destroyed, since the search starts from
      // this window's place in the stacking order.
      if (!CGraphic::m_Option.bWindowed) HandForeground(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_SETCURSOR:
      // In a window the default handling shows the class's arrow; full screen hides the cursor,
      // and 1 stops further handling.
      if (CGraphic::m_Option.bWindowed) break;
      SetCursor(nullptr);
      return 1;
    case WM_SYSCOMMAND:
      if (IsSwallowedSysCommand(wParam)) return 1;
      break;
    case WM_POWERBROADCAST:
      switch (wParam) {
        case PBT_APMQUERYSUSPEND:
          // The flag makes MainLoop wait for messages instead of running frames; returning TRUE
          // below agrees to the suspend.
          g_bSuspended = 1;
          if (g_bActive) CMovie::Pause();
          break;
        case PBT_APMQUERYSUSPENDFAILED:
          g_bSuspended = 0;
          if (g_bActive) CMovie::Run();
          break;
        case PBT_APMRESUMESUSPEND:
          g_bSuspended = 0;
          break;
      }
      return TRUE;
    case WM_USER:
      // The path in wParam, and the word in lParam if given, must stay valid until this message is
      // handled. The word is set once Open has returned, whatever its outcome. The file worker's
      // requests use the same message numbers but go to its own thread's queue.
      CMovie::Open(reinterpret_cast<const char*>(wParam));
      // The game thread polls the word from its own thread.
      if (lParam) std::atomic_ref<int>(*reinterpret_cast<int*>(lParam)).store(1);
      return 0;
    case WM_USER + 1:
      CMovie::Close();
      return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Posting returns at once and leaves the closing to the window's own thread, the only one that may
// destroy it.
void PostCloseMessage() { PostMessageA(g_hWnd, WM_CLOSE, 0, 0); }

// The box shows what g_hrDxResult and g_szDxFunc hold at this moment, so call it before anything
// else overwrites them.
void ShowInitFailure(const char* message) {
  ErrorMessageBox(MB_ICONERROR, "%s\n\ncode = %s(0x%08X)\nfunc = %s\ndesc = %s\n", message,
                  DXGetErrorString8A(g_hrDxResult), static_cast<unsigned>(g_hrDxResult), g_szDxFunc,
                  DXGetErrorDescription8A(g_hrDxResult));
}
