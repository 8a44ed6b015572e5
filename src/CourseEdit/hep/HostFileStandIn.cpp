/*
 * Reads a whole host file through stdio. Open measures it by seeking to the end and back, and sets
 * handle and size together only once everything has succeeded, so a failed Open leaves the object
 * closed.
 */
#include "CourseEdit/hep/HostFileStandIn.h"

#include <cstdint>

bool HostFileStandIn::Open(const char* path, uint32_t, bool) {
  Close();
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return false;
  }
  const long end = std::ftell(file);
  // ftell gives -1 on failure.
  if (end < 0 || end >= INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  m_pFile = file;
  m_nSize = static_cast<uint32_t>(end);
  return true;
}

int HostFileStandIn::ReadSync(void* buffer, int n) {
  if (!m_pFile) return 0;
  const size_t want = n < 0 ? m_nSize : static_cast<size_t>(n);
  return static_cast<int>(std::fread(buffer, 1, want, m_pFile));
}

void HostFileStandIn::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
  m_nSize = 0;
}
