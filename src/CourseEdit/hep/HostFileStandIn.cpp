#include "CourseEdit/hep/HostFileStandIn.h"

#include <cstdint>

bool HostFileStandIn::Open(const char* path, int, int) {
  Close();
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return false;
  }
  const long end = std::ftell(file);
  if (end < 0 || static_cast<unsigned long>(end) >= UINT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  m_pFile = file;
  m_nSize = static_cast<uint32_t>(end);
  return true;
}

bool HostFileStandIn::ReadSync(void* buffer, int size) {
  if (!m_pFile) return false;
  const uint32_t want = size < 0 ? m_nSize : static_cast<uint32_t>(size);
  return std::fread(buffer, 1, want, m_pFile) == want;
}

void HostFileStandIn::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
  m_nSize = 0;
}
