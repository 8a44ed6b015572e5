// The launcher: the DirectX version table, the folder of the program, the single copy, and the start
// of the settings tool with its switches in its own folder. The last test runs the whole start
// chain under a virtual X server and clicks the settings tool's start button.
#include <dsetup.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Launcher.h"
#include "StartChain.h"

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

// Under a virtual X server: launcher -> settings tool (its main dialog) -> its start button -> game.
TEST_F(LauncherTest, StartChainUnderVirtualDisplay) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "Xvfb and xdotool are not installed (tools/install-deps.sh)";
  fs::copy_file(LAUNCHER_PATH, root_ / "launcher");
  fs::copy_file(PM21CALT_PATH, root_ / "PM21CALT");
  PlaceRecorder("Pelmo21t");
  const std::string display = ":" + std::to_string(90 + ::getpid() % 500);
  const pid_t xvfb = ::fork();
  if (xvfb == 0) {
    ::execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string env = "cd " + root_.string() + " && DISPLAY=" + display +
                          " XDG_CONFIG_HOME=" + root_.string() + "/config XDG_DATA_HOME=" + root_.string() +
                          "/data XDG_RUNTIME_DIR=" + root_.string() + " PELMO_RECORD_FILE=" + root_.string() +
                          "/record.txt GDK_BACKEND=x11 ";
  // Wait for the server to answer.
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    up = std::system(("DISPLAY=" + display + " xdotool getmouselocation >/dev/null 2>&1").c_str()) == 0;
    if (!up) ::usleep(100000);
  }
  ASSERT_TRUE(up);
  // The launcher ends once the tool is ready for input, so its end means the dialog is up.
  EXPECT_EQ(std::system((env + "timeout 60 ./launcher").c_str()), 0);
  const std::string find =
      "DISPLAY=" + display + " xdotool search --onlyvisible --name . 2>/dev/null | head -1";
  std::string window;
  for (int i = 0; i < 50 && window.empty(); ++i) {
    FILE* p = ::popen(("timeout 5 sh -c \"" + find + "\"").c_str(), "r");
    char line[64] = {};
    if (p && std::fgets(line, sizeof line, p)) window = line;
    if (p) ::pclose(p);
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
  }
  ASSERT_FALSE(window.empty()) << "the settings tool showed no main dialog";
  EXPECT_FALSE(fs::exists(root_ / "record.txt"));
  // The start button sits at (300, 380), 190 x 30, in the dialog.
  const std::string click = "DISPLAY=" + display + " xdotool mousemove --window " + window +
                            " 395 395 sleep 0.3 click 1 >/dev/null 2>&1";
  for (int i = 0; i < 50 && !fs::exists(root_ / "record.txt"); ++i) {
    std::system(click.c_str());
    ::usleep(200000);
  }
  std::string record;
  for (int i = 0; i < 50 && record.empty(); ++i) {
    record = Read(root_ / "record.txt");
    if (record.empty()) ::usleep(100000);
  }
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
  EXPECT_EQ(record, "cwd=" + root_.string() + "\n");
  // The tool saved the settings before it started the game.
  EXPECT_TRUE(fs::exists(root_ / "config/pelmo21t/current_user.reg"));
}

}  // namespace
