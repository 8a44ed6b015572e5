// WinMain: the start-up and the end of the game program. Built into the program (not the platform
// library) because it names the game's main and the heap, which sit above the platform layer.
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "qmk/Thread/Baton.h"
#include "qmk/qmkApp/FrameSkip.h"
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

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void GameThreadEntry(void*) { game::main(); }

// The platform classes in their start-up order; false ends the start-up with the class's message.
bool StartPlatformClasses() {
  if (!CGraphic::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[0]), false;
  if (!CSound::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[1]), false;
  CInput::m_bWindowed = CGraphic::m_Option.bWindowed != 0;
  if (!CInput::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[2]), false;
  if (!CMovie::Init(g_hWnd)) return ShowInitFailure(g_szInitFailedClass[3]), false;
  if (!FileWorkerStart()) return ShowInitFailure(g_szInitFailedClass[4]), false;
  if (!BatonInit()) return ShowInitFailure(g_szInitFailedClass[5]), false;
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  SetLogMode(LogModeFromCommandLine(commandLine));
  // Before the move into the data folder: a relative capture folder names one beside it.
  FrameCaptureReadEnvironment();
  if (!SetCurrentDirectoryA("datat")) {
    // Everything after this reads the data folder: say which folder was missing.
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    std::fprintf(stderr,
                 "Pelmo21t: no game data folder %s/datat (start the game in the folder that holds it)\n",
                 here.c_str());
  }
  ReadFrameOption();
  InstallFramePacingHooks();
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
