// The launcher: the DirectX version table, the folder of the program, the single copy, and the start
// of the settings tool with its switches in its own folder; under a virtual X server the whole start
// chain up to the game, the end on signals, and the failure without a display.
#include <dsetup.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "Launcher.h"
#include "StartChain.h"
#include "VirtualDisplay.h"
#include "Watchdog.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
  std::string text;
  UINT type;
};

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pelmo-launcher-XXXXXX";
    root_ = ::mkdtemp(pattern);
    win32::SetMessageBoxHookForTest([this](HWND, const char* text, const char*, UINT type) {
      shown_.push_back({text, type});
      return IDOK;
    });
    dsetup::InstallModule();
  }
  void TearDown() override {
    win32::SetMessageBoxHookForTest({});
    dsetup::ResetVersionForTest();
    win32::UnregisterModule("D3D8.DLL");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Copies the recorder under the given name into the folder.
  void PlaceRecorder(const std::string& name) {
    fs::copy_file(RECORD_START_PATH, root_ / name, fs::copy_options::overwrite_existing);
  }
  // The programs' environment: per-user folders, lock files and the recorder's file in the scratch
  // folder, SDL on the real display.
  std::vector<std::string> Environment() const {
    const std::string r = root_.string();
    return {"XDG_CONFIG_HOME=" + r + "/config", "XDG_DATA_HOME=" + r + "/data", "XDG_RUNTIME_DIR=" + r,
            "PELMO_RECORD_FILE=" + r + "/record.txt", "SDL_VIDEODRIVER"};
  }
  fs::path root_;
  std::vector<Shown> shown_;
};

TEST_F(LauncherTest, VersionTable) {
  struct Case {
    INT result;
    DWORD version, revision;
    bool passes;
  } cases[] = {
      {1, 0x00040008, 0x0001032A, true},  {1, 0x00040008, 0x00010329, false}, {1, 0x00040009, 0, true},
      {1, 0x00040007, 0xFFFFFFFF, false}, {0, 0x00040009, 0x0001032A, false},
  };
  for (const Case& c : cases) {
    shown_.clear();
    dsetup::SetVersionForTest(c.result, c.version, c.revision);
    EXPECT_EQ(CheckDirectXVersion(), c.passes) << std::hex << c.version << " " << c.revision;
    EXPECT_EQ(shown_.size(), c.passes ? 0u : 1u);
    if (!c.passes && !shown_.empty()) {
      EXPECT_EQ(shown_[0].type, MB_ICONEXCLAMATION);
      EXPECT_NE(shown_[0].text.find("DirectX 8.1"), std::string::npos);
    }
  }
}

TEST_F(LauncherTest, WithoutSetupLibraryTheDirect3DLibraryDecides) {
  win32::UnregisterModule("DSETUP.DLL");
  EXPECT_FALSE(CheckDirectXVersion());
  win32::RegisterModule("D3D8.DLL", {});
  shown_.clear();
  EXPECT_TRUE(CheckDirectXVersion());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(LauncherTest, SetupLibraryWithoutTheFunctionFailsWithBothMessages) {
  win32::RegisterModule("DSETUP.DLL", {});
  EXPECT_FALSE(CheckDirectXVersion());
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].text, "関数アドレスの取得に失敗しました。");
  EXPECT_EQ(shown_[0].type, MB_ICONERROR);
}

TEST_F(LauncherTest, FolderOfTheProgramPath) {
  char folder[260];
  EXPECT_TRUE(GetModuleDirectory(folder, "\\opt\\game\\launcher"));
  EXPECT_STREQ(folder, "\\opt\\game");
  EXPECT_FALSE(GetModuleDirectory(folder, "launcher"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "ディレクトリパスの取得に失敗しました。\n\nファイル: \"launcher\"");
}

TEST_F(LauncherTest, StartsTheProgramWithItsArgumentsInItsFolder) {
  PlaceRecorder("pm21calt");
  const fs::path record = root_ / "record.txt";
  setenv("PELMO_RECORD_FILE", record.c_str(), 1);
  const std::string folder = root_.string();
  EXPECT_TRUE(LaunchProgram(folder.c_str(), "PM21CALT.EXE", "/checkopen /pregame", false));
  unsetenv("PELMO_RECORD_FILE");
  EXPECT_EQ(Read(record), "cwd=" + folder + " arg=/checkopen arg=/pregame\n");
  EXPECT_TRUE(shown_.empty());

  // A folder that ends with a separator gets no second one; a missing program shows the message.
  EXPECT_FALSE(LaunchProgram((folder + "\\").c_str(), "Pelmo21t.exe", "", false));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text,
            "プログラムの起動に失敗しました。\n\nファイル: \"" + folder + "\\\\Pelmo21t.exe\"");
}

