// The launcher's run: single copy, DirectX check, then the settings tool with its start switches.
#include "Launcher.h"

#include <cstdio>
#include <cstring>

#include "StartChain.h"

const char* g_pszMessageCaption = kLauncherCaption;

namespace {
typedef INT(WINAPI* GetVersionProc)(DWORD*, DWORD*);
}  // namespace

bool CheckDirectXVersion() {
  bool passed = false;
  if (HMODULE setup = LoadLibraryA("DSETUP.DLL")) {
    auto getVersion = reinterpret_cast<GetVersionProc>(GetProcAddress(setup, "DirectXSetupGetVersion"));
    if (!getVersion) {
      ShowMessage(MB_ICONERROR, "関数アドレスの取得に失敗しました。");
    } else {
      DWORD version = 0, revision = 0;
      // A nonzero return counts as success. The version decides first and the revision only breaks
      // a tie: 0x00040009 passes with any revision, 0x00040008 with 0x00010329 does not.
      passed = getVersion(&version, &revision) != 0 &&
               (version > 0x00040008 || (version == 0x00040008 && revision >= 0x0001032A));
    }
    FreeLibrary(setup);
  } else if (HMODULE d3d = LoadLibraryA("D3D8.DLL")) {
    // Reached only when DSETUP.DLL does not load; being able to load D3D8.DLL is then proof
    // enough, so it is released at once.
    FreeLibrary(d3d);
    passed = true;
  }
  if (!passed)
    ShowMessage(MB_ICONEXCLAMATION,
                "このプログラムの実行には DirectX 8.1 以上が必要です。\nDirectX "
                "をインストールした後、実行してください。");
  return passed;
}

bool GetModuleDirectory(char* folder, const char* path) {
  const char* slash = std::strrchr(path, '\\');
  if (!slash) {
    ShowMessage(MB_ICONERROR, "ディレクトリパスの取得に失敗しました。\n\nファイル: \"%s\"", path);
    return false;
  }
  // Copies without the backslash, so "C:\game\a.exe" gives "C:\game". folder needs room for that
  // part and its terminator.
  std::memcpy(folder, path, static_cast<std::size_t>(slash - path));
  folder[slash - path] = '\0';
  return true;
}

int LauncherMain() {
  if (CheckSingleInstance(kLauncherMutexName)) return 0;
  // Without a display the settings tool cannot show itself, nor this program its messages.
  if (!win32::HasDisplay()) {
    std::fprintf(stderr,
                 "launcher: no display to show the settings on (DISPLAY is not set, or its X server does not "
                 "answer)\n");
    return 1;
  }
  // Failures from here on have had their message and still end with 0; only the missing display
  // gives 1.
  if (!CheckDirectXVersion()) return 0;
  char buffer[520] = {};
  char* path = buffer;
  // One buffer in two halves of 260; the folder is shorter than the path it comes from, so it
  // fits.
  char* folder = buffer + 260;
  GetModuleFileNameA(nullptr, path, 260);
  if (!GetModuleDirectory(folder, path)) return 0;
  LaunchProgram(folder, "PM21CALT.EXE", "/checkopen /pregame", false);
  return 0;
}
