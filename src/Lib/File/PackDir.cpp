/*
 * Finds files by path in a pack directory held in memory. The table is read in place and the image
 * is not copied, so the image must outlive the object. Entries form one flat list in which a
 * directory is followed by its whole subtree: its size field holds the index just after that
 * subtree, and its offset field the index of its parent. SetDir, FindFile, Find and GetData all
 * resolve their paths through Lookup.
 */
#include "Lib/File/PackDir.h"

#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  std::uint32_t v;
  // Copied bytewise because the image need not be aligned for a 32-bit load.
  std::memcpy(&v, p, 4);
  return v;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

CPackDir::CPackDir(const void* image, std::size_t size) {
  Clear();
  Attach(image, size);
}

void CPackDir::Clear() {
  m_pImage = nullptr;
  m_pEntries = nullptr;
  m_pHeaderNames = nullptr;
  m_nCount = 0;
  m_pNames = nullptr;
  m_nWord2 = 0;
  m_nCurDir = 0;
  m_Found = PackEntry{nullptr, 0, 0};
  m_nImageSize = 0;
  m_nNamesSize = 0;
}

bool CPackDir::Attach(const void* image, std::size_t size) {
  if (!image) return false;
  return Parse(image, size, this);
}

bool CPackDir::Parse(const void* image, std::size_t size, CPackDir* view) {
  const auto* p = static_cast<const std::uint8_t*>(image);
  if (size < sizeof(PackDirHeader) || ReadU32(p) != kPackDirMagic) return false;
  // 64-bit sums keep a large offset or count from wrapping round and passing the size checks.
  std::uint64_t table = ReadU32(p + 4);
  // The root's word 2 is the entry count; the table and the names behind it must fit the image.
  if (table + sizeof(PackDirEntry) > size) return false;
  std::uint64_t count = ReadU32(p + table + 8);
  std::uint64_t names = table + count * sizeof(PackDirEntry);
  if (count == 0 || names > size) return false;
  std::uint32_t headerNames = ReadU32(p + 12);
  // Nothing is stored before the last check has passed, so a failed Attach keeps the earlier view.
  view->m_pImage = p;
  view->m_nImageSize = size;
  view->m_pEntries = p + table;
  view->m_pHeaderNames = headerNames < size ? reinterpret_cast<const char*>(p + headerNames) : nullptr;
  view->m_nCount = std::uint32_t(count);
  view->m_pNames = reinterpret_cast<const char*>(p + names);
  view->m_nNamesSize = size - names;
  view->m_nWord2 = ReadU32(p + 8);
  view->m_nCurDir = 0;
  return true;
}

PackDirEntry CPackDir::Entry(std::uint32_t i) const {
  PackDirEntry e;
  std::memcpy(&e, m_pEntries + std::size_t(i) * sizeof(PackDirEntry), sizeof e);
  return e;
}

std::uint32_t CPackDir::ChildEnd(std::uint32_t dir) const {
  if (dir != 0 && !IsDirectory(dir)) return dir + 1;  // a file has no children
  std::uint32_t end = Entry(dir).size;
  // Clamped so that a damaged size cannot lead the walk past the table.
  return end > m_nCount ? m_nCount : end;
}

bool CPackDir::NameEquals(std::uint32_t i, const char* name, std::size_t length) const {
  if (length == 0) return false;
  std::size_t at = Entry(i).name & 0xFFFFFF;
  // With 10 bytes of names and an offset of 6, 4 remain, so a name of at most 3 characters fits.
  if (at >= m_nNamesSize || length >= m_nNamesSize - at) return false;  // name plus terminator
  const char* entry = m_pNames + at;
  for (std::size_t k = 0; k < length; ++k) {
    if (LowerAscii(entry[k]) != LowerAscii(name[k])) return false;
  }
  return entry[length] == '\0';
}

int CPackDir::Lookup(const char* path) const {
  if (!m_pImage || !path) return -1;
  std::uint32_t cur = std::uint32_t(m_nCurDir);
  const char* p = path;
  for (;;) {
    // Reached with an empty path, which means the current directory, or after a trailing slash.
    if (*p == '\0') return int(cur);
    if (*p == '/') {
      cur = 0;
      ++p;
      continue;
    }
    if (p[0] == '.' && p[1] == '/') {
      p += 2;
      continue;
    }
    if (p[0] == '.' && p[1] == '\0') return int(cur);
    if (p[0] == '.' && p[1] == '.' && (p[2] == '/' || p[2] == '\0')) {
      std::uint32_t parent = Entry(cur).offset;
      if (parent >= m_nCount) return -1;
      if (p[2] == '\0') return int(parent);
      cur = parent;
      p += 3;
      continue;
    }
    const char* end = p;
    while (*end != '\0' && *end != '/') ++end;
    bool more = *end == '/';
    std::size_t length = std::size_t(end - p);
    std::uint32_t stop = ChildEnd(cur);
    std::uint32_t i = cur + 1;
    int found = -1;
    // Only direct children are compared: if entry 1 is a directory with size 4 and does not match,
    // the walk goes from 1 to 4 and skips entries 2 and 3.
    while (i < stop) {
      bool dir = IsDirectory(i);
      // While more path follows, only a directory can match; the last part can match either kind.
      if ((!more || dir) && NameEquals(i, p, length)) {
        found = int(i);
        break;
      }
      if (!dir) {
        ++i;
      } else {
        std::uint32_t next = Entry(i).size;
        if (next <= i) return -1;  // a subtree that ends before it starts: damaged image
        i = next;
      }
    }
    if (found < 0) return -1;
    if (!more) return found;
    cur = std::uint32_t(found);
    p = end + 1;
  }
}

bool CPackDir::SetDir(const char* path) {
  int i = Lookup(path);
  // The root is accepted without a test of its directory mark. On failure the current directory
  // stays.
  if (i < 0 || (i != 0 && !IsDirectory(std::uint32_t(i)))) return false;
  m_nCurDir = i;
  return true;
}

bool CPackDir::FindFile(const char* path, PackEntry* out) const {
  int i = Lookup(path);
  // Index 0 is the root and -1 a failed lookup; neither is a file.
  if (i <= 0 || IsDirectory(std::uint32_t(i))) return false;
  out->pDir = this;
  out->offset = Entry(i).offset;
  out->size = Entry(i).size;
  return true;
}

std::int32_t CPackDir::Find(const char* path, std::uint32_t* size) const {
  PackEntry e;
  if (!FindFile(path, &e)) {
    if (size) *size = 0;
    return -1;
  }
  if (size) *size = e.size;
  return std::int32_t(e.offset);
}

const void* CPackDir::GetData(const char* path) {
  PackEntry e;
  if (!FindFile(path, &e)) return nullptr;
  // In a pack the data lie inside the image; an entry reaching past it is damaged.
  if (std::uint64_t(e.offset) + e.size > m_nImageSize) return nullptr;
  m_Found = e;
  return m_pImage + e.offset;
}
