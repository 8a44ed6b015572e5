/*
 * Implements the Win32 file, folder and search calls on top of the Linux ones. Names arrive in
 * code page 932 with backslashes; HostPath turns them into UTF-8 paths with slashes and finds
 * entries whose case differs. Failures end up as a Win32 code in the thread's last error.
 * FindFirstFileA reads the matches of a whole folder into a Search object behind a handle,
 * FindNextFileA hands them out one by one, and FindClose ends the search.
 */
#include "win32/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Errors.h"
#include "Kernel.h"
#include "win32/codepage.h"
#include "win32/errors.h"
#include "win32/sync.h"

using namespace win32::detail;

namespace {

// Unix time zero expressed as a FILETIME, which counts 100-nanosecond steps since 1601.
constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes outside A to Z must match exactly, so accented or Japanese letters are not folded.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Does not follow links, so a link whose target is missing still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to ASCII case (the exact name first).
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  // An empty folder means the current directory, since HostPath starts a relative path with an
  // empty prefix.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    if (SameIgnoringAsciiCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Windows wildcard match on code page 932 names: '?' is one character, '*' any run; letters
// compare without regard to ASCII case.
bool WildcardMatch(const char* p, const char* n) {
  while (*p) {
    if (*p == '*') {
      while (*p == '*') ++p;
      if (!*p) return true;
      // Tries the rest of the pattern at each character of the name and also at its end, so "*a"
      // matches "bba" on the third try. Stepping by whole characters keeps the second byte of a
      // two-byte character from being taken for a character of its own.
      for (const char* s = n;;) {
        if (WildcardMatch(p, s)) return true;
        if (!*s) return false;
        s += (win32::IsCp932LeadByte(static_cast<unsigned char>(*s)) && s[1]) ? 2 : 1;
      }
    }
    if (!*n) return false;
    const int pn = (win32::IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1;
    const int nn = (win32::IsCp932LeadByte(static_cast<unsigned char>(*n)) && n[1]) ? 2 : 1;
    // The '?' is one pattern byte but uses up a whole name character, be it one byte or two.
    if (*p == '?') {
      p += 1;
    } else {
      if (pn != nn) return false;
      // The second byte of a two-byte character can have the value of an ASCII letter, so such
      // characters are compared without case folding.
      if (pn == 1 ? FoldAscii(*p) != FoldAscii(*n) : (p[0] != n[0] || p[1] != n[1])) return false;
      p += pn;
    }
    n += nn;
  }
  return !*n;
}

bool PatternMatch(const std::string& pattern, const std::string& name) {
  if (WildcardMatch(pattern.c_str(), name.c_str())) return true;
  // "x*.*" also matches names without a dot, as on Windows.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return WildcardMatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

FILETIME ToFileTime(const timespec& t) {
  // One second after the Unix epoch gives 10000000 + 116444736000000000; the sum is then split
  // into two 32-bit halves.
  std::int64_t v = static_cast<std::int64_t>(t.tv_sec) * 10000000 + t.tv_nsec / 100 + kFileTimeUnixEpoch;
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFF),
                  static_cast<DWORD>(static_cast<std::uint64_t>(v) >> 32)};
}

// Follows links, so an entry is described by its target, and a link without one returns false and
// is left out of the listing. The name is copied with its terminator, so it must be shorter than
// MAX_PATH; FindFirstFileA skips longer ones before calling.
bool Describe(const std::string& path, const std::string& cp932Name, WIN32_FIND_DATAA* d) {
  struct statx sx;
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  std::memset(d, 0, sizeof *d);
  const bool folder = S_ISDIR(sx.stx_mode);
  d->dwFileAttributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(sx.stx_mode & S_IWUSR)) d->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  auto ts = [](const struct statx_timestamp& t) { return timespec{t.tv_sec, t.tv_nsec}; };
  d->ftLastWriteTime = ToFileTime(ts(sx.stx_mtime));
  d->ftLastAccessTime = ToFileTime(ts(sx.stx_atime));
  // Where the file system reports no birth time, the last write time stands in for it.
  d->ftCreationTime = (sx.stx_mask & STATX_BTIME) ? ToFileTime(ts(sx.stx_btime)) : d->ftLastWriteTime;
  if (!folder) {
    d->nFileSizeLow = static_cast<DWORD>(sx.stx_size & 0xFFFFFFFF);
    d->nFileSizeHigh = static_cast<DWORD>(sx.stx_size >> 32);
  }
  std::memcpy(d->cFileName, cp932Name.c_str(), cp932Name.size() + 1);
  return true;
}

// A snapshot of the matches, so later changes in the folder do not show; next is the index of the
// entry to hand out next.
class Search : public KernelObject {
 public:
  std::vector<WIN32_FIND_DATAA> found;
  std::size_t next = 0;
};

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

