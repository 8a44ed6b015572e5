// WinMain: the start-up and the end of the game program. Built into the program (not the platform
// library) because it names the game's main and the heap, which sit above the platform layer.
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "qmk/Thread/Baton.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/qmkApp/DrawingPath.h"
#include "GameSystem/GameEntry.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkApp/FileWorker.h"
#include "qmk/Graphic/FrameCapture.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Input/Input.h"
#include "qmk/qmkMovie/Movie.h"
#include "qmk/qmkSound/Sound.h"
#include "qmk/console/PacketMemory.h"

#include <filesystem>
#include <string>

namespace {

void GameThreadEntry(void*) { game::main(); }

// The platform classes in their start-up order; false ends the start-up with the class's message.
bool StartPlatformClasses() {
  if (!CGraphic::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[0]), false;
  InstallDrawingPath();
  if (!CSound::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[1]), false;
  CInput::m_bWindowed = CGraphic::m_Option.bWindowed != 0;
  CInput::m_hInstance = g_hInstance;
  if (!CInput::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[2]), false;
  if (!CMovie::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[3]), false;
  if (!FileWorkerStart()) return ShowInitFailure(g_szInitFailedClass[4]), false;
  if (!BatonInit()) return ShowInitFailure(g_szInitFailedClass[5]), false;
  return true;
}

// The data folder that could not be entered, by its full name: missing, or no folder one can enter.
void ShowDataFolderFailure() {
  const DWORD error = GetLastError();
  std::error_code ignored;
  const std::string folder = win32::Utf8ToCp932((std::filesystem::current_path(ignored) / "datat").string());
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  ErrorMessageBox(
      MB_ICONERROR, "%s\n%s\n\n%s",
      missing ? "ゲームデータのフォルダが見つかりません。" : "ゲームデータのフォルダを開けません。",
      folder.c_str(), "ゲームデータのフォルダ datat があるフォルダでゲームを起動してください。");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  SetLogMode(LogModeFromCommandLine(commandLine));
  // Before the move into the data folder: a relative capture folder names one beside it.
  FrameCaptureReadEnvironment();
  if (!SetCurrentDirectoryA("datat")) {
    // Everything after this reads the data folder: without it the start ends here, saying which.
    ShowDataFolderFailure();
    SetLogMode(0);
    return 0;
  }
  ReadFrameOption();
  CGraphic::ReadOption();
  CInput::ReadOption();
  if (!CreateMainWindow(instance, showCommand)) {
    ErrorMessageBox(MB_ICONERROR, "%s", g_szInitFailedApp);
  } else {
    CoInitialize(nullptr);
    if (!StartPlatformClasses()) {
      // Destroys the window; its WM_DESTROY stops whatever had started.
      SendMessageA(g_hWnd, WM_CLOSE, 0, 0);
    } else {
      // The game's packets live in its heap: the DMA walkers follow addresses only into that arena.
      ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize);
      BatonThreadStart(BatonThreadCreate(GameThreadEntry), nullptr);
      BatonPass(0);
      MainLoop();
      MarkHeapAbsent();
    }
  }
  CoUninitialize();
  UnregisterClassA(g_szAppTitle, instance);
  SetLogMode(0);
  Sleep(16);
  return 0;
}
