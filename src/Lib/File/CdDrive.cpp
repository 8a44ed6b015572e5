/*
 * Answers disc drive commands from ordinary host files. CdSearchFile must come first: it registers
 * a file and hands out its first sector, and CdRead and CdSeek turn such a sector back into the
 * file and an offset. Both commands finish before they return, leave their result in g_error and
 * then call the callback. The file list, the callback and the error are shared by all callers
 * without locking.
 */
#include "Lib/File/CdDrive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "qmk/qmkBase/HostPath.h"

namespace {

// Each file found gets 2^20 sectors (2 GB) of sector numbers, starting at 2^20.
constexpr int kFileShift = 20;

// A file's place in this list fixes its sector numbers, so entries are only appended, never moved
// or removed.
std::vector<std::string> g_files;
CdCallback g_callback = nullptr;
int g_error = 0;

// The upper 12 bits are the file number counted from 1, the lower 20 the sector within it:
// 0x200005 is sector 5 of g_files[1]. Number 0 belongs to no file.
bool FileOf(std::uint32_t sector, const std::string** file, std::uint32_t* first) {
  std::uint32_t index = sector >> kFileShift;
  if (index == 0 || index > g_files.size()) return false;
  *file = &g_files[index - 1];
  *first = sector & ((1u << kFileShift) - 1);
  return true;
}

// Called after g_error is set, so the callback can already query the result.
void Finish(int command) {
  if (g_callback) g_callback(command);
}

}  // namespace

void CdInit() { g_error = 0; }
void CdSetReadMode() {}
bool CdIsReady() { return true; }

bool CdSearchFile(const char* name, std::uint32_t* sector, std::uint32_t* size) {
  std::string path = name;
  while (!path.empty() && path[0] == '\\') path.erase(0, 1);
  std::size_t version = path.rfind(";1");
  if (version != std::string::npos && version + 2 == path.size()) path.resize(version);
  std::string host = HostResolvePath(path.c_str());
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::uint32_t index = 0;
  while (index < g_files.size() && g_files[index] != host) ++index;
  if (index == g_files.size()) {
    // Only 12 bits are left for the file number, which limits the list to 4095 entries.
    if (g_files.size() + 1 >= (1u << (32 - kFileShift))) return false;
    g_files.push_back(host);
  }
  *sector = (index + 1) << kFileShift;
  *size = std::uint32_t(st.st_size);
  return true;
}

// The return value is 1 even on failure; callers learn the outcome from CdGetError.
int CdRead(std::uint32_t sector, std::uint32_t count, void* buffer) {
  const std::string* file;
  std::uint32_t first;
  std::size_t bytes = std::size_t(count) * 2048;
  std::memset(buffer, 0, bytes);  // sectors past the end of the file read as zeros
  if (!FileOf(sector, &file, &first)) {
    g_error = 32;  // no file at that sector
    Finish(CD_COMMAND_READ);
    return 1;
  }
  int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
  g_error = 0;
  if (fd < 0) {
    g_error = 48;
  } else {
    if (::pread(fd, buffer, bytes, off_t(first) * 2048) < 0) g_error = 48;
    ::close(fd);
  }
  Finish(CD_COMMAND_READ);
  return 1;
}

// Nothing is moved, since each read carries its own sector; only the sector's file number is
// checked.
int CdSeek(std::uint32_t sector) {
  const std::string* file;
  std::uint32_t first;
  g_error = FileOf(sector, &file, &first) ? 0 : 32;
  Finish(CD_COMMAND_SEEK);
  return 1;
}

int CdGetError() { return g_error; }
void CdSetCallback(CdCallback callback) { g_callback = callback; }

const char* CdErrorText(int code) {
  switch (code) {
    case -1:
      return "sceCdGetError()関数の発行に失敗した";
    case 0:
      return "エラーは発生していない";
    case 1:
      return "アボートコマンドを受け取った";
    case 2:
      return "コマンドを発行できる状態にある";
    case 6:
      return "ドライブはコマンドを受け付けられない";
    case 19:
      return "コマンド処理中";
    case 20:
      return "ドライブ中のディスクには不適切";
    case 32:
      return "セクタ位置が異常";
    case 48:
      return "読み出し中問題が発生した";
    case 49:
      return "再生中にトレイが開けられた";
    default:
      return nullptr;
  }
}
