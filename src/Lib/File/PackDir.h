#pragma once
// Archive directory image: a tree of named entries in one block of memory. It is the whole of a pack
// (files and directory in one image) and the directory half of a disk archive. The view owns nothing;
// the image must outlive it.
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kPackDirMagic = 0x55AA382D;
// Word 0 of an entry at or above this value marks a directory.
constexpr std::uint32_t kPackDirDirectoryMark = 0x1000000;

struct PackDirHeader {
  std::uint32_t magic;
  std::uint32_t entryTable;
  std::uint32_t word2;
  std::uint32_t nameTable;
};
static_assert(sizeof(PackDirHeader) == 16);

struct PackDirEntry {
  std::uint32_t name;    // bits 0-23 name offset; bits 24-31 non-zero for a directory
  std::uint32_t offset;  // file: data offset; directory: parent index
  std::uint32_t size;    // file: data size; directory: index one past its subtree
};
static_assert(sizeof(PackDirEntry) == 12);

class CPackDir;

struct PackEntry {
  const CPackDir* pDir;
  std::uint32_t offset;
  std::uint32_t size;
};

class CPackDir {
 public:
  CPackDir() { Clear(); }
  CPackDir(const void* image, std::size_t size);

  // False for a null image or a wrong magic, and for tables that do not lie inside the image; the
  // view then stays as it was.
  bool Attach(const void* image, std::size_t size);
  static bool Parse(const void* image, std::size_t size, CPackDir* view);
  void Clear();
  bool IsValid() const { return m_pImage != nullptr; }

  bool ChangeDir(const char* path) { return SetDir(path); }
  bool SetDir(const char* path);
  bool FindFile(const char* path, PackEntry* out) const;
  // Data offset, or -1 (size 0) when absent or a directory.
  std::int32_t Find(const char* path, std::uint32_t* size) const;
  // Pointer into the image, or null; a hit becomes the last found entry.
  const void* GetData(const char* path);
  std::uint32_t GetFoundSize() const { return m_Found.size; }
  // Entry index, or -1.
  int Lookup(const char* path) const;

  const std::uint8_t* GetImage() const { return m_pImage; }
  std::size_t GetImageSize() const { return m_nImageSize; }
  int GetCurrentDir() const { return m_nCurDir; }
  std::uint32_t GetCount() const { return m_nCount; }

 private:
  PackDirEntry Entry(std::uint32_t i) const;
  bool IsDirectory(std::uint32_t i) const { return Entry(i).name >= kPackDirDirectoryMark; }
  std::uint32_t ChildEnd(std::uint32_t dir) const;
  bool NameEquals(std::uint32_t i, const char* name, std::size_t length) const;

  const std::uint8_t* m_pImage;
  const std::uint8_t* m_pEntries;  // read through Entry(): images need not be aligned
  const char* m_pHeaderNames;      // header word 3; kept, lookups use the table behind the entries
  std::uint32_t m_nCount;
  const char* m_pNames;
  std::uint32_t m_nWord2;
  int m_nCurDir;
  PackEntry m_Found;
  std::size_t m_nImageSize;
  std::size_t m_nNamesSize;  // bytes from the name table to the end of the image
};

inline const void* PackEntry_GetData(const PackEntry* entry) {
  return entry->pDir->GetImage() + entry->offset;
}
inline std::uint32_t PackEntry_GetSize(const PackEntry* entry) { return entry->size; }
