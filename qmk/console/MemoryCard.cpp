/*
 * Implements the card calls on ordinary host files, with each outcome passed through McResult. An
 * open that allows writing goes through SaveFileOpen, which hands out a descriptor on a temporary
 * file and records it in g_pending; SaveFileClose looks the descriptor up again and renames the
 * temporary over the target. A write that falls short marks the record through SaveFileFail, which
 * turns the later close into a discard. Read-only handles never enter the map and are closed
 * directly.
 */
#include "qmk/console/MemoryCard.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "qmk/qmkBase/HostPath.h"

// One cell serves all handles, so an outcome must be collected before the next call overwrites it.
int McResult = 0;

namespace {

// A card file being written: the temporary file behind the handle and the file it will replace.
struct PendingWrite {
  std::string target;
  std::string temp;
  // Stays set until the close, even if later writes succeed.
  bool failed;
};

std::mutex g_pendingLock;
// Keyed by file descriptor and guarded by g_pendingLock; an entry lives from SaveFileOpen until
// SaveFileClose removes it.
std::map<int, PendingWrite> g_pending;

bool CopyContents(int from, int to) {
  char buffer[32768];
  for (;;) {
    ssize_t r = ::read(from, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    // Rewinds the copy, so the caller's first write lands at the start of the file and not behind
    // the old contents.
    if (r == 0) return ::lseek(to, 0, SEEK_SET) == 0;
    if (sceWrite(to, buffer, int(r)) != int(r)) return false;
  }
}

// On POSIX systems a rename survives a power loss only once the folder holding the name is synced
// too. Failure is not reported, as the new file is already in place.
void SyncFolder(const std::string& file) {
  std::string folder = file.substr(0, file.find_last_of('/') + 1);
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

constexpr const char* kTempInfix = ".saving-";

// Removes the temporary files beside target that no open handle of this process writes.
void RemoveStaleTemporaries(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string prefix = target.substr(slash == std::string::npos ? 0 : slash + 1) + kTempInfix;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::lock_guard<std::mutex> lock(g_pendingLock);
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    // mkostemp replaces the six X characters, so only names of exactly prefix plus six characters
    // qualify: for "a.dat", "a.dat.saving-Ab12Cd" does and "a.dat.saving-old" does not.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() != prefix.size() + 6) continue;
    const std::string path = folder + "/" + name;
    bool open = false;
    for (const auto& [fd, pending] : g_pending) open = open || pending.temp == path;
    if (!open) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

int SaveFileOpen(const std::string& hostPath, int mode) {
  std::string target = HostResolvePath(hostPath.c_str());
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  // errno still holds the reason of the failed stat here; a call placed in between could overwrite
  // it.
  if (!exists && !(mode & CRT_O_CREAT)) return errno == ENOENT ? MC_RESULT_NO_ENTRY : -1;
  // The file itself appears only by the rename at the close, whole: a new save too is never seen
  // empty or half written. Temporary files of saves that were killed are removed first.
  RemoveStaleTemporaries(target);
  std::string temp = target + kTempInfix + "XXXXXX";
  // Being in the target's folder keeps the later rename on one file system, where it is atomic.
  // The descriptor is open for reading and writing whatever access mode asks for, and temp
  // receives the final name.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? MC_RESULT_NO_ENTRY : -1;
  if (!(mode & CRT_O_TRUNC)) {
    // Writing into an existing file keeps whatever the writes do not cover.
    int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    bool copied = old >= 0 && CopyContents(old, fd);
    if (old >= 0) ::close(old);
    if (!copied) {
      ::close(fd);
      ::unlink(temp.c_str());
      return -1;
    }
  }
  std::lock_guard<std::mutex> lock(g_pendingLock);
  g_pending[fd] = PendingWrite{target, temp, false};
  return fd;
}

void SaveFileFail(int handle) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  auto it = g_pending.find(handle);
  if (it != g_pending.end()) it->second.failed = true;
}

int SaveFileClose(int handle) {
  PendingWrite pending;
  {
    std::lock_guard<std::mutex> lock(g_pendingLock);
    auto it = g_pending.find(handle);
    if (it == g_pending.end()) return HostFileClose(handle);
    pending = it->second;
    // The entry goes before the descriptor is closed: the system may give the same number to
    // another open at once, whose new entry would otherwise be erased or mistaken for this one.
    g_pending.erase(it);
  }
  bool ok = !pending.failed;
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents. "&& ok" stands last so that fsync and close run even after a failed
  // write, while the rename is skipped.
  ok = ::fsync(handle) == 0 && ok;
  ok = ::close(handle) == 0 && ok;
  ok = ok && ::rename(pending.temp.c_str(), pending.target.c_str()) == 0;
  if (!ok) {
    ::unlink(pending.temp.c_str());
    return MC_RESULT_FAILED;
  }
  SyncFolder(pending.target);
  return 0;
}

int McGetInfo(int /*port*/, int /*slot*/, int* type, int* free, int* format) {
  // The answers are constants for every port and slot; each output pointer may be null.
  if (type) *type = 2;
  if (free) *free = 8192;
  if (format) *format = 1;
  McResult = 0;
  return 0;
}

int McGetDir(int /*port*/, int /*slot*/, const char* path, unsigned /*mode*/, int maxEntries,
             SaveDirEntry* table) {
  McResult = ListSaveDirectory(path, maxEntries, table);
  return 0;
}

int McOpen(int /*port*/, int /*slot*/, const char* path, int mode) {
  char host[MAX_PATH];
  if (qmkMakeAppDataPath(host, path) != 0) {
    McResult = MC_RESULT_FAILED;
    return 0;
  }
  if (mode & CRT_O_CREAT) mode |= CRT_O_TRUNC;
  // Any access but pure reading takes the temporary file, so until McClose other readers still see
  // the old save.
  if ((mode & CRT_O_ACCMODE) != CRT_O_RDONLY) {
    McResult = SaveFileOpen(host, mode);
    return 0;
  }
  int fd = sceOpen(host, mode);
  // Only a missing file gets its own code; other failures pass on what sceOpen returned.
  McResult = fd >= 0 ? fd : errno == ENOENT ? MC_RESULT_NO_ENTRY : fd;
  return 0;
}

int McRead(int handle, void* buffer, int n) {
  McResult = sceRead(handle, buffer, n);
  return 0;
}

int McWrite(int handle, const void* buffer, int n) {
  int written = sceWrite(handle, buffer, n);
  // Any result other than n, an error as well as a short count, condemns the whole file.
  if (written == n) {
    McResult = written;
    return 0;
  }
  SaveFileFail(handle);
  McResult = MC_RESULT_FAILED;
  return 0;
}

int McClose(int handle) {
  McResult = SaveFileClose(handle);
  return 0;
}

int McFlush(int /*port*/, int /*slot*/) {
  McResult = 0;
  return 0;
}

int McMkdir(int /*port*/, int /*slot*/, const char* path) {
  McResult = CreateSaveDirectory(path);
  return 0;
}

int McSync(int /*mode*/, int* /*command*/, int* result) {
  // The outcome is not consumed: a second call hands back the same value.
  if (result) *result = McResult;
  return 1;
}

int McGetSlotMax(int port) { return port == 0 ? 1 : 0; }
