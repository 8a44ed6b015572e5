#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SavedFrame.h"
#include "ScratchHome.h"
#include "Watchdog.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/LogoPack.h"
#include "fixtures/McPanelPack.h"
#include "fixtures/MenuPacks.h"
#include "fixtures/MovieClip.h"
#include "fixtures/SoundBank.h"

extern char** environ;

namespace {

// Starts the game program headless in the scratch folder; its process id, or -1. With a path, its
// debug output (standard error, PELMO_DEBUG set) goes to that file.
pid_t StartProgram(const ScratchHome& home, const char* argument, const std::string& debugFile = "",
                   const std::vector<std::string>& moreEnv = {}) {
  std::vector<std::string> env = {"XDG_DATA_HOME=" + home.root() + "/data",
                                  "XDG_CONFIG_HOME=" + home.root() + "/config", "SDL_VIDEODRIVER=dummy",
                                  "SDL_AUDIODRIVER=dummy", "HOME=" + home.root()};
  if (!debugFile.empty()) env.push_back("PELMO_DEBUG=1");
  env.insert(env.end(), moreEnv.begin(), moreEnv.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = PELMO21T_PATH;
  std::string arg = argument;
  char* argv[] = {path.data(), arg.data(), nullptr};
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!debugFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, debugFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Starts the game program headless in the scratch folder with its standard error in a file.
pid_t StartProgramLogged(const ScratchHome& home, const std::string& errors) {
  std::vector<std::string> env = {"XDG_DATA_HOME=" + home.root() + "/data",
                                  "XDG_CONFIG_HOME=" + home.root() + "/config", "SDL_VIDEODRIVER=dummy",
                                  "SDL_AUDIODRIVER=dummy", "HOME=" + home.root()};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = PELMO21T_PATH;
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int r = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : -1;
}

// Waits for the process with a time-out; its wait status, or -1 (after killing it) on time-out.
int WaitFor(pid_t pid, unsigned timeoutMs) {
  for (unsigned waited = 0; waited < timeoutMs; waited += 10) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

bool WaitForText(const ScratchHome& home, const std::string& path, const std::string& text,
                 unsigned timeoutMs) {
  return WaitUntil([&] { return home.Read(path).find(text) != std::string::npos; }, timeoutMs);
}

// The scratch folder's data folder becomes a copy of the build's demo folder.
void UseDemoFolder(const ScratchHome& home) {
  const std::string datat = home.root() + "/work/datat";
  std::filesystem::remove_all(datat);
  std::filesystem::copy(PELMO_DEMO_DATAT, datat, std::filesystem::copy_options::recursive);
}

// Started headless, the program runs until SIGTERM closes its window, then ends with 0; its log is
// in the per-user folder, and log mode 2 made the trace file in the starting folder.
TEST(Program, RunsHeadlessAndEndsCleanlyOnSigterm) {
  ScratchHome home;  // the working folder holds datat/
  pid_t pid = StartProgram(home, "-L");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(home.LogPath()); }));
  usleep(300000);  // let it run frames
  kill(pid, SIGTERM);
  int status = WaitFor(pid, 10000);
  ASSERT_NE(status, -1) << "the program did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(home.Read(home.LogPath()).find("CGraphic::Init: BackBufferSize = {640, 480}"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(home.root() + "/work/trace.txt"));
}

// The real game system runs: it mounts the archives of the data folder (the system sound bank is
// read from the sound-effect archive), the scene machine starts with the company logo, whose pack it
// reads from the logo archive, and goes on to the main menu's slot (whose stand-in runs the start-up
// load and the opening movie, missing here, and comes back), and SIGTERM still ends the program
// cleanly.
TEST(Program, RunsTheGameSystemOverTheArchivesOfTheDataFolder) {
  ScratchHome home;
  const std::string datat = home.root() + "/work/datat";
  fixtures::WaveBankFiles wave;
  wave.Sound("se0");
  fixtures::WriteDiskArchive(datat, "DIMG0/SE",
                             fixtures::PackDirBuilder()
                                 .File("SE/se_menu/se_menu.sq", fixtures::SeqBankFile().Bytes())
                                 .File("SE/se_menu/se_menu.whd", wave.Whd())
                                 .File("SE/se_menu/se_menu.wbd", wave.Wbd()));
  fixtures::WriteDiskArchive(
      datat, "DIMG0/MAINGAME1",
      fixtures::PackDirBuilder().File("maingame/hep/course00_01_a.hep", std::string("x")));
  fixtures::WriteDiskArchive(datat, "DIMG0/CORPLOGO",
                             fixtures::PackDirBuilder().File("corplogo/logo.lza", fixtures::LogoPackLza()));
  const std::string debug = home.root() + "/debug.txt";
  pid_t pid = StartProgram(home, "-L", debug);
  ASSERT_GT(pid, 0);
  const bool menu = WaitForText(home, home.LogPath(), "menu: id 1\n", 90000);
  usleep(200000);  // frames run on in the title
  kill(pid, SIGTERM);
  int status = WaitFor(pid, 10000);
  ASSERT_NE(status, -1) << "the program did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(menu);
  const std::string log = home.Read(home.LogPath());
  const auto mainMenu = log.find("scene 2: the club house\n");
  ASSERT_NE(mainMenu, std::string::npos) << log;
  EXPECT_EQ(log.find("logo:"), std::string::npos) << log;  // the pack was read
  // Each form notes its id once.
  EXPECT_EQ(log.find("scene 2:", mainMenu + 1), std::string::npos);
  const std::string out = home.Read(debug);
  EXPECT_EQ(out.find("se_menu.sq"), std::string::npos) << out;
}

// The real program on the demo folder the build writes: it starts, mounts its archives and binds
// the system sound bank without a complaint, runs the scenes built so far in their order (the
// company logo; the club house, whose memory-card screen runs the start-up load of the save data
// and creates the missing save file, then the title), presents frames and ends with 0 on SIGTERM.
// Frame 1 is black (the logo's first phase); one of frames 70, 100 and 130 shows the notice
// pictures at full alpha; after the logo a frame shows the memory-card panel (slate ground in its
// light frame, the warning mark), later frames the title (green band, sky-blue field, green lawn),
// two of them differing only in the blinking prompt.
TEST(Program, PlaysTheDemoFolderThroughTheBuiltScenes) {
  ScratchHome home;
  UseDemoFolder(home);
  // Every game frame drawn, so the chosen presented frames fall inside the logo's full-alpha window.
  ASSERT_TRUE(ScratchHome::DrawEveryFrame());
  const std::string frames = home.root() + "/frames";
  const std::string debug = home.root() + "/debug.txt";
  // The logo ends near presented frame 393; the panel and the title follow within some 150 frames.
  std::vector<unsigned> chosen = {1, 70, 100, 130};
  for (unsigned n = 380; n <= 600; n += 2) chosen.push_back(n);
  std::string at;
  for (unsigned n : chosen) at += (at.empty() ? "" : ",") + std::to_string(n);
  pid_t pid =
      StartProgram(home, "-O", debug, {"PELMO_FRAME_CAPTURE=" + frames, "PELMO_FRAME_CAPTURE_AT=" + at});
  ASSERT_GT(pid, 0);
  // About 10 s of frames on an idle machine (the logo runs 6.5 s); the time-out leaves room for a
  // loaded one.
  const bool ran = WaitForText(home, home.LogPath(), "frame 600 saved", 240000);
  kill(pid, SIGTERM);
  const int status = WaitFor(pid, 10000);
  ASSERT_NE(status, -1) << "the program did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string log = home.Read(home.LogPath());
  ASSERT_TRUE(ran) << log;

  // The scenes and menu ids in their order: the logo (which saw frame 100 through), the club house,
  // its memory-card screen (which created the save file) and the title.
  const std::size_t logo = log.find("scene 1: the logo\n");
  const std::size_t saved100 = log.find("frame 100 saved");
  const std::size_t clubHouse = log.find("scene 2: the club house\n");
  const std::size_t card = log.find("menu: id 39\n");
  const std::size_t loaded = log.find("menu: memory card done (loaded 0, written 1)\n");
  const std::size_t title = log.find("menu: id 1\n");
  ASSERT_NE(logo, std::string::npos) << log;
  ASSERT_NE(saved100, std::string::npos) << log;
  ASSERT_NE(clubHouse, std::string::npos) << log;
  ASSERT_NE(card, std::string::npos) << log;
  ASSERT_NE(loaded, std::string::npos) << log;
  ASSERT_NE(title, std::string::npos) << log;
  EXPECT_LT(logo, clubHouse);
  EXPECT_LT(saved100, clubHouse);
  EXPECT_LT(clubHouse, card);
  EXPECT_LT(card, loaded);
  EXPECT_LT(loaded, title);
  std::size_t count = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) count += line.rfind("scene ", 0) == 0;
  EXPECT_EQ(count, 2u) << log;
  EXPECT_TRUE(
      std::filesystem::is_regular_file(home.root() + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094"));
  // Nothing of the data folder was missing or refused: no DirectX failure, no bank, pack, font,
  // stream or menu archive complaint, and no stand-in (the title asks for the top menu's archive at
  // once, which the demo folder has).
  for (const char* complaint :
       {"DXLOG", "logo:", "memory card:", "CFont::Load", "movie:", "[ERROR]", "is missing",
        "no packed archive", "none in this program", "cannot be opened"})
    EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;
  const std::string out = home.Read(debug);
  EXPECT_EQ(out.find("se_menu"), std::string::npos) << out;
  EXPECT_EQ(out.find(".wav"), std::string::npos) << out;

  Picture first, picture;
  ASSERT_TRUE(ReadPicture(frames + "/frame-00001.bmp", first));
  EXPECT_EQ(first.width, 640u);
  EXPECT_EQ(first.height, 480u);
  const auto lit = std::find_if(first.rgb.begin(), first.rgb.end(), [](std::uint8_t c) { return c != 0; });
  EXPECT_EQ(lit, first.rgb.end()) << "pixel " << (lit - first.rgb.begin()) / 3 << " is not black";

  // (x, y) of the 640 x 480 window; the 448 lines of the 2D screen start at line 16.
  auto near = [](const Picture& p, int x, int y, std::uint32_t rgb) {
    const std::uint8_t* px = &p.rgb[3 * (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x))];
    const int want[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                         static_cast<int>(rgb >> 16)};
    for (int k = 0; k < 3; ++k)
      if (std::abs(px[k] - want[k]) > 24) return false;
    return true;
  };
  // Outside the panel only the club house's faint film grain lies over black.
  auto dark = [](const Picture& p, int x, int y) {
    const std::uint8_t* px = &p.rgb[3 * (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x))];
    return px[0] < 64 && px[1] < 64 && px[2] < 64;
  };
  // One of three chosen frames of the full-alpha window must show the band of picture a, the field
  // of picture b, the stem of the "L" and the bar.
  int shown = 0;
  for (const char* name : {"/frame-00070.bmp", "/frame-00100.bmp", "/frame-00130.bmp"}) {
    ASSERT_TRUE(ReadPicture(frames + name, picture)) << name;
    ASSERT_EQ(picture.width, 640u);
    ASSERT_EQ(picture.height, 480u);
    shown += near(picture, 10, 240, fixtures::kLogoBand) && near(picture, 138, 20, fixtures::kLogoField) &&
             near(picture, 176, 200, fixtures::kLogoLetter) && near(picture, 400, 334, fixtures::kLogoBar);
  }
  EXPECT_GE(shown, 1);
  // After the logo: the panel (its ground beside the warning mark, its frame's left edge, dark
  // outside), then the title (band, field, lawn), never the other way round.
  unsigned panelAt = 0, titleAt = 0;
  std::vector<Picture> titles;
  for (unsigned n : chosen) {
    if (n < 380) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05u.bmp", n);
    if (!ReadPicture(frames + name, picture)) continue;
    const bool panel = near(picture, 300, 16 + 190, fixtures::kMcGround) &&
                       near(picture, 65, 16 + 224, fixtures::kMcFrame) &&
                       near(picture, 84, 16 + 172, fixtures::kMcMark) && dark(picture, 320, 40);
    const bool shownTitle = near(picture, 10, 16 + 240, fixtures::kTitleBand) &&
                            near(picture, 138, 16 + 20, fixtures::kTitleSky) &&
                            near(picture, 600, 16 + 320, fixtures::kTitleLawn);
    if (panel && panelAt == 0) panelAt = n;
    if (shownTitle) {
      if (titleAt == 0) titleAt = n;
      titles.push_back(picture);
    }
  }
  EXPECT_NE(panelAt, 0u) << "no chosen frame shows the memory-card panel";
  ASSERT_NE(titleAt, 0u) << "no chosen frame shows the title";
  EXPECT_LT(panelAt, titleAt);
  // Two title frames differ only inside the start prompt (184 x 24 at (228, 356) of the screen).
  bool blinked = false;
  for (std::size_t a = 0; a < titles.size() && !blinked; ++a)
    for (std::size_t b = a + 1; b < titles.size() && !blinked; ++b) {
      bool inside = false, outside = false;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const std::size_t i = 3 * (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x));
          bool differs = false;
          for (int k = 0; k < 3; ++k) differs |= std::abs(titles[a].rgb[i + k] - titles[b].rgb[i + k]) > 8;
          if (!differs) continue;
          (x >= 228 && x < 412 && y >= 16 + 356 && y < 16 + 380 ? inside : outside) = true;
        }
      blinked = inside && !outside;
    }
  EXPECT_TRUE(blinked) << "no two title frames differ in the prompt alone";
  // Only chosen frames are saved (the program may end before the last ones are presented).
  for (const auto& entry : std::filesystem::directory_iterator(frames)) {
    const std::string name = entry.path().filename().string();
    const unsigned n = static_cast<unsigned>(std::strtoul(name.c_str() + 6, nullptr, 10));
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), n), chosen.end()) << name;
  }
  std::printf("panel at presented frame %u, title at %u\n", panelAt, titleAt);
}

}  // namespace

