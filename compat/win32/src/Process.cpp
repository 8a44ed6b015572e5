// Process starts on posix_spawn, with the input-idle signal of the child read through a pipe.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Kernel.h"
#include "win32/errors.h"
#include "win32/files.h"
#include "win32/process.h"
#include "win32/sync.h"

extern char** environ;

namespace {

using win32::detail::KernelLock;
using win32::detail::KernelObject;

// The variable that hands the child the write end of the idle pipe.
constexpr char kIdleVariable[] = "PELMO_INPUT_IDLE_FD";

class ProcessObject : public KernelObject {
 public:
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return ended; }
  pid_t pid = 0;
  int idleFd = -1;  // read end; closed once the child was seen idle or gone
  bool ended = false;
  int exitCode = STILL_ACTIVE;
  ~ProcessObject() override {
    if (idleFd >= 0) ::close(idleFd);
  }
};

// Splits a Windows command line: blanks separate arguments outside double quotes; quotes are dropped.
std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, any = false;
  for (const char* p = line; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      any = true;
    } else if ((*p == ' ' || *p == '\t') && !quoted) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += *p;
      any = true;
    }
  }
  if (any) out.push_back(current);
  return out;
}

bool IsExecutable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// Our programs carry no ".exe": the name is tried without it first, then as written, each component
// found without regard to case.
std::optional<std::string> FindProgram(std::string windowsPath) {
  if (windowsPath.size() > 4 && strcasecmp(windowsPath.c_str() + windowsPath.size() - 4, ".exe") == 0) {
    std::optional<std::string> bare = win32::HostPath(windowsPath.substr(0, windowsPath.size() - 4).c_str());
    if (bare && IsExecutable(*bare)) return bare;
  }
  std::optional<std::string> host = win32::HostPath(windowsPath.c_str());
  if (host && IsExecutable(*host)) return host;
  return std::nullopt;
}

// Reaps the child so that a wait on its handle ends with its exit code.
void Reap(std::shared_ptr<ProcessObject> process) {
  int status = 0;
  while (::waitpid(process->pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(KernelLock());
  process->ended = true;
  process->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  process->WakeWaiters();
}

// The idle pipe we inherited belongs to our parent: a program we start must not keep it open, or the
// parent would wait for that program's loop instead of ours.
void KeepInheritedIdlePipeFromChildren() {
  const char* v = std::getenv(kIdleVariable);
  if (!v) return;
  const int fd = std::atoi(v);
  if (fd >= 3) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPCSTR currentDirectory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION info) {
  std::vector<std::string> args = SplitCommandLine(commandLine ? commandLine : "");
  std::string program = applicationName ? applicationName : (args.empty() ? "" : args[0]);
  if (program.empty() || !info) return Fail(ERROR_INVALID_PARAMETER);
  std::optional<std::string> path = FindProgram(program);
  if (!path) return Fail(ERROR_FILE_NOT_FOUND);
  std::optional<std::string> folder;
  if (currentDirectory) {
    folder = win32::HostPath(currentDirectory);
    if (!folder) return Fail(ERROR_DIRECTORY);
  }

  // Arguments are code page 932 like every narrow text of the programs; they pass unchanged.
  std::vector<char*> argv;
  if (args.empty()) args.push_back(program);
  args[0] = *path;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  KeepInheritedIdlePipeFromChildren();
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, kIdleVariable, sizeof kIdleVariable - 1) != 0) envText.push_back(*e);
  envText.push_back(std::string(kIdleVariable) + "=" + std::to_string(pipeFds[1]));
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Duplicating the write end onto itself clears its close-on-exec flag in the child only.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], pipeFds[1]);
  if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path->c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    return Fail(rc == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
  }
  auto process = std::make_shared<ProcessObject>();
  process->pid = pid;
  process->idleFd = pipeFds[0];
  std::thread(Reap, process).detach();
  info->hProcess = win32::detail::AddHandle(process);
  info->hThread = win32::detail::AddHandle(std::make_shared<KernelObject>());
  info->dwProcessId = static_cast<DWORD>(pid);
  info->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

DWORD WaitForInputIdle(HANDLE handle, DWORD milliseconds) {
  auto process = win32::detail::FindHandleAs<ProcessObject>(handle);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (process->idleFd < 0) return 0;
  pollfd p{process->idleFd, POLLIN, 0};
  const int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds);
  int n;
  while ((n = ::poll(&p, 1, timeout)) < 0 && errno == EINTR) {
  }
  if (n == 0) return WAIT_TIMEOUT;
  // A byte: the child's message loop runs; end of file: the child is gone without one.
  char byte;
  (void)!::read(process->idleFd, &byte, 1);
  ::close(process->idleFd);
  process->idleFd = -1;
  return 0;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
  auto process = win32::detail::FindHandleAs<ProcessObject>(handle);
  if (!process || !exitCode) return Fail(ERROR_INVALID_HANDLE);
  std::lock_guard<std::mutex> lock(KernelLock());
  *exitCode = static_cast<DWORD>(process->exitCode);
  return TRUE;
}

namespace {

volatile sig_atomic_t g_signalExitCode = 0;

void EndOnSignal(int) { ::_exit(g_signalExitCode); }

}  // namespace

namespace win32 {

void EndProcessOnSignals(int exitCode) {
  g_signalExitCode = exitCode;
  struct sigaction action {};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void SignalInputIdle() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* v = std::getenv(kIdleVariable);
    if (!v) return;
    char* end = nullptr;
    const long fd = std::strtol(v, &end, 10);
    ::unsetenv(kIdleVariable);
    if (end == v || *end != '\0' || fd < 3 || fcntl(static_cast<int>(fd), F_GETFD) < 0) return;
    (void)!::write(static_cast<int>(fd), "1", 1);
    ::close(static_cast<int>(fd));
  });
}

}  // namespace win32