namespace win32 {

// Returns no value for a null name or one that cannot be converted, and an empty string for an
// empty name. A path that exists as written is returned at once. With a folder "save" that has no
// such file, "SAVE\Slot1.dat" becomes "save/" plus "Slot1.dat", so a new file lands in the
// existing folder.
std::optional<std::string> HostPath(const char* windowsPath) {
  if (!windowsPath) return std::nullopt;
  std::optional<std::string> utf8 = Cp932ToUtf8Exact(windowsPath);
  if (!utf8) return std::nullopt;
  std::string path = *utf8;
  // Done after the conversion, because in code page 932 a backslash byte can be the second half of
  // a character, which cannot happen in UTF-8.
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || Exists(path)) return path;
  // Walk the components; the first one that is missing even without regard to case ends the
  // walk, and the rest stays as written (it may be about to be created).
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::size_t end = slash == std::string::npos ? path.size() : slash;
    std::string part = path.substr(pos, end - pos);
    std::string candidate = resolved + part;
    if (!part.empty() && part != "." && part != ".." && !Exists(candidate)) {
      std::string match = FindIgnoringCase(resolved, part);
      if (match.empty()) return resolved + path.substr(pos);
      candidate = resolved + match;
    }
    if (slash == std::string::npos) return candidate;
    resolved = candidate + "/";
    pos = slash + 1;
  }
  return resolved;
}

}  // namespace win32

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  std::optional<std::string> host = win32::HostPath(path);
  if (!host) return Fail(ERROR_INVALID_NAME);
  if (host->empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (::mkdir(host->c_str(), 0777) != 0) return Fail(ErrorFromErrno(errno, *host));
  return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
  std::optional<std::string> host = win32::HostPath(path);
  if (!host) return Fail(ERROR_INVALID_NAME);
  if (host->empty()) return Fail(ERROR_PATH_NOT_FOUND);
  struct stat st;
  // Uses lstat, so a link to a folder is deleted as a link while a real folder is refused.
  if (::lstat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(host->c_str()) != 0) return Fail(ErrorFromErrno(errno, *host));
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path) {
  std::optional<std::string> host = win32::HostPath(path);
  struct stat st;
  if (!host || host->empty() || ::lstat(host->c_str(), &st) != 0) {
    SetLastError(host && !host->empty() ? ErrorFromErrno(errno, *host) : ERROR_INVALID_NAME);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISLNK(st.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL RemoveDirectoryA(LPCSTR path) {
  std::optional<std::string> host = win32::HostPath(path);
  if (!host) return Fail(ERROR_INVALID_NAME);
  if (host->empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (::rmdir(host->c_str()) != 0) {
    // Saved because the lstat below can change errno. ENOTDIR for a path that lstat finds means
    // the path itself is not a folder; otherwise the shared mapping answers ERROR_PATH_NOT_FOUND.
    int err = errno;
    struct stat st;
    if (err == ENOTDIR && ::lstat(host->c_str(), &st) == 0) return Fail(ERROR_DIRECTORY);
    // POSIX lets rmdir report a folder that is not empty as EEXIST, which the shared mapping would
    // turn into ERROR_ALREADY_EXISTS.
    return Fail(err == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(err, *host));
  }
  return TRUE;
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Split at the last separator ('\' can be the second byte of a character, so walk characters).
  const char* cut = nullptr;
  for (const char* p = pattern; *p; ++p) {
    if (win32::IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
    } else if (*p == '\\' || *p == '/') {
      cut = p;
    }
  }
  // "Data\*.sav" splits into "Data\" and "*.sav"; keeping the separator lets a pattern in the root
  // yield "\" rather than an empty folder.
  std::string folderName = cut ? std::string(pattern, cut - pattern + 1) : std::string();
  std::string namePattern = cut ? std::string(cut + 1) : std::string(pattern);
  std::optional<std::string> folder =
      folderName.empty() ? std::optional<std::string>("./") : win32::HostPath(folderName.c_str());
  if (!folder) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  if (!folder->empty() && folder->back() != '/') *folder += '/';
  DIR* dir = ::opendir(folder->c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, *folder));
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<Search>();
  while (dirent* e = ::readdir(dir)) {
    // A name with no code-page-932 form cannot be named by the program, so it is not listed.
    std::optional<std::string> name = win32::Utf8ToCp932Exact(e->d_name);
    if (!name || name->size() >= MAX_PATH || !PatternMatch(namePattern, *name)) continue;
    WIN32_FIND_DATAA d;
    if (Describe(*folder + e->d_name, *name, &d)) search->found.push_back(d);
  }
  ::closedir(dir);
  // Listed in name order without regard to case, "." and ".." first, as the original file system does.
  std::sort(search->found.begin(), search->found.end(),
            [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
              auto rank = [](const char* n) {
                return std::strcmp(n, ".") == 0 ? 0 : std::strcmp(n, "..") == 0 ? 1 : 2;
              };
              if (rank(a.cFileName) != rank(b.cFileName)) return rank(a.cFileName) < rank(b.cFileName);
              return ::strcasecmp(a.cFileName, b.cFileName) < 0;
            });
  if (search->found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = search->found[0];
  search->next = 1;
  return AddHandle(search);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data) {
  std::shared_ptr<Search> search = FindHandleAs<Search>(handle);
  if (!search || !data) return Fail(ERROR_INVALID_HANDLE);
  if (search->next >= search->found.size()) return Fail(ERROR_NO_MORE_FILES);
  *data = search->found[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // Refuses other handles first, because CloseHandle would close an object of any kind.
  if (!FindHandleAs<Search>(handle)) return Fail(ERROR_INVALID_HANDLE);
  return CloseHandle(handle);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  std::optional<std::string> host = win32::HostPath(path);
  if (!host) return Fail(ERROR_INVALID_NAME);
  if (host->empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // Changes the folder of the whole process, and with it the place where relative paths given to
  // HostPath start.
  if (::chdir(host->c_str()) != 0)
    return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFromErrno(errno, *host));
  return TRUE;
}

DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
  char link[4096];
  // The call adds no terminator, so the returned count is used as the length.
  ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
  if (n <= 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::optional<std::string> name = win32::Utf8ToCp932Exact(std::string(link, static_cast<std::size_t>(n)));
  if (!name) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  // A slash is never the second byte of a code page 932 character, so replacing single bytes is
  // enough here.
  std::replace(name->begin(), name->end(), '/', '\\');
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A name that does not fit is cut to size - 1 bytes and terminated, and size is returned: of 20
  // bytes with a size of 10, 9 are kept and 10 is returned.
  if (name->size() >= size) {
    std::memcpy(fileName, name->data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, name->c_str(), name->size() + 1);
  return static_cast<DWORD>(name->size());
}