namespace {

// A start that cannot succeed ends at once with its message and a failure status, never a hang or a
// crash: on a copy of the demo folder, no data folder, a shader that is missing, damaged (the first
// and the last of the set), a folder or a named pipe.
TEST(Program, FailedStartsEndWithTheirMessageAndAFailureStatus) {
  struct Case {
    const char* what;
    std::function<void(const std::string& datat)> damage;
    const char* line;  // a line of standard error that must be there
  } cases[] = {
      // (The scratch folder keeps a shader set beside datat/ for classes that tests start directly.)
      {"no data folder",
       [](const std::string& d) {
         std::filesystem::remove_all(std::filesystem::path(d).parent_path() / "vsh");
         std::filesystem::remove_all(d);
       },
       "/work/datat\n"},
      {"missing shader", [](const std::string& d) { std::filesystem::remove(d + "/vsh/base.vsh"); },
       "vsh/base.vsh"},
      {"damaged shader",
       [](const std::string& d) { std::ofstream(d + "/vsh/base.vsh") << "vs.1.1\nnot an instruction\n"; },
       "vsh/base.vsh"},
      {"damaged last shader",
       [](const std::string& d) {
         std::ofstream(d + "/vsh/diffuse_offset.vsh", std::ios::app) << "mov oPos, c0, c1\n";
       },
       "vsh/diffuse_offset.vsh"},
      {"shader that is a folder",
       [](const std::string& d) {
         std::filesystem::remove(d + "/vsh/base_light.vsh");
         std::filesystem::create_directory(d + "/vsh/base_light.vsh");
       },
       "vsh/base_light.vsh"},
      {"shader that is a named pipe",
       [](const std::string& d) {
         std::filesystem::remove(d + "/vsh/base_shadow.vsh");
         mkfifo((d + "/vsh/base_shadow.vsh").c_str(), 0600);
       },
       "vsh/base_shadow.vsh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchHome home;
    UseDemoFolder(home);
    c.damage(home.root() + "/work/datat");
    const std::string errors = home.root() + "/stderr.txt";
    pid_t pid = StartProgramLogged(home, errors);
    ASSERT_GT(pid, 0);
    // A second on an idle machine; the time-out leaves room for a loaded build machine.
    int status = WaitFor(pid, 10000);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::string text = home.Read(errors) + home.Read(home.LogPath());
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
  }
}

}  // namespace
