/*
 * Turns the game's file calls into Linux system calls. Opening translates the mode bits, drops the
 * device prefix and resolves the path, and the descriptor it returns is the handle that the read,
 * write, seek and close calls take. No table of open files is kept, so the caller owns each handle
 * until it closes it. Status queries take a path instead of a handle and convert their time stamps
 * to local time.
 */
#include "qmk/qmkBase/HostFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "qmk/qmkBase/HostPath.h"

int CrtToPosixOpenFlags(int mode) {
  // Close-on-exec keeps these descriptors from leaking into a program the process starts.
  int flags = O_CLOEXEC;
  switch (mode & CRT_O_ACCMODE) {
    case CRT_O_RDONLY:
      flags |= O_RDONLY;
      break;
    case CRT_O_WRONLY:
      flags |= O_WRONLY;
      break;
    case CRT_O_RDWR:
      flags |= O_RDWR;
      break;
    default:
      return -1;
  }
  // For example 0x0301 (write, create, truncate) becomes O_WRONLY | O_CREAT | O_TRUNC, while
  // 0x0200 alone is refused below.
  bool writes = (mode & CRT_O_ACCMODE) != CRT_O_RDONLY;
  if (mode & CRT_O_TRUNC) {
    if (!writes) return -1;  // truncation needs write access
    flags |= O_TRUNC;
  }
  if (mode & CRT_O_APPEND) flags |= O_APPEND;
  if (mode & CRT_O_CREAT) {
    flags |= O_CREAT;
    if (mode & CRT_O_EXCL) flags |= O_EXCL;  // exclusive has a meaning only with create
  }
  return flags;
}

int sceOpen(const char* path, int mode) {
  if (!path) return -1;
  int flags = CrtToPosixOpenFlags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return -1;
  }
  // With true, "host0:trace.txt" becomes "trace.txt" but "c:\x" stays whole for the resolver.
  std::string host = HostResolvePath(HostDropDevicePrefix(path, true));
  // The 0600 matters only when the call creates the file: access for the owner alone.
  int fd = ::open(host.c_str(), flags, 0600);
  return fd < 0 ? -1 : fd;
}

int HostFileClose(int handle) { return ::close(handle) == 0 ? 0 : -1; }

int sceRead(int handle, void* buffer, int n) {
  if (n <= 0) return n == 0 ? 0 : -1;
  auto* p = static_cast<char*>(buffer);
  int total = 0;
  while (total < n) {
    ssize_t r = ::read(handle, p + total, std::size_t(n - total));
    // A signal arrived before any byte was moved, so the same read is simply repeated.
    if (r < 0 && errno == EINTR) continue;
    // Bytes already in the buffer outrank the error: the caller gets their count, and -1 only when
    // nothing was read.
    if (r < 0) return total > 0 ? total : -1;
    if (r == 0) break;
    total += int(r);
  }
  return total;
}

int sceWrite(int handle, const void* buffer, int n) {
  if (n <= 0) return n == 0 ? 0 : -1;
  const auto* p = static_cast<const char*>(buffer);
  int total = 0;
  while (total < n) {
    ssize_t r = ::write(handle, p + total, std::size_t(n - total));
    if (r < 0 && errno == EINTR) continue;
    // A full disk ends the write; the caller sees fewer bytes than it asked for.
    if (r <= 0) return total > 0 ? total : -1;
    total += int(r);
  }
  return total;
}

int HostFileSeek(int handle, int offset, int origin) {
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return -1;
  off_t r = ::lseek(handle, offset, whence);
  // The position is returned as an int, so one above 0x7FFFFFFF is reported as a failure.
  if (r < 0 || r > 0x7FFFFFFF) return -1;
  return int(r);
}

int HostFileIoctl(int /*handle*/, int request, int* out) {
  if (request == 1 && out) *out = 0;
  return 0;
}

bool ConsoleTimeFromHost(std::int64_t seconds, ConsoleTime* out) {
  std::time_t t = std::time_t(seconds);
  std::tm tm;
  if (!::localtime_r(&t, &tm)) return false;
  int year = tm.tm_year + 1900;
  out->reserved = 0;
  out->second = std::uint8_t(tm.tm_sec);
  out->minute = std::uint8_t(tm.tm_min);
  out->hour = std::uint8_t(tm.tm_hour);
  out->day = std::uint8_t(tm.tm_mday);
  out->month = std::uint8_t(tm.tm_mon + 1);
  // The year 2024 is stored as 24 here and 20 below.
  out->yearLow = std::uint8_t(year % 100);
  out->yearHigh = std::uint8_t(year / 100);
  return true;
}

int sceGetstat(const char* path, ConsoleStat* out) {
  if (!path || !out) return -1;
  std::string host = HostResolvePath(HostDropDevicePrefix(path, false));
  struct statx sx;
  if (::statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return -1;
  // Cleared only after the query succeeded; fields not set below, and a time that fails to
  // convert, stay zero.
  std::memset(out, 0, sizeof *out);
  std::uint32_t mode = S_ISDIR(sx.stx_mode)   ? CONSOLE_STAT_DIRECTORY
                       : S_ISREG(sx.stx_mode) ? CONSOLE_STAT_FILE
                                              : CONSOLE_STAT_OTHER;
  // Only the owner's bits are tested, yet each constant sets three bits: a regular file of mode
  // 0644 gives 0x2000 | 0x124 | 0x92 = 0x21B6.
  if (sx.stx_mode & S_IRUSR) mode |= CONSOLE_STAT_READ;
  if (sx.stx_mode & S_IWUSR) mode |= CONSOLE_STAT_WRITE;
  if (sx.stx_mode & S_IXUSR) mode |= CONSOLE_STAT_EXECUTE;
  out->mode = mode;
  out->size = std::uint32_t(sx.stx_size);
  // File systems without a birth time report the modification time as creation.
  std::int64_t born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
  ConsoleTimeFromHost(born, &out->created);
  ConsoleTimeFromHost(sx.stx_atime.tv_sec, &out->accessed);
  ConsoleTimeFromHost(sx.stx_mtime.tv_sec, &out->modified);
  return 0;
}
