#include <d3d8seam.h>
#include <dinputseam.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScratchHome.h"
#include "Watchdog.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/qmkApp/FileWorker.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Input/Input.h"
#include "qmk/qmkApp/qmkApp.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkMovie/Movie.h"
#include "qmk/qmkSound/Sound.h"
#include "GameSystem/FrameHandshake.h"

namespace {

int g_instance;
HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(&g_instance); }

struct Box {
  std::string text;
  UINT type = 0;
  int count = 0;
};

// Runs a start-up that is set to fail and returns the message boxes it showed. The quit message of
// the destroyed window is left for nobody: it is drained for the next round.
Box RunFailingStartup() {
  Box box;
  win32::SetMessageBoxHookForTest([&](HWND, const char* text, const char*, UINT type) {
    box.text = text;
    box.type = type;
    ++box.count;
    return IDOK;
  });
  // WinMain enters the data folder; the next start-up begins where the first one did.
  const std::filesystem::path folder = std::filesystem::current_path();
  EXPECT_EQ(WinMain(Instance(), nullptr, const_cast<char*>(""), SW_SHOW), 0);
  std::filesystem::current_path(folder);
  win32::SetMessageBoxHookForTest({});
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  return box;
}

// Without a data folder it can enter the start-up ends before anything starts: one box names the
// folder, missing or no folder at all.
TEST(WinMainStartup, WithoutItsDataFolderOneBoxNamesItAndNothingStarts) {
  const struct {
    const char* what;
    bool file;
    const char* first;
  } cases[] = {
      {"missing", false, "ゲームデータのフォルダが見つかりません。\n"},
      {"a file", true, "ゲームデータのフォルダを開けません。\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchHome home;
    dinput::ScriptedInput input;
    const std::string datat = home.root() + "/work/datat";
    std::filesystem::remove_all(datat);
    if (c.file) std::ofstream(datat) << "not a folder";
    g_hWnd = nullptr;
    const Box box = RunFailingStartup();
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.type, UINT{MB_ICONERROR});
    EXPECT_EQ(box.text.rfind(c.first, 0), 0u) << box.text;
    EXPECT_NE(box.text.find("\n" + datat + "\n"), std::string::npos) << box.text;
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
    EXPECT_EQ(CSound::m_pDS, nullptr);
  }
}

// The graphics class fails when no device can be created: its message with the DirectX details, and
// nothing is left of the device.
TEST(WinMainStartup, FailedGraphicsClassShowsItsMessage) {
  ScratchHome home;
  dinput::ScriptedInput input;
  d3d8seam::ResetAdapter();
  d3d8seam::FailCall("CreateDevice", D3DERR_NOTAVAILABLE, 0, 100);
  const Box box = RunFailingStartup();
  d3d8seam::ResetAdapter();

  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.type, UINT{MB_ICONERROR});
  EXPECT_EQ(box.text.rfind(std::string(g_szInitFailedClass[0]) + "\n\ncode = D3DERR_NOTAVAILABLE(0x", 0), 0u)
      << box.text;
  EXPECT_NE(box.text.find(std::string("func = ") + g_szDxFunc + "\n"), std::string::npos) << box.text;
  EXPECT_NE(std::string(g_szDxFunc).find("CreateDevice"), std::string::npos) << g_szDxFunc;
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
  EXPECT_EQ(CInput::m_pDI, nullptr);
  EXPECT_FALSE(IsWindow(g_hWnd));
  EXPECT_EQ(g_hFileWorkerThread, nullptr);
}

// The input class fails when DirectInput cannot be created (or a device cannot be opened): its
// message, the failed call's details, and everything started before it is stopped again.
TEST(WinMainStartup, FailedInputClassShowsItsMessage) {
  ScratchHome home;
  dinput::ScriptedInput input;
  input.Plug({.axes = 4, .buttons = 12, .povs = 1});
  struct Case {
    const char* call;
    const char* func;
  } const cases[] = {
      {"DirectInput8Create",
       "DirectInput8Create(g_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8, (LPVOID*)&m_pDI, NULL)"},
      {"SetCooperativeLevel", "dev->SetCooperativeLevel(m_hWnd, level)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    input.FailCall(c.call, DIERR_OUTOFMEMORY);
    const Box box = RunFailingStartup();
    input.FailCall(c.call, S_OK);

    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.type, UINT{MB_ICONERROR});
    EXPECT_EQ(box.text, std::string(g_szInitFailedClass[2]) +
                            "\n\ncode = E_OUTOFMEMORY(0x8007000E)\nfunc = " + c.func +
                            "\ndesc = Not enough memory to complete the call.\n");
    EXPECT_NE(home.Read(home.LogPath()).find(std::string("func = ") + c.func + "\n"), std::string::npos);
    // A device opened before the failing call is released with the class.
    EXPECT_EQ(CInput::m_pDI, nullptr);
    EXPECT_EQ(input.LiveDevices(), 0);
    EXPECT_FALSE(IsWindow(g_hWnd));
  }
}

