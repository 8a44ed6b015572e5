/*
 * Reads regular host files through a descriptor that Open acquires and Close gives up; Open closes
 * the previous file first.
 */
#include "Lib/Sound/FileStandIn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <cstring>

CFileDeviceStandIn g_FileDevice;

CFile::~CFile() { Close(); }

bool CFile::Open(const char* path, std::uint32_t, bool) {
  Close();
  auto host = win32::HostPath(path);
  if (!host) return false;
  int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The upper limit is the largest multiple of 2,048 that fits an int, so the rounded size can
  // still be passed to ReadSync.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0 || st.st_size > 0x7FFFF800) {
    ::close(fd);
    return false;
  }
  m_nHandle = fd;
  m_nSize = std::uint32_t(st.st_size);
  return true;
}

void CFile::Close() {
  if (m_nHandle >= 0) ::close(m_nHandle);
  m_nHandle = -1;
  m_nSize = 0;
}

std::uint32_t CFile::GetSize() const { return (m_nSize + 2047) / 2048 * 2048; }

int CFile::ReadSync(void* buffer, int n) {
  if (m_nHandle < 0) return 0;
  if (n < 0) n = int(GetSize());
  // Clearing first pads a short read: asking 4,096 bytes of a 3,000-byte file returns 3,000 and
  // leaves 1,096 zeros.
  std::memset(buffer, 0, std::size_t(n));
  int done = 0;
  while (done < n) {
    ssize_t got = ::read(m_nHandle, static_cast<char*>(buffer) + done, std::size_t(n - done));
    if (got <= 0) break;
    done += int(got);
  }
  return done;
}
