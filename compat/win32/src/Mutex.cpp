// Named mutexes as lock files: the holder keeps an flock on the file while its handle lives.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Kernel.h"
#include "win32/errors.h"
#include "win32/process.h"

namespace {

using win32::detail::KernelObject;

class MutexObject : public KernelObject {
 public:
  explicit MutexObject(int fd) : fd_(fd) {}
  ~MutexObject() override { ::close(fd_); }  // closing the file drops its lock

 private:
  int fd_;
};

// Names held by this process: a second handle of the same name shares the first one's lock.
std::map<std::string, std::weak_ptr<MutexObject>>& Held() {
  static auto* held = new std::map<std::string, std::weak_ptr<MutexObject>>;
  return *held;
}
std::mutex g_heldLock;

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

namespace win32 {

std::string MutexLockPath(const char* name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder =
      runtime && *runtime ? std::filesystem::path(runtime) : std::filesystem::temp_directory_path();
  // Only plain characters reach the file name, so no name can point outside the folder.
  std::string file = "pelmo21t-";
  for (const char* p = name; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    file += (std::isalnum(c) || c == '-' || c == '{' || c == '}' || c == '_') ? static_cast<char>(c) : '_';
  }
  return (folder / (file + ".lock")).string();
}

}  // namespace win32

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_heldLock);
  if (auto held = Held()[name].lock()) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return win32::detail::AddHandle(held);
  }
  const int fd = OpenLockFile(win32::MutexLockPath(name));
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  auto object = std::make_shared<MutexObject>(fd);
  if (taken) Held()[name] = object;
  SetLastError(taken ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return win32::detail::AddHandle(object);
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_heldLock);
  if (auto held = Held()[name].lock()) return win32::detail::AddHandle(held);
  const int fd = ::open(win32::MutexLockPath(name).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Free when we can take it ourselves; then nobody holds the name.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return win32::detail::AddHandle(std::make_shared<MutexObject>(fd));
}
