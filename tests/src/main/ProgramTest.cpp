#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchHome.h"
#include "Watchdog.h"

extern char** environ;

namespace {

// Starts the game program headless in the scratch folder; its process id, or -1.
pid_t StartProgram(const ScratchHome& home, const char* argument) {
  std::vector<std::string> env = {"XDG_DATA_HOME=" + home.root() + "/data",
                                  "XDG_CONFIG_HOME=" + home.root() + "/config", "SDL_VIDEODRIVER=dummy",
                                  "SDL_AUDIODRIVER=dummy", "HOME=" + home.root()};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = PELMO21T_PATH;
  std::string arg = argument;
  char* argv[] = {path.data(), arg.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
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

}  // namespace