TEST_F(LauncherTest, SecondLauncherEndsSilently) {
  ASSERT_FALSE(CheckSingleInstance(kLauncherMutexName));
  PlaceRecorder("PM21CALT");
  const pid_t child = ::fork();
  if (child == 0) ::_exit(LauncherMain() == 0 && shown_.empty() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Under a virtual X server with a window manager: launcher -> settings tool (its main dialog) ->
// Enter on its start button -> game.
TEST_F(LauncherTest, StartChainUnderVirtualDisplay) {
  VirtualDisplay display(1024, 768, true);
  if (!display.ok()) GTEST_SKIP() << display.error();
  fs::copy_file(LAUNCHER_PATH, root_ / "launcher");
  fs::copy_file(PM21CALT_PATH, root_ / "PM21CALT");
  PlaceRecorder("Pelmo21t");
  // The launcher ends once the tool is ready for input, so its end means the dialog is up.
  ChildProcess launcher((root_ / "launcher").string(), {}, Environment(), root_.string(),
                        (root_ / "errors.txt").string());
  ASSERT_TRUE(launcher.WaitForEnd(60000));
  EXPECT_EQ(launcher.ExitCode(), 0) << launcher.ErrorText();
  const unsigned long window =
      display.WaitForWindow(win32::Cp932ToUtf8("ポルメラ 岬のロングショット！ 体験版 環境設定"));
  ASSERT_NE(window, 0u) << "the settings tool showed no main dialog";
  EXPECT_FALSE(fs::exists(root_ / "record.txt"));
  display.Keys(window, "Return");
  std::string record;
  ASSERT_TRUE(WaitUntil([&] { return !(record = Read(root_ / "record.txt")).empty(); }, 10000));
  EXPECT_EQ(record, "cwd=" + root_.string() + "\n");
  // The tool saved the settings before it started the game.
  EXPECT_TRUE(fs::exists(root_ / "config/pelmo21t/current_user.reg"));
}

// Ctrl+C or SIGTERM ends a launcher that waits for a settings tool that never gets ready.
TEST_F(LauncherTest, SignalsEndTheWaitingLauncher) {
  VirtualDisplay display(640, 480);
  if (!display.ok()) GTEST_SKIP() << display.error();
  fs::copy_file(LAUNCHER_PATH, root_ / "launcher");
  const fs::path pids = root_ / "pids.txt";
  std::ofstream(root_ / "PM21CALT") << "#!/bin/sh\necho $$ >> " << pids.string() << "\nexec sleep 30\n";
  fs::permissions(root_ / "PM21CALT", fs::perms::owner_all);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::remove(pids);
    ChildProcess launcher((root_ / "launcher").string(), {}, Environment(), root_.string(),
                          (root_ / "errors.txt").string());
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(pids); }, 10000));
    EXPECT_TRUE(launcher.Running());
    launcher.Signal(signal);
    EXPECT_TRUE(launcher.WaitForEnd(3000));
    ::kill(std::atoi(Read(pids).c_str()), SIGKILL);
  }
}

TEST_F(LauncherTest, WithoutADisplayOneLineAndAFailure) {
  fs::copy_file(LAUNCHER_PATH, root_ / "launcher");
  PlaceRecorder("PM21CALT");
  std::vector<std::string> env = Environment();
  env.push_back("DISPLAY");
  env.push_back("WAYLAND_DISPLAY");
  ChildProcess launcher((root_ / "launcher").string(), {}, env, root_.string(),
                        (root_ / "errors.txt").string());
  ASSERT_TRUE(launcher.WaitForEnd());
  EXPECT_NE(launcher.ExitCode(), 0);
  const std::string said = launcher.ErrorText();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(root_ / "record.txt"));
}

}  // namespace
