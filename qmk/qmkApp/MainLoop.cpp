#include "qmk/console/ConsoleThread.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"
#include <dxerr8.h>
#include "qmk/qmkApp/FileWorker.h"
#include "qmk/Input/Input.h"
#include "qmk/Graphic/Graphic.h"

int MainLoop() {
  DXUtil_Timer(TIMER_RESET);
  MSG msg{};
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      if (msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_TAB)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    if (g_bActive && !g_bSuspended) {
      if (!CGraphic::Reset()) continue;
      CInput::TakeKeyboardState();
      // The system mouse, when open, is acquired (it may have been lost to another window) and read.
      IDirectInputDevice8* mouse = CInput::m_InputTable[CInput::ENTRY_MOUSE].pDID;
      if (mouse && SUCCEEDED(mouse->Acquire())) CInput::Poll();
      // The vertical-blank handler may pass the baton: then this returns after one game frame, one
      // background-job step and one voice step.
      ConsoleIntcRaise(2);
      FileWorkerFramePass();
      Sleep(0);
    } else {
      WaitMessage();
    }
  }
  if (FAILED(g_hrDxFatal)) {
    ErrorMessageBox(MB_ICONERROR,
                    "処理を継続することができないため、アプリケーションを終了します。\n\ncode = "
                    "%s(0x%08X)\nfunc = %s\ndesc = %s\n",
                    DXGetErrorString8A(g_hrDxFatal), static_cast<unsigned>(g_hrDxFatal), g_szDxFatalFunc,
                    DXGetErrorDescription8A(g_hrDxFatal));
  }
  return static_cast<int>(msg.wParam);
}