// A shader file missing from the data folder fails the graphics class's start like any DirectX
// failure, and the start-up stops.
TEST(WinMainStartup, MissingShaderFileFailsWithTheGraphicsMessage) {
  ScratchHome home;
  std::filesystem::remove(home.root() + "/work/datat/vsh/base_shadow.vsh");
  dinput::ScriptedInput input;
  d3d8seam::ResetAdapter();
  const Box box = RunFailingStartup();
  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.text.rfind(std::string(g_szInitFailedClass[0]) + "\n\ncode = ", 0), 0u) << box.text;
  EXPECT_NE(box.text.find("func = ::D3DXAssembleShaderFromFile(vsh_tbl[i], 0, NULL, &pCode, NULL)\n"),
            std::string::npos)
      << box.text;
  EXPECT_NE(home.Read(home.LogPath()).find("CVertex::CreateShaders: 'vsh/base_shadow.vsh'\n"),
            std::string::npos);
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
}

// Without a sound driver the sound class fails at its device with DSERR_NODRIVER: its message, the
// DXLOG block in the log, and the classes started before it stopped again.
TEST(WinMainStartup, NoSoundDriverShowsTheSoundClassMessage) {
  ScratchHome home;
  dinput::ScriptedInput input;
  AppLogRestartForTest();
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = driver ? driver : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const Box box = RunFailingStartup();
  if (driver)
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.type, UINT{MB_ICONERROR});
  EXPECT_EQ(box.text,
            std::string(g_szInitFailedClass[1]) +
                "\n\ncode = DSERR_NODRIVER(0x88780078)\nfunc = DirectSoundCreate8(NULL, &m_pDS, NULL)\n"
                "desc = No sound driver is available.\n");
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
  EXPECT_FALSE(IsWindow(g_hWnd));
  const std::string log = home.Read(home.LogPath());
  EXPECT_NE(log.find("code = DSERR_NODRIVER(0x88780078)\nfunc = DirectSoundCreate8(NULL, &m_pDS, NULL)\n"),
            std::string::npos)
      << log;
}

// The whole shell headless: window, game thread, background job thread and voice thread in baton
// order, one turn each per frame pass, until a close from another thread.
TEST(WinMainRun, FramesRunInBatonOrderUntilCloseThenShutsDownInOrder) {
  ScratchHome home;
  dinput::ScriptedInput input;
  input.SetMouseButton(0, true);
  input.MoveMouse(5, -3);
  AppLogRestartForTest();
  {
    // Frames draw on the software device: a loaded machine (sanitizers, parallel tests) needs time.
    Deadline deadline(6 * kWatchdogMs);  // WinMain runs on this thread, as SDL wants
    std::atomic<bool> closed{false};
    std::thread closer([&] {
      DWORD start = GetTickCount();
      // The logo, then the club house, which notes its start and each menu id it applies: the
      // memory-card screen's start-up load first, then the title.
      while (home.Read(home.LogPath()).find("menu: id 1\n") == std::string::npos &&
             GetTickCount() - start < 5 * kWatchdogMs)
        Sleep(5);
      Sleep(300);  // frames run on
      PostCloseMessage();
      closed = true;
    });
    EXPECT_EQ(WinMain(Instance(), nullptr, const_cast<char*>("-o"), SW_SHOW), 0);
    closer.join();
    EXPECT_TRUE(closed);
  }
  // The scene machine ran frames, one per vertical blank, from the logo's slot to the main menu's.
  EXPECT_GE(g_nVBlankCount, 3);
  const std::string log = home.Read(home.LogPath());
  EXPECT_LT(log.find("scene 2: the club house\n"), log.find("menu: id 39\n"));
  EXPECT_LT(log.find("menu: id 39\n"), log.find("menu: id 1\n"));
  EXPECT_NE(log.find("menu: id 1\n"), std::string::npos);
  EXPECT_FALSE(IsHeapPresent());
  EXPECT_EQ(g_hFileWorkerThread, nullptr);  // started with the window, stopped with it
  // The movie, input, sound and graphics classes have stopped.
  EXPECT_EQ(g_pGB, nullptr);
  EXPECT_EQ(CSound::m_pDS, nullptr);
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
  EXPECT_NE(home.Read(home.LogPath()).find("CGraphic::Init: BackBufferSize = {640, 480}\n"),
            std::string::npos);
  // The frame loop read the system mouse, opened exclusive in full screen (no settings); then it was
  // released.
  EXPECT_EQ(CInput::m_MouseState.rgbButtons[0], 0x80);
  EXPECT_EQ(input.CooperativeLevel(GUID_SysMouse), DWORD{DISCL_FOREGROUND | DISCL_EXCLUSIVE});
  EXPECT_EQ(CInput::m_pDI, nullptr);
  EXPECT_EQ(input.LiveDevices(), 0);
  EXPECT_EQ(GetLogMode(), 0);  // closed again at the end
}

}  // namespace
