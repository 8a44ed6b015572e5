#pragma once
// A program a test starts as a user would: its arguments, the test's environment with some
// variables changed, its standard error kept in a file; waits that give up, and signals.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

class ChildProcess {
 public:
  // Starts program in folder; env entries "NAME=value" replace the test's, "NAME" alone removes it.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& env, const std::string& folder, std::string errorFile)
      : errorFile_(std::move(errorFile)) {
    std::vector<std::string> text;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& change : env) replaced = replaced || change.substr(0, change.find('=')) == name;
      if (!replaced) text.push_back(entry);
    }
    for (const std::string& change : env)
      if (change.find('=') != std::string::npos) text.push_back(change);
    std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
    for (std::string& e : text) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void Signal(int signal) const {
    if (pid_ > 0 && !ended_) ::kill(pid_, signal);
  }
  // True once the program ended within ms.
  bool WaitForEnd(unsigned ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!ended_ && pid_ > 0) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ended_;
  }
  bool Running() { return started() && !WaitForEnd(0); }
  // The exit code; -1 unless the program ended by exiting.
  int ExitCode() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  std::string ErrorText() const {
    std::ifstream in(errorFile_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  std::string errorFile_;
};
