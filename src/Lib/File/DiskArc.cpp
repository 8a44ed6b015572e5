#include "Lib/File/DiskArc.h"

#include <cstdio>
#include <cstring>

#include "Lib/Memory/MainHeap.h"

CDiskArc::CDiskArc() : m_bEntryOpen(0), m_pImage(nullptr), m_nStart(0), m_nPosition(0), m_nSize(0) {}

CDiskArc::~CDiskArc() {
  m_bEntryOpen = 0;
  m_Data.Close();
  operator delete(m_pImage);
}

bool CDiskArc::Open(const char* name) {
  char path[256];
  if (std::snprintf(path, sizeof path, "%s.qph", name) >= int(sizeof path)) return false;
  CFile qph;
  if (!qph.Open(path, 0)) return false;
  std::uint32_t size = qph.GetSize();
  operator delete(m_pImage);
  m_pImage = static_cast<std::uint8_t*>(operator new(size, __FILE__, 49));
  int got = qph.ReadSync(m_pImage, -1);
  qph.Close();
  // A directory without its magic would make every lookup read through a missing table: such an
  // archive is refused, and the file device frees it.
  if (got <= 0 || !m_Dir.Attach(m_pImage, std::size_t(got))) return false;
  if (std::snprintf(path, sizeof path, "%s.arc", name) >= int(sizeof path)) return false;
  return m_Data.Open(path, 0);
}

std::int32_t CDiskArc::Locate(const char* path, std::uint32_t* size) {
  char folder[260];
  if (!m_Dir.IsValid() || std::strlen(path) >= sizeof folder) return -1;
  std::strcpy(folder, path);
  char* slash = std::strrchr(folder, '/');
  const char* name = path;
  m_Dir.SetDir("/");
  if (slash) {
    name = path + (slash - folder) + 1;
    slash[1] = '\0';
  }
  // A folder the archive does not hold leaves the root current, so the name is looked up there.
  m_Dir.SetDir(folder);
  std::int32_t offset = m_Dir.Find(name, size);
  // Readers size their buffers by the entry: one reaching past the data file is not the archive's,
  // and the loose file (if any) is used instead.
  if (offset >= 0 && std::uint64_t(std::uint32_t(offset)) + *size > m_Data.GetExactSize()) {
    FileLog("CDiskArc : entry past the data file (%s)", path);
    return -1;
  }
  return offset;
}

bool CDiskArc::Exists(const char* path) {
  if (m_bEntryOpen) return false;
  std::uint32_t size;
  return Locate(path, &size) >= 0;
}

bool CDiskArc::OpenEntry(const char* path) {
  if (m_bEntryOpen) return false;
  std::uint32_t size;
  std::int32_t offset = Locate(path, &size);
  if (offset < 0) return false;
  m_nSize = std::uint32_t((std::uint64_t(size) + 2047) / 2048 * 2048);
  m_Data.Seek(offset, 0);
  m_nStart = m_nPosition = std::uint32_t(offset);
  m_bEntryOpen = 1;
  return true;
}

bool CDiskArc::CloseEntry() {
  bool r = m_Data.Sync();
  m_bEntryOpen = 0;
  m_nStart = m_nPosition = m_nSize = 0;
  return r;
}

void CDiskArc::Read(void* buffer, int n) {
  if (!m_bEntryOpen) return;
  m_Data.ReadSync(buffer, n);
  m_nPosition += std::uint32_t(n);
}

void CDiskArc::ReadAsync(void* buffer, int n) {
  if (!m_bEntryOpen) return;
  m_Data.ReadAsync(buffer, n);
  m_nPosition += std::uint32_t(n);
}

void CDiskArc::Seek(int offset, int origin) {
  if (origin == 0)
    m_nPosition = m_nStart + std::uint32_t(offset);
  else if (origin == 1)
    m_nPosition += std::uint32_t(offset);
  else if (origin == 2)
    m_nPosition = m_nStart + m_nSize + std::uint32_t(offset);
  if (m_bEntryOpen) m_Data.Seek(int(m_nPosition), 0);
}

bool CDiskArc::IsReady() { return m_bEntryOpen ? m_Data.IsReady() : true; }

void CDiskArc::Sync() {
  if (m_bEntryOpen) m_Data.Sync();
}
